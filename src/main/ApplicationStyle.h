#pragma once

namespace mf {

// Puts the program's touches over the desktop's style (or the one named with
// -style): the chevron of a menu bar or toolbar too narrow for its items is
// drawn, not read. The style reads it from PNG files when the first window is
// built, and reading a picture by its content first loads every image plugin
// installed (SVG with its library, GIF, ICO, JPEG), a twentieth of the start.
void applyApplicationStyle();

} // namespace mf
