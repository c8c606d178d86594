#include "settings/ScreenFit.h"

#include <algorithm>
#include <limits>

namespace mf {

namespace {

bool showsEnough(const QRect &rect, const QRect &screen)
{
    const QRect shown = rect.intersected(screen);
    return !shown.isEmpty() && shown.width() >= std::min(MinVisible, rect.width())
           && shown.height() >= std::min(MinVisible, rect.height());
}

// The area of the rectangle that lies on the screen.
qint64 coveredArea(const QRect &rect, const QRect &screen)
{
    const QRect shown = rect.intersected(screen);
    return shown.isEmpty() ? 0 : qint64(shown.width()) * shown.height();
}

// The gap between two rectangles, squared (0 when they touch or overlap).
qint64 gapSquared(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

} // namespace

QRect fitOntoScreens(const QRect &rect, const QList<QRect> &screens)
{
    if (screens.isEmpty() || !rect.isValid())
        return rect;

    // On a screen: of the screens it shows enough on, the one it covers most.
    const QRect *home = nullptr;
    qint64 homeArea = -1;
    for (const QRect &screen : screens) {
        const qint64 area = coveredArea(rect, screen);
        if (showsEnough(rect, screen) && area > homeArea) {
            homeArea = area;
            home = &screen;
        }
    }
    if (home) {
        // Larger than that screen: cut to it, or its edges and controls are out of reach.
        if (rect.width() <= home->width() && rect.height() <= home->height())
            return rect;
        return keepInsideScreen(rect, *home);
    }

    // The nearest screen; among screens it overlaps, the one it covers most.
    const QRect *nearest = &screens.first();
    qint64 bestGap = std::numeric_limits<qint64>::max();
    qint64 bestArea = -1;
    for (const QRect &screen : screens) {
        const qint64 gap = gapSquared(rect, screen);
        const qint64 area = coveredArea(rect, screen);
        if (gap < bestGap || (gap == bestGap && area > bestArea)) {
            bestGap = gap;
            bestArea = area;
            nearest = &screen;
        }
    }
    return keepInsideScreen(rect, *nearest);
}

QRect keepInsideScreen(const QRect &rect, const QRect &screen)
{
    if (!screen.isValid() || !rect.isValid())
        return rect;
    // Built from its corner, not moved: moving a rectangle that starts near
    // the smallest integer overflows.
    const QSize size = rect.size().boundedTo(screen.size());
    const int left = std::clamp(rect.left(), screen.left(), screen.right() - size.width() + 1);
    const int top = std::clamp(rect.top(), screen.top(), screen.bottom() - size.height() + 1);
    return QRect(QPoint(left, top), size);
}

} // namespace mf
