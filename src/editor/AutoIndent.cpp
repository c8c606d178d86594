/*
 * Measures the run of blanks at the line's start and returns it unchanged or as spaces of equal
 * width.
 */
#include "editor/AutoIndent.h"

#include <algorithm>

namespace mf {

QByteArray autoIndentOf(QByteArrayView lineBeforeCaret, bool tabsToSpaces, int tabWidth)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const qsizetype length = std::find_if_not(lineBeforeCaret.begin(), lineBeforeCaret.end(), blank)
                             - lineBeforeCaret.begin();
    const QByteArrayView indent = lineBeforeCaret.first(length);
    if (!tabsToSpaces)
        return indent.toByteArray();
    // Keeps the division below from dividing by zero.
    const int width = std::max(1, tabWidth);
    qsizetype columns = 0;
    // At width 4, a space and a tab give 1, then (1 / 4 + 1) * 4 = 4.
    for (const char c : indent)
        columns = c == '\t' ? (columns / width + 1) * width : columns + 1;
    return QByteArray(columns, ' ');
}

} // namespace mf
