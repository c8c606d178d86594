/*
 * Supplies the computed parts of the editor's property data: font size conversion, the names of
 * the option bits, and the default options and key bindings. A default-constructed
 * EditorProperties calls the last two through its member initialisers, so changing either list
 * changes what every such object starts with. The conversions share one rounding helper, which
 * keeps both directions consistent.
 */
#include "settings/EditorProperties.h"

#include "editor/EditorCommands.h"
#include "settings/ShortcutCode.h"

#include <cmath>

namespace mf {

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c)
{
    // A zero divisor, such as an unknown screen resolution, gives 0 instead of dividing by zero.
    if (c == 0)
        return 0;
    // The product is formed in double, where it cannot overflow as an int product could.
    return int(std::lround(double(a) * double(b) / double(c)));
}

} // namespace

// The sign is turned because the usual height is negative: -13 at 96 pixels per inch is -9.75,
// rounded to -10, so 10 points. A positive cell height comes out as a negative size.
int EditorFont::size(int pixelsPerInch) const
{
    return -mulDiv(height, 72, pixelsPerInch);
}

// Positive points are stored as a negative character height: 10 points at 96 pixels per inch is
// 13.33, stored as -13. Rounding can shift a height on a round trip: -14 reads as 11 points, which
// is stored as -15.
void EditorFont::setSize(int points, int pixelsPerInch)
{
    height = -mulDiv(points, pixelsPerInch, 72);
}

// Entry i names the option whose enum value, and so whose bit, is i. A new option needs the same
// position here and in the enum, and a higher Count; an entry left out would shift the names after
// it and leave a null pointer at the end.
const std::array<const char *, EditorOptions::Count> &EditorOptions::names()
{
    static const std::array<const char *, Count> Names{
        "eoAltSetsColumnMode", "eoAutoIndent", "eoAutoSizeMaxScrollWidth", "eoDisableScrollArrows",
        "eoDragDropEditing", "eoDropFiles", "eoEnhanceHomeKey", "eoEnhanceEndKey", "eoGroupUndo",
        "eoHalfPageScroll", "eoHideShowScrollbars", "eoKeepCaretX", "eoNoCaret", "eoNoSelection",
        "eoRightMouseMovesCursor", "eoScrollByOneLess", "eoScrollHintFollows", "eoScrollPastEof",
        "eoScrollPastEol", "eoShowScrollHint", "eoShowSpecialChars", "eoSmartTabDelete", "eoSmartTabs",
        "eoSpecialLineDefaultFg", "eoTabIndent", "eoTabsToSpaces", "eoTrimTrailingSpaces",
    };
    return Names;
}

// Starts from the empty set, so options not listed are off; order and repeats make no difference.
EditorOptions::EditorOptions(std::initializer_list<EditorOption> on)
{
    for (EditorOption o : on)
        set(o, true);
}

EditorOptions EditorProperties::defaultOptions()
{
    using enum EditorOption;
    return {eoAutoIndent, eoDragDropEditing, eoDropFiles, eoEnhanceEndKey, eoGroupUndo,
            eoShowScrollHint, eoSmartTabDelete, eoSmartTabs, eoTabsToSpaces};
}

