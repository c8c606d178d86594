/*
 * Places a dialog beside a text line within a screen area, using mulDiv for rounded integer
 * scaling.
 */
#include "search/ConfirmPlacement.h"

#include <cstdlib>

namespace mf {

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const qint64 product = qint64(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const qint64 num = std::llabs(product);
    const qint64 den = std::llabs(qint64(c));
    // Halves round away from zero: 5 * 1 / 2 gives (10 + 2) / 4 = 3.
    const qint64 q = (num * 2 + den) / (den * 2);
    return int(negative ? -q : q);
}

QPoint confirmDialogPosition(const ScreenArea &area, int x, int lineTop, int lineBottom, int width, int height)
{
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    int left;
    if (areaWidth <= width) {
        left = area.left - (width - areaWidth) / 2;
    } else {
        left = x;
        if (x + width > area.right)
            left = area.right - width;
    }
    const int twoThirds = area.top + mulDiv(areaHeight, 2, 3);
    // With an area from 0 to 900 the limit is 600: a line bottom of 610 puts the dialog above the
    // line.
    const int top = twoThirds < lineBottom ? lineTop - height - 4 : lineBottom + 4;
    return QPoint(left, top);
}

} // namespace mf
