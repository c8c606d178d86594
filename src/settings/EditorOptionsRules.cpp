#include "settings/EditorOptionsRules.h"
#include "editor/EditorCommands.h"

#include <algorithm>
#include <array>

namespace mf::EditorOptionsRules {

int fieldValue(const QString &text, int fallback, int min, int max)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return std::clamp(ok ? value : fallback, min, max);
}

QString commandText(int command)
{
    if (EditorCommands::isUserCommand(command))
        return EditorCommands::caption(number(EditorCommand::ecUserFirst));
    const QString caption = EditorCommands::caption(command);
    return caption.isEmpty() ? QString::number(command) : caption;
}

std::optional<int> completeCommand(const QString &prefix)
{
    if (prefix.isEmpty())
        return std::nullopt;
    const auto table = EditorCommands::table();
    for (int i = 0; i < int(table.size()); ++i) {
        if (QLatin1String(table[i].caption).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return std::nullopt;
}

bool shortcutPairTaken(const QList<KeyStroke> &keystrokes, int except, int shortCut, int shortCut2)
{
    if (shortCut == 0 && shortCut2 == 0)
        return false;
    for (int i = 0; i < keystrokes.size(); ++i) {
        if (i != except && keystrokes[i].shortCut == shortCut && keystrokes[i].shortCut2 == shortCut2)
            return true;
    }
    return false;
}

namespace {
constexpr std::array<NamedColour, 20> Named{{
    {"Black", Colour(0x000000)},
    {"Maroon", Colour(0x000080)},
    {"Green", Colour(0x008000)},
    {"Olive", Colour(0x008080)},
    {"Navy", Colour(0x800000)},
    {"Purple", Colour(0x800080)},
    {"Teal", Colour(0x808000)},
    {"Gray", Colour(0x808080)},
    {"Silver", Colour(0xC0C0C0)},
    {"Red", Colour(0x0000FF)},
    {"Lime", Colour(0x00FF00)},
    {"Yellow", Colour(0x00FFFF)},
    {"Blue", Colour(0xFF0000)},
    {"Fuchsia", Colour(0xFF00FF)},
    {"Aqua", Colour(0xFFFF00)},
    {"White", Colour(0xFFFFFF)},
    {"Money Green", Colour(0xC0DCC0)},
    {"Sky Blue", Colour(0xF0CAA6)},
    {"Cream", Colour(0xF0FBFF)},
    {"Medium Gray", Colour(0xA4A0A0)},
}};
} // namespace

std::span<const NamedColour> namedColours()
{
    return Named;
}

int namedColourIndex(Colour colour)
{
    for (int i = 0; i < int(Named.size()); ++i) {
        if (Named[i].colour == colour)
            return i;
    }
    return -1;
}

} // namespace mf::EditorOptionsRules
