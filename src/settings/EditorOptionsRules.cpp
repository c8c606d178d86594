/*
 * Holds the dialog's input checks and lookups as functions that keep no state and touch no widget.
 * They turn field text into a number within limits, turn command numbers into text and typed text
 * back into a table row, detect a key binding already in use, and map between colours and list
 * positions. The colour functions share one constant table, so an index from one is valid in the
 * other.
 */
#include "settings/EditorOptionsRules.h"

#include <QCoreApplication>
#include "editor/EditorCommands.h"

#include <algorithm>
#include <array>

namespace mf::EditorOptionsRules {

// The fallback is clamped as well, so the result is in range even if the old value was not. With
// limits 1..64 and fallback 8, "100" gives 64 and "abc" gives 8. A number too large for int fails
// to parse and gives the fallback, not max. min must not exceed max.
int fieldValue(const QString &text, int fallback, int min, int max)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return std::clamp(ok ? value : fallback, min, max);
}

QString commandText(int command)
{
    // All user commands share the caption of the first one, so their rows cannot be told apart by
    // this text.
    if (EditorCommands::isUserCommand(command))
        return EditorCommands::caption(number(EditorCommand::ecUserFirst));
    const QString caption = EditorCommands::caption(command);
    return caption.isEmpty() ? QString::number(command) : caption;
}

std::optional<int> completeCommand(const QString &prefix)
{
    // Every string starts with the empty string, so without this check an empty field would
    // complete to the first command.
    if (prefix.isEmpty())
        return std::nullopt;
    const auto table = EditorCommands::table();
    for (int i = 0; i < int(table.size()); ++i) {
        // Table order decides between several matches, not the closest length.
        if (EditorCommands::shownCaption(table[i]).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return std::nullopt;
}

// The order within the pair counts: A then B does not clash with B then A, nor with A alone, whose
// second code is 0.
bool shortcutPairTaken(const QList<KeyStroke> &keystrokes, int except, int shortCut, int shortCut2)
{
    // Bindings without any key may repeat freely.
    if (shortCut == 0 && shortCut2 == 0)
        return false;
    for (int i = 0; i < keystrokes.size(); ++i) {
        if (i != except && keystrokes[i].shortCut == shortCut && keystrokes[i].shortCut2 == shortCut2)
            return true;
    }
    return false;
}

namespace {
// The values have red in the lowest byte, as the "Red" row 0x0000FF shows, the reverse of the
// usual web notation. Position is the list index.
constexpr std::array<NamedColour, 20> Named{{
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Black"), Colour(0x000000)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Maroon"), Colour(0x000080)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Green"), Colour(0x008000)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Olive"), Colour(0x008080)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Navy"), Colour(0x800000)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Purple"), Colour(0x800080)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Teal"), Colour(0x808000)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Gray"), Colour(0x808080)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Silver"), Colour(0xC0C0C0)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Red"), Colour(0x0000FF)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Lime"), Colour(0x00FF00)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Yellow"), Colour(0x00FFFF)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Blue"), Colour(0xFF0000)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Fuchsia"), Colour(0xFF00FF)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Aqua"), Colour(0xFFFF00)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "White"), Colour(0xFFFFFF)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Money Green"), Colour(0xC0DCC0)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Sky Blue"), Colour(0xF0CAA6)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Cream"), Colour(0xF0FBFF)},
    {QT_TRANSLATE_NOOP("mf::EditorColourPage", "Medium Gray"), Colour(0xA4A0A0)},
}};
} // namespace

// The view refers to constant data that lives as long as the program, so callers may keep it.
std::span<const NamedColour> namedColours()
{
    return Named;
}

// Only an exact match counts; a colour one step off a named one gives -1.
int namedColourIndex(Colour colour)
{
    for (int i = 0; i < int(Named.size()); ++i) {
        if (Named[i].colour == colour)
            return i;
    }
    return -1;
}

} // namespace mf::EditorOptionsRules
