/*
 * Supplies the computed parts of the editor properties: the conversion between font height and
 * point size, the stored names of the switches, and the default switches and key bindings. The
 * defaults are called from the member initialisers of EditorProperties, so a freshly made object
 * already holds them. The conversions take the pixels per inch from the caller and keep no state.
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
    // A resolution of zero therefore gives a size of 0 points instead of a division by zero.
    if (c == 0)
        return 0;
    // The product is formed in double, so that a large height or size does not overflow int before
    // the division.
    return int(std::lround(double(a) * double(b) / double(c)));
}

} // namespace

int EditorFont::size(int pixelsPerInch) const
{
    // The sign flips because a character height is negative: -13 at 96 pixels per inch is -9.75,
    // rounded to -10, so 10 points. A positive height gives a negative size.
    return -mulDiv(height, 72, pixelsPerInch);
}

void EditorFont::setSize(int points, int pixelsPerInch)
{
    // The inverse of size(): 10 points at 96 pixels per inch are 13.33 pixels, stored as -13.
    // Negative points give a positive height, so the kind of height survives the way through
    // points.
    height = -mulDiv(points, pixelsPerInch, 72);
}

const std::array<const char *, EditorOptions::Count> &EditorOptions::names()
{
    // The position of a name must equal the value of its EditorOption, because the storage code
    // casts the index to the enum. The names are also the keys in the file, so renaming one loses
    // the stored switch.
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

EditorOptions::EditorOptions(std::initializer_list<EditorOption> on)
{
    // The bits start at 0, so an option that is not listed is off, and one listed twice does no
    // harm.
    for (EditorOption o : on)
        set(o, true);
}

EditorOptions EditorProperties::defaultOptions()
{
    using enum EditorOption;
    return {eoAutoIndent, eoDragDropEditing, eoDropFiles, eoEnhanceEndKey, eoGroupUndo,
            eoShowScrollHint, eoSmartTabDelete, eoSmartTabs, eoTabsToSpaces};
}

QList<KeyStroke> EditorProperties::standardKeystrokes()
{
    using namespace EditorCommand;
    using namespace ShortcutCode;
    // These helpers turn a virtual key into a shortcut code; the flags of make are passed in the
    // order shift, ctrl, alt.
    const auto plain = [](int vk) { return vk; };
    const auto shift = [](int vk) { return make(vk, true); };
    const auto ctrl = [](int vk) { return make(vk, false, true); };
    const auto shiftCtrl = [](int vk) { return make(vk, true, true); };
    const auto alt = [](int vk) { return make(vk, false, false, true); };
    const auto shiftAlt = [](int vk) { return make(vk, true, false, true); };
    // Takes capital letters and relies on consecutive key codes: 'C' gives VkA + 2.
    const auto letter = [](char c) { return VkA + (c - 'A'); };

    // A command may have several keys, such as ecCopy with Ctrl+Insert and Ctrl+C, but no key
    // combination appears twice. The second shortcut is left at 0, so these are all single-key
    // bindings.
    QList<KeyStroke> keys{
        {ecUp, plain(VkUp)},
        {ecSelUp, shift(VkUp)},
        {ecScrollUp, ctrl(VkUp)},
        {ecDown, plain(VkDown)},
        {ecSelDown, shift(VkDown)},
        {ecScrollDown, ctrl(VkDown)},
        {ecLeft, plain(VkLeft)},
        {ecSelLeft, shift(VkLeft)},
        {ecWordLeft, ctrl(VkLeft)},
        {ecSelWordLeft, shiftCtrl(VkLeft)},
        {ecRight, plain(VkRight)},
        {ecSelRight, shift(VkRight)},
        {ecWordRight, ctrl(VkRight)},
        {ecSelWordRight, shiftCtrl(VkRight)},
        {ecPageDown, plain(VkNext)},
        {ecSelPageDown, shift(VkNext)},
        {ecPageBottom, ctrl(VkNext)},
        {ecSelPageBottom, shiftCtrl(VkNext)},
        {ecPageUp, plain(VkPrior)},
        {ecSelPageUp, shift(VkPrior)},
        {ecPageTop, ctrl(VkPrior)},
        {ecSelPageTop, shiftCtrl(VkPrior)},
        {ecLineStart, plain(VkHome)},
        {ecSelLineStart, shift(VkHome)},
        {ecEditorTop, ctrl(VkHome)},
        {ecSelEditorTop, shiftCtrl(VkHome)},
        {ecLineEnd, plain(VkEnd)},
        {ecSelLineEnd, shift(VkEnd)},
        {ecEditorBottom, ctrl(VkEnd)},
        {ecSelEditorBottom, shiftCtrl(VkEnd)},
        {ecToggleMode, plain(VkInsert)},
        {ecCopy, ctrl(VkInsert)},
        {ecCut, shift(VkDelete)},
        {ecPaste, shift(VkInsert)},
        {ecDeleteChar, plain(VkDelete)},
        {ecDeleteLastChar, plain(VkBack)},
        {ecDeleteLastChar, shift(VkBack)},
        {ecDeleteLastWord, ctrl(VkBack)},
        {ecUndo, alt(VkBack)},
        {ecRedo, shiftAlt(VkBack)},
        {ecLineBreak, plain(VkReturn)},
        {ecLineBreak, shift(VkReturn)},
        {ecTab, plain(VkTab)},
        {ecShiftTab, shift(VkTab)},
        {ecContextHelp, ctrl(VkF1)},
        {ecSelectAll, ctrl(letter('A'))},
        {ecCopy, ctrl(letter('C'))},
        {ecPaste, ctrl(letter('V'))},
        {ecCut, ctrl(letter('X'))},
        {ecBlockIndent, shiftCtrl(letter('I'))},
        {ecBlockUnindent, shiftCtrl(letter('U'))},
        {ecLineBreak, ctrl(letter('M'))},
        {ecInsertLine, ctrl(letter('N'))},
        {ecDeleteWord, ctrl(letter('T'))},
        {ecDeleteLine, ctrl(letter('Y'))},
        {ecDeleteEOL, shiftCtrl(letter('Y'))},
        {ecUndo, ctrl(letter('Z'))},
        {ecRedo, shiftCtrl(letter('Z'))},
    };
    // Needs the ten marker commands and the digit keys to be numbered consecutively: i = 3 binds
    // Ctrl+3 to ecGotoMarker0 + 3. The next loop does the same for setting markers, with Shift
    // added.
    for (int i = 0; i <= 9; ++i)
        keys.append({ecGotoMarker0 + i, ctrl(Vk0 + i)});
    for (int i = 0; i <= 9; ++i)
        keys.append({ecSetMarker0 + i, shiftCtrl(Vk0 + i)});
    keys.append({ecNormalSelect, shiftCtrl(letter('N'))});
    keys.append({ecColumnSelect, shiftCtrl(letter('C'))});
    keys.append({ecLineSelect, shiftCtrl(letter('L'))});
    keys.append({ecMatchBracket, shiftCtrl(letter('B'))});
    return keys;
}

} // namespace mf
