#include "common/WindowSize.h"

#include <QLayout>
#include <QWidget>

namespace mf {

namespace {

// A layout keeps the sizes it worked out until it is invalidated, and
// invalidating a layout leaves the layouts inside it as they were.
void invalidateAll(QLayout *layout)
{
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *inner = layout->itemAt(i)->layout())
            invalidateAll(inner);
}

} // namespace

void fixSizeToContents(QWidget *window, QSize designed)
{
    // The style's sizes (and the font the window inherits) come with polishing.
    window->ensurePolished();
    QLayout *layout = window->layout();
    if (layout)
        invalidateAll(layout);
    QSize size = (layout ? layout->totalSizeHint() : QSize()).expandedTo(designed);
    // Wrapped text needs its height at the width it gets.
    if (layout && layout->hasHeightForWidth())
        size.setHeight(qMax(size.height(), layout->totalHeightForWidth(size.width())));
    window->setFixedSize(size);
}

} // namespace mf
