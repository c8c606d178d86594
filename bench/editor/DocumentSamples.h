#pragma once
#include <QByteArray>

namespace mfbench {

// Realistic pieces of pages, style sheets and scripts, repeated up to the
// asked size (whole pieces, so every line is complete).
QByteArray htmlDocument(qsizetype size);
QByteArray cssDocument(qsizetype size);
QByteArray javaScriptDocument(qsizetype size);

} // namespace mfbench