// Builds a new list on each call. A command may have several keys, as copy has both Ctrl+Insert
// and Ctrl+C, but each key combination appears once, so a lookup by key has one answer.
QList<KeyStroke> EditorProperties::standardKeystrokes()
{
    using enum EditorCommand;
    using namespace ShortcutCode;
    // Plain int command numbers allow the marker loops below to add a digit to them.
    const auto n = [](EditorCommand c) { return number(c); };
    const auto plain = [](int vk) { return vk; };
    const auto shift = [](int vk) { return make(vk, true); };
    const auto ctrl = [](int vk) { return make(vk, false, true); };
    const auto shiftCtrl = [](int vk) { return make(vk, true, true); };
    const auto alt = [](int vk) { return make(vk, false, false, true); };
    const auto shiftAlt = [](int vk) { return make(vk, true, false, true); };
    // Expects a capital letter and counts from A: 'C' gives VkA + 2.
    const auto letter = [](char c) { return VkA + (c - 'A'); };

    // Each entry leaves the second shortcut at its default of 0, so none of these is a two-key
    // sequence.
    QList<KeyStroke> keys{
        {n(ecUp), plain(VkUp)},
        {n(ecSelUp), shift(VkUp)},
        {n(ecScrollUp), ctrl(VkUp)},
        {n(ecDown), plain(VkDown)},
        {n(ecSelDown), shift(VkDown)},
        {n(ecScrollDown), ctrl(VkDown)},
        {n(ecLeft), plain(VkLeft)},
        {n(ecSelLeft), shift(VkLeft)},
        {n(ecWordLeft), ctrl(VkLeft)},
        {n(ecSelWordLeft), shiftCtrl(VkLeft)},
        {n(ecRight), plain(VkRight)},
        {n(ecSelRight), shift(VkRight)},
        {n(ecWordRight), ctrl(VkRight)},
        {n(ecSelWordRight), shiftCtrl(VkRight)},
        {n(ecPageDown), plain(VkNext)},
        {n(ecSelPageDown), shift(VkNext)},
        {n(ecPageBottom), ctrl(VkNext)},
        {n(ecSelPageBottom), shiftCtrl(VkNext)},
        {n(ecPageUp), plain(VkPrior)},
        {n(ecSelPageUp), shift(VkPrior)},
        {n(ecPageTop), ctrl(VkPrior)},
        {n(ecSelPageTop), shiftCtrl(VkPrior)},
        {n(ecLineStart), plain(VkHome)},
        {n(ecSelLineStart), shift(VkHome)},
        {n(ecEditorTop), ctrl(VkHome)},
        {n(ecSelEditorTop), shiftCtrl(VkHome)},
        {n(ecLineEnd), plain(VkEnd)},
        {n(ecSelLineEnd), shift(VkEnd)},
        {n(ecEditorBottom), ctrl(VkEnd)},
        {n(ecSelEditorBottom), shiftCtrl(VkEnd)},
        {n(ecToggleMode), plain(VkInsert)},
        {n(ecCopy), ctrl(VkInsert)},
        {n(ecCut), shift(VkDelete)},
        {n(ecPaste), shift(VkInsert)},
        {n(ecDeleteChar), plain(VkDelete)},
        {n(ecDeleteLastChar), plain(VkBack)},
        {n(ecDeleteLastChar), shift(VkBack)},
        {n(ecDeleteLastWord), ctrl(VkBack)},
        {n(ecUndo), alt(VkBack)},
        {n(ecRedo), shiftAlt(VkBack)},
        {n(ecLineBreak), plain(VkReturn)},
        {n(ecLineBreak), shift(VkReturn)},
        {n(ecTab), plain(VkTab)},
        {n(ecShiftTab), shift(VkTab)},
        {n(ecContextHelp), ctrl(VkF1)},
        {n(ecSelectAll), ctrl(letter('A'))},
        {n(ecCopy), ctrl(letter('C'))},
        {n(ecPaste), ctrl(letter('V'))},
        {n(ecCut), ctrl(letter('X'))},
        {n(ecBlockIndent), shiftCtrl(letter('I'))},
        {n(ecBlockUnindent), shiftCtrl(letter('U'))},
        {n(ecLineBreak), ctrl(letter('M'))},
        {n(ecInsertLine), ctrl(letter('N'))},
        {n(ecDeleteWord), ctrl(letter('T'))},
        {n(ecDeleteLine), ctrl(letter('Y'))},
        {n(ecDeleteEOL), shiftCtrl(letter('Y'))},
        {n(ecUndo), ctrl(letter('Z'))},
        {n(ecRedo), shiftCtrl(letter('Z'))},
    };
    // Digit and marker advance together: Ctrl+3 goes to marker 3. This needs the ten marker
    // commands to have consecutive numbers, as do the set commands in the next loop.
    for (int i = 0; i <= 9; ++i)
        keys.append({n(ecGotoMarker0) + i, ctrl(Vk0 + i)});
    for (int i = 0; i <= 9; ++i)
        keys.append({n(ecSetMarker0) + i, shiftCtrl(Vk0 + i)});
    // Shift tells these apart from the Ctrl bindings of the same letters above: Ctrl+N inserts a
    // line, while Shift+Ctrl+N returns to normal selection.
    keys.append({n(ecNormalSelect), shiftCtrl(letter('N'))});
    keys.append({n(ecColumnSelect), shiftCtrl(letter('C'))});
    keys.append({n(ecLineSelect), shiftCtrl(letter('L'))});
    keys.append({n(ecMatchBracket), shiftCtrl(letter('B'))});
    return keys;
}

} // namespace mf
