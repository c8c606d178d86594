#pragma once
#include <QList>
#include <QRect>

namespace mf {

// A restored window rectangle that would be off every screen (a screen
// removed, a resolution lowered) is moved onto the nearest one.
//
// A rectangle counts as on a screen when at least MinVisible pixels of it in
// each direction (or all of it, when it is smaller) lie on that screen.
// Otherwise it is moved, keeping its size, so that it lies on the screen
// nearest to it (of the screens it overlaps, the one it covers most); a rectangle larger than that screen is cut to the screen's
// size. With no screens the rectangle is returned unchanged.
QRect fitOntoScreens(const QRect &rect, const QList<QRect> &screens);

// The built-in first-run rectangle is moved, and cut when larger, so that it
// lies wholly inside screen (a small screen would otherwise hide its edge).
QRect keepInsideScreen(const QRect &rect, const QRect &screen);

inline constexpr int MinVisible = 40;

} // namespace mf
