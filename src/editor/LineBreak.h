#pragma once
#include <QByteArray>
#include <QByteArrayView>

namespace mf {

// The line-break style a document is written back with.
enum class LineBreak { CR, LF, CRLF };

inline QByteArray lineBreakBytes(LineBreak style)
{
    switch (style) {
    case LineBreak::CR: return QByteArrayLiteral("\r");
    case LineBreak::LF: return QByteArrayLiteral("\n");
    case LineBreak::CRLF: break;
    }
    return QByteArrayLiteral("\r\n");
}

} // namespace mf
