#pragma once
#include "editor/Colour.h"
#include "settings/EditorProperties.h"

#include <QString>
#include <optional>
#include <span>

namespace mf {

// The rules of the editor options dialog that need no window.
namespace EditorOptionsRules {

// The number a number field holds: its text as a decimal integer, kept within
// min..max; `fallback` when the text is not an integer.
int fieldValue(const QString &text, int fallback, int min, int max);

// Limits of the number fields (also used for values read from storage.ini).
constexpr int MinTabWidth = 1, MaxTabWidth = 64;
constexpr int MinRightEdge = 0, MaxRightEdge = 1000;
constexpr int MinExtraLines = 0, MaxExtraLines = 20;
// The largest font size, in points, that the font dialog takes (the smallest is 1).
constexpr int MaxFontPoints = 512;

// The command text of a key binding row: the command's readable name ("Move
// caret up"), "User command" for any command of the program's own, else the
// number in decimal.
QString commandText(int command);

// The index in the command table of the first readable name that starts with
// `prefix`, letter case ignored; nothing for an empty prefix or no match.
std::optional<int> completeCommand(const QString &prefix);

// Whether another binding than the one at `except` (-1 for none) already has
// this pair of shortcuts, first and second.
bool shortcutPairTaken(const QList<KeyStroke> &keystrokes, int except, int shortCut, int shortCut2);

// The named colours of the Color page's lists, in list order.
struct NamedColour
{
    const char *name;
    Colour colour;
};
std::span<const NamedColour> namedColours();
// The list index of a colour, or -1 when it has no name there.
int namedColourIndex(Colour colour);

} // namespace EditorOptionsRules
} // namespace mf
