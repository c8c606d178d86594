#pragma once
#include <QIcon>

namespace mf {

// The 16x16 pictures of the four message kinds: warning triangle, sheet with a
// check mark, red cross, information bubble (an error summary and a note
// alike), with outlines that stand out from the background they are shown on
// (light ones on a dark background). Any other kind has none.
class MessageIcons
{
public:
    // For the message list, on the palette's base colour.
    static QIcon icon(int kind);
    static QPixmap pixmap(int kind, const QColor &background);
};

} // namespace mf
