/*
 * Turns setting values into text and back, with constant tables for colours, character sets and
 * cursors. Writers prefer a name and fall back to a decimal number; readers try the names first
 * and, except for enumerations, then an integer. The colour functions are thin layers over the
 * named-value pair, while commands take their names from EditorCommands. Integer reading all goes
 * through toInt, so a change there affects booleans, named values and commands too.
 */
#include "settings/StorageValues.h"

#include "editor/EditorCommands.h"
#include "settings/LanguageFile.h"

#include <algorithm>
#include <array>

namespace mf::StorageValues {

namespace {

// The index is added as an unsigned number and the sum converted at the end, giving the signed
// form that the table holds.
constexpr qint32 sys(int index)
{
    return qint32(Colour::SystemBase + quint32(index));
}

// Red is in the lowest byte and blue in the highest of the three: clRed is 0x0000FF and clBlue
// 0xFF0000. Index 25 has no row, so that system colour is written as a number.
constexpr std::array<NamedValue, 52> Colours{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", sys(0)},
    {"clBackground", sys(1)},
    {"clActiveCaption", sys(2)},
    {"clInactiveCaption", sys(3)},
    {"clMenu", sys(4)},
    {"clWindow", sys(5)},
    {"clWindowFrame", sys(6)},
    {"clMenuText", sys(7)},
    {"clWindowText", sys(8)},
    {"clCaptionText", sys(9)},
    {"clActiveBorder", sys(10)},
    {"clInactiveBorder", sys(11)},
    {"clAppWorkSpace", sys(12)},
    {"clHighlight", sys(13)},
    {"clHighlightText", sys(14)},
    {"clBtnFace", sys(15)},
    {"clBtnShadow", sys(16)},
    {"clGrayText", sys(17)},
    {"clBtnText", sys(18)},
    {"clInactiveCaptionText", sys(19)},
    {"clBtnHighlight", sys(20)},
    {"cl3DDkShadow", sys(21)},
    {"cl3DLight", sys(22)},
    {"clInfoText", sys(23)},
    {"clInfoBk", sys(24)},
    {"clHotLight", sys(26)},
    {"clGradientActiveCaption", sys(27)},
    {"clGradientInactiveCaption", sys(28)},
    {"clMenuHighlight", sys(29)},
    {"clMenuBar", sys(30)},
}};

// The values have gaps; one without a row, such as 3, is written as "3".
constexpr std::array<NamedValue, 19> Charsets{{
    {"ANSI_CHARSET", 0},
    {"DEFAULT_CHARSET", 1},
    {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},
    {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},
    {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162},
    {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
}};

// Apart from crDefault the values are negative. -5 has no row and is written as "-5".
constexpr std::array<NamedValue, 22> Cursors{{
    {"crDefault", 0},
    {"crArrow", -2},
    {"crCross", -3},
    {"crIBeam", -4},
    {"crSizeNESW", -6},
    {"crSizeNS", -7},
    {"crSizeNWSE", -8},
    {"crSizeWE", -9},
    {"crUpArrow", -10},
    {"crHourGlass", -11},
    {"crDrag", -12},
    {"crNoDrop", -13},
    {"crHSplit", -14},
    {"crVSplit", -15},
    {"crMultiDrag", -16},
    {"crSQLWait", -17},
    {"crNo", -18},
    {"crAppStart", -19},
    {"crHelp", -20},
    {"crHandPoint", -21},
    {"crSizeAll", -22},
    {"crNone", -1},
}};

// Rows left out of a table are filled with a null name and the value 0; this finds them at compile
// time, before a search can meet them.
template <size_t N>
constexpr bool allNamed(const std::array<NamedValue, N> &table)
{
    return std::ranges::none_of(table, [](const NamedValue &n) { return n.name == nullptr; });
}
static_assert(allNamed(Colours) && allNamed(Charsets) && allNamed(Cursors), "a table holds fewer entries than its size");

// Compares the whole text, untrimmed: "yes" equals "YES", but "ye" or "yes " does not.
bool sameText(const QString &text, const char *name)
{
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

QString fromInt(qint32 value)
{
    return QString::number(value);
}

std::optional<qint32> toInt(const QString &text)
{
    qint32 value = 0;
    // On failure the local value is discarded, so no half-read number reaches the caller.
    if (!parseProfileInteger(text, &value))
        return std::nullopt;
    return value;
}

QString fromBool(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

std::optional<bool> toBool(const QString &text)
{
    for (const char *t : {"TRUE", "YES", "Y"})
        if (sameText(text, t))
            return true;
    for (const char *f : {"FALSE", "NO", "N"})
        if (sameText(text, f))
            return false;
    // Reached only when no word matched: "2" gives true and "0" false.
    if (const auto number = toInt(text))
        return *number != 0;
    return std::nullopt;
}

QString fromEnum(int value, std::span<const char *const> names)
{
    // With three names, 2 gives the last name, while 3 and -1 are written as numbers.
    if (value >= 0 && size_t(value) < names.size())
        return QLatin1String(names[size_t(value)]);
    return QString::number(value);
}

// The result is the position in names, so reordering that list changes what stored texts mean.
// Digits are not read here: a text that fromEnum wrote as a number gives nothing unless it equals
// a name.
std::optional<int> toEnum(const QString &text, std::span<const char *const> names)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (sameText(text, names[i]))
            return int(i);
    return std::nullopt;
}

QString fromNamed(qint32 value, std::span<const NamedValue> table)
{
    // Where two rows share a value the first one's name is written, though both names can be read.
    for (const NamedValue &n : table)
        if (n.value == value)
            return QLatin1String(n.name);
    return QString::number(value);
}

std::optional<qint32> toNamed(const QString &text, std::span<const NamedValue> table)
{
    for (const NamedValue &n : table)
        if (sameText(text, n.name))
            return n.value;
    // A number need not be in the table: with Colours, "clRed" and "255" both give 255, and an
    // unlisted number is returned as it is.
    return toInt(text);
}

// The span refers to a constant table that lasts as long as the program, so callers may keep it.
std::span<const NamedValue> colourNames()
{
    return Colours;
}

QString fromColour(Colour colour)
{
    return fromNamed(colour.toInt(), Colours);
}

std::optional<Colour> toColour(const QString &text)
{
    // Tests whether there is a value, not whether it is nonzero: clBlack is 0 and must be
    // accepted.
    if (const auto v = toNamed(text, Colours))
        return Colour::fromInt(*v);
    return std::nullopt;
}

std::span<const NamedValue> charsetNames()
{
    return Charsets;
}

std::span<const NamedValue> cursorNames()
{
    return Cursors;
}

QString fromCommand(int command)
{
    const QString name = EditorCommands::name(command);
    // An empty name means the command has no identifier; its number is written so that toCommand
    // can still read it.
    return name.isEmpty() ? QString::number(command) : name;
}

std::optional<int> toCommand(const QString &text)
{
    // Identifiers come first, and only a text that is none of them is tried as an integer.
    if (const auto number = EditorCommands::number(text))
        return number;
    return toInt(text);
}

} // namespace mf::StorageValues
