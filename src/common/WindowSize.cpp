#include "common/WindowSize.h"

#include <QLayout>
#include <QWidget>

namespace mf {

void fixSizeToContents(QWidget *window, QSize designed)
{
    // The style's sizes (and the font the window inherits) come with polishing.
    window->ensurePolished();
    QLayout *layout = window->layout();
    if (layout)
        layout->invalidate();
    QSize size = (layout ? layout->totalSizeHint() : QSize()).expandedTo(designed);
    // Wrapped text needs its height at the width it gets.
    if (layout && layout->hasHeightForWidth())
        size.setHeight(qMax(size.height(), layout->totalHeightForWidth(size.width())));
    window->setFixedSize(size);
}

} // namespace mf
