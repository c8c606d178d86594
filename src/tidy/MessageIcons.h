#pragma once
#include <QIcon>

namespace mf {

// The 16x16 pictures of the four message kinds: warning triangle, sheet with a
// check mark, red cross, information bubble (an error summary and a note
// alike). Any other kind has none.
class MessageIcons
{
public:
    static QIcon icon(int kind);
    static QPixmap pixmap(int kind);
};

} // namespace mf
