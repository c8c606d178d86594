#include "editor/ColourResolver.h"

namespace mf {

QPalette::ColorRole systemColourRole(int index)
{
    // Indexes of the system colour table: scroll bar, desktop, captions, menu,
    // window, frame, menu text, window text, ...
    static const QPalette::ColorRole roles[] = {
        QPalette::Button,          // 0 scroll bar
        QPalette::Dark,            // 1 desktop
        QPalette::Highlight,       // 2 active caption
        QPalette::Mid,             // 3 inactive caption
        QPalette::Window,          // 4 menu
        QPalette::Base,            // 5 window background
        QPalette::Shadow,          // 6 window frame
        QPalette::WindowText,      // 7 menu text
        QPalette::Text,            // 8 window text
        QPalette::HighlightedText, // 9 caption text
        QPalette::Mid,             // 10 active border
        QPalette::Midlight,        // 11 inactive border
        QPalette::Dark,            // 12 application workspace
        QPalette::Highlight,       // 13 highlight
        QPalette::HighlightedText, // 14 highlighted text
        QPalette::Button,          // 15 button face
        QPalette::Dark,            // 16 button shadow
        QPalette::PlaceholderText, // 17 grey text
        QPalette::ButtonText,      // 18 button text
        QPalette::WindowText,      // 19 inactive caption text
        QPalette::Light,           // 20 button highlight
        QPalette::Shadow,          // 21 3-D dark shadow
        QPalette::Midlight,        // 22 3-D light
        QPalette::ToolTipText,     // 23 tooltip text
        QPalette::ToolTipBase,     // 24 tooltip background
        QPalette::NoRole,          // 25 unused
        QPalette::Link,            // 26 hot-tracked item
        QPalette::Highlight,       // 27 active caption gradient
        QPalette::Mid,             // 28 inactive caption gradient
        QPalette::Highlight,       // 29 menu highlight
        QPalette::Window,          // 30 menu bar
    };
    if (index < 0 || index >= int(sizeof roles / sizeof roles[0]))
        return QPalette::NoRole;
    return roles[index];
}

QColor resolveColour(Colour colour, const QColor &noneColour, const QPalette &palette)
{
    if (colour.isRgb())
        return QColor(colour.red(), colour.green(), colour.blue());
    if (colour.isSystem()) {
        const QPalette::ColorRole role = systemColourRole(colour.systemIndex());
        if (role != QPalette::NoRole)
            return palette.color(QPalette::Active, role);
    }
    return noneColour;
}

} // namespace mf
