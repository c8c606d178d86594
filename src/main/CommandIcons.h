#pragma once
#include <QIcon>

namespace mf {

// The toolbar's pictures for a desktop without an icon theme. They are drawn,
// not read: the style's own pictures were decoded from three PNG sizes each,
// after a search of the icon folders for names the fallback theme never has,
// which took a tenth of the start. Drawn at any size and device pixel ratio,
// with outlines that stand out from the palette's window colour (a dark
// palette too), and greyed by the style when disabled. Overflow is the "»"
// of a menu bar or toolbar too narrow for its items (pointing down for a
// vertical bar).
enum class CommandGlyph { Open, RunTidy, Check, Save, SaveAs, Find, Batch, Browser, Overflow, OverflowDown };

QIcon drawnCommandIcon(CommandGlyph glyph);

} // namespace mf
