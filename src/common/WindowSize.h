#pragma once
#include <QSize>

class QWidget;

namespace mf {

// A dialog of a fixed size laid out by its layout: the designed size at the
// usual font, and as much more as its contents need with a bigger font or a
// scale factor, so no caption is cut. Call after the layout is complete and
// again when the font changes.
void fixSizeToContents(QWidget *window, QSize designed);

} // namespace mf
