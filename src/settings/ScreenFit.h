#pragma once
#include <QList>
#include <QRect>

namespace mf {

// A restored window rectangle is made to fit the screens: one that would be
// off every screen (a screen removed, a resolution lowered) is moved onto the
// nearest one, and one larger than the screen it is on is cut to that screen.
//
// A rectangle counts as on a screen when at least MinVisible pixels of it in
// each direction (or all of it, when it is smaller) lie on that screen; of
// several such screens, it is on the one it covers most. A rectangle on a
// screen and no larger than it is left as it is; a larger one is cut to the
// screen's size and moved inside it. A rectangle on no screen is moved,
// keeping its size, so that it lies on the screen nearest to it (of the
// screens it overlaps, the one it covers most), and cut to that screen's size
// when larger. With no screens the rectangle is returned unchanged. The
// screens are the parts of them that windows may use (without panels).
QRect fitOntoScreens(const QRect &rect, const QList<QRect> &screens);

// The built-in first-run rectangle is moved, and cut when larger, so that it
// lies wholly inside screen (a small screen would otherwise hide its edge).
QRect keepInsideScreen(const QRect &rect, const QRect &screen);

inline constexpr int MinVisible = 40;

} // namespace mf
