#pragma once
#include "settings/EditorProperties.h"

#include <QString>
#include <QStringList>

namespace mf {

class IniFileStorage;

// Saves the thirteen editor properties to the storage and restores them, in
// this order: Gutter, RightEdge, RightEdgeColor, TabWidth, ExtraLineSpacing,
// BookMarkOptions, Font, Options, OverwriteCaret, InsertCaret, Keystrokes,
// WantTabs, WordWrap. Each property is the value "<form>\<editor>_<property>"
// (or a section of that name for objects, sets and the key bindings).
class EditorPropertyStorage
{
public:
    // The main window "frMain" and its editor "Editor".
    explicit EditorPropertyStorage(QString formPath = QStringLiteral("frMain"),
                                   QString componentName = QStringLiteral("Editor"));

    // The font sizes in points are worked out at pixelsPerInch.
    void save(IniFileStorage &storage, const EditorProperties &properties, int pixelsPerInch) const;

    // A property is read only when its value or section exists; a value that
    // cannot be converted leaves its property, or the rest of its object's
    // members, as it is. A Count above MaxKeystrokes leaves the key bindings
    // as they are. Font sizes in points become heights at pixelsPerInch.
    //
    // Numbers the editor can't show are kept within the ranges of the options
    // dialog: right edge, tab width and extra line spacing as its fields, the
    // fonts' sizes (and heights) as its font dialog (1 to MaxFontPoints
    // points), and the gutter's width within 0..MaxGutterWidth pixels.
    // Returns a line for each value changed that way, and for a Count above
    // MaxKeystrokes, naming the value, what was stored and what is used.
    QStringList restore(const IniFileStorage &storage, EditorProperties &properties, int pixelsPerInch) const;

    static constexpr int MaxKeystrokes = 10000;
    // A wider gutter leaves no room for the text.
    static constexpr int MaxGutterWidth = 300;

    // The storage path of a property, such as "frMain\Editor_Gutter".
    QString propertyPath(const char *property) const;

private:
    QString m_formPath;
    QString m_componentName;
};

} // namespace mf
