#pragma once
#include <QPoint>

namespace mf {

// A rectangle in screen pixels by its edges; right and bottom lie just outside.
struct ScreenArea
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int mulDiv(int a, int b, int c);

// Where the replace question of outer size width x height goes for a match
// whose first character's left edge is x and whose line spans lineTop to
// lineBottom: centred on a narrow area, otherwise at x but inside the area's
// right edge; above the line when the line ends below the upper two thirds of
// the area, else below it, 4 pixels clear either way.
QPoint confirmDialogPosition(const ScreenArea &area, int x, int lineTop, int lineBottom, int width, int height);

} // namespace mf
