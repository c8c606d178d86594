#pragma once
#include "editor/Colour.h"

#include <QColor>
#include <QPalette>

namespace mf {

// Turns a stored colour into a paint colour: RGB colours as they are, system
// colours through the palette, "none" (and system colours the palette has no
// counterpart for) into the given fallback.
QColor resolveColour(Colour colour, const QColor &noneColour, const QPalette &palette);

// The palette role that stands for a system colour index, or NoRole.
QPalette::ColorRole systemColourRole(int index);

} // namespace mf
