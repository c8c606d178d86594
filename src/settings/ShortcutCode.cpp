/*
 * Converts stored shortcut codes to Qt key combinations and back. Runs of consecutive codes
 * (digits, letters, keypad digits, F-keys) are computed; the other keys come from one table that
 * serves both directions. fromQt first undoes what Shift did to the key, then finds the code and
 * packs the modifiers. The two are not exact inverses: keypad Enter is stored as 13, which reads
 * back as plain Return.
 */
#include "settings/ShortcutCode.h"

#include <algorithm>
#include <array>

namespace mf::ShortcutCode {

namespace {

// Searches take the first matching row, so the order matters where a code occurs twice: the row
// toQt should return stands first.
struct KeyPair
{
    int code;
    Qt::Key key;
    // In toQt, adds the keypad modifier to the result; in fromQt, must equal the combination's
    // keypad state on the first pass.
    bool keypad;
};

// Every key with a code except letters, digits and F-keys, which run in blocks.
constexpr std::array<KeyPair, 34> Keys{{
    {VkBack, Qt::Key_Backspace, false},
    {VkTab, Qt::Key_Tab, false},
    {VkReturn, Qt::Key_Return, false},
    {VkEscape, Qt::Key_Escape, false},
    {VkSpace, Qt::Key_Space, false},
    {VkPrior, Qt::Key_PageUp, false},
    {VkNext, Qt::Key_PageDown, false},
    {VkEnd, Qt::Key_End, false},
    {VkHome, Qt::Key_Home, false},
    {VkLeft, Qt::Key_Left, false},
    {VkUp, Qt::Key_Up, false},
    {VkRight, Qt::Key_Right, false},
    {VkDown, Qt::Key_Down, false},
    {VkInsert, Qt::Key_Insert, false},
    {VkDelete, Qt::Key_Delete, false},
    {VkMultiply, Qt::Key_Asterisk, true},
    {VkAdd, Qt::Key_Plus, true},
    {VkSeparator, Qt::Key_Comma, true},
    {VkSubtract, Qt::Key_Minus, true},
    {VkDecimal, Qt::Key_Period, true},
    {VkDivide, Qt::Key_Slash, true},
    {VkSemicolon, Qt::Key_Semicolon, false},
    {VkEqual, Qt::Key_Equal, false},
    {VkComma, Qt::Key_Comma, false},
    {VkMinus, Qt::Key_Minus, false},
    {VkPeriod, Qt::Key_Period, false},
    {VkSlash, Qt::Key_Slash, false},
    {VkBackquote, Qt::Key_QuoteLeft, false},
    {VkBracketLeft, Qt::Key_BracketLeft, false},
    {VkBackslash, Qt::Key_Backslash, false},
    {VkBracketRight, Qt::Key_BracketRight, false},
    {VkQuote, Qt::Key_Apostrophe, false},
    // Other keys that give the same code.
    {VkReturn, Qt::Key_Enter, false},
    {VkDelete, Qt::Key_Delete, true},
}};

// The characters a US keyboard gives with Shift, and the key that gives them.
struct ShiftedKey
{
    Qt::Key shifted;
    Qt::Key base;
};

constexpr std::array<ShiftedKey, 22> Shifted{{
    {Qt::Key_Exclam, Qt::Key_1},       {Qt::Key_At, Qt::Key_2},
    {Qt::Key_NumberSign, Qt::Key_3},   {Qt::Key_Dollar, Qt::Key_4},
    {Qt::Key_Percent, Qt::Key_5},      {Qt::Key_AsciiCircum, Qt::Key_6},
    {Qt::Key_Ampersand, Qt::Key_7},    {Qt::Key_Asterisk, Qt::Key_8},
    {Qt::Key_ParenLeft, Qt::Key_9},    {Qt::Key_ParenRight, Qt::Key_0},
    {Qt::Key_Underscore, Qt::Key_Minus}, {Qt::Key_Plus, Qt::Key_Equal},
    {Qt::Key_BraceLeft, Qt::Key_BracketLeft}, {Qt::Key_BraceRight, Qt::Key_BracketRight},
    {Qt::Key_Bar, Qt::Key_Backslash},  {Qt::Key_Colon, Qt::Key_Semicolon},
    {Qt::Key_QuoteDbl, Qt::Key_Apostrophe}, {Qt::Key_Less, Qt::Key_Comma},
    {Qt::Key_Greater, Qt::Key_Period}, {Qt::Key_Question, Qt::Key_Slash},
    {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft}, {Qt::Key_Backtab, Qt::Key_Tab},
}};

// An array with fewer rows than its size is filled up with zeros without an error. Such a row
// would have code 0, which fromQt takes for "not found".
static_assert(std::ranges::none_of(Keys, [](const KeyPair &p) { return p.code == 0; }));
static_assert(std::ranges::none_of(Shifted, [](const ShiftedKey &s) { return s.base == 0; }));

Qt::KeyboardModifiers modifiersOf(int code)
{
    Qt::KeyboardModifiers m;
    if (code & ShiftBit)
        m |= Qt::ShiftModifier;
    if (code & CtrlBit)
        m |= Qt::ControlModifier;
    if (code & AltBit)
        m |= Qt::AltModifier;
    return m;
}

} // namespace

QKeyCombination toQt(int code)
{
    // Codes hold a key and three modifier bits, nothing else.
    const int vk = code & KeyMask;
    // A modifier without a key is refused as well: 0x2000 leaves vk at 0.
    if (code <= 0 || (code & ~(KeyMask | ShiftBit | CtrlBit | AltBit)) != 0 || vk == 0)
        return QKeyCombination(Qt::Key_unknown);
    Qt::KeyboardModifiers mods = modifiersOf(code);
    Qt::Key key = Qt::Key_unknown;
    if (vk >= Vk0 && vk <= Vk0 + 9) {
        // Example for the blocks: 0x4053 is Ctrl plus 83, and 83 is VkA + 18, so the result is
        // Ctrl+S.
        key = Qt::Key(Qt::Key_0 + (vk - Vk0));
    } else if (vk >= VkA && vk <= VkA + 25) {
        key = Qt::Key(Qt::Key_A + (vk - VkA));
    } else if (vk >= VkNumpad0 && vk <= VkNumpad0 + 9) {
        key = Qt::Key(Qt::Key_0 + (vk - VkNumpad0));
        // Sets keypad 0 (96) apart from the 0 of the digit row (48), since both become Qt::Key_0.
        mods |= Qt::KeypadModifier;
    } else if (vk >= VkF1 && vk <= VkF24) {
        key = Qt::Key(Qt::Key_F1 + (vk - VkF1));
    } else {
        // 13 stops at Key_Return and 46 at the plain Key_Delete, because their second rows are at
        // the table's end.
        for (const KeyPair &p : Keys) {
            if (p.code == vk) {
                key = p.key;
                if (p.keypad)
                    mods |= Qt::KeypadModifier;
                break;
            }
        }
    }
    // The modifiers are dropped here, so a caller can compare the result with a bare Key_unknown.
    if (key == Qt::Key_unknown)
        return QKeyCombination(Qt::Key_unknown);
    return QKeyCombination(mods, key);
}

int fromQt(QKeyCombination combination)
{
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    // The code has no bit for Meta; leaving it out would store a different shortcut.
    if (mods & Qt::MetaModifier)
        return 0;
    const bool keypad = mods & Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    int key = combination.key();
    // Keypad keys keep their character under Shift. Otherwise keypad "*" would turn into 8 and be
    // stored as keypad 8 (104) instead of VkMultiply (106).
    if (shift && !keypad) {
        for (const ShiftedKey &s : Shifted)
            if (s.shifted == key) {
                key = s.base;
                break;
            }
    }
    if (key == Qt::Key_Backtab)
        key = Qt::Key_Tab; // Backtab without Shift held still means Shift+Tab
    int vk = 0;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        vk = (keypad ? VkNumpad0 : Vk0) + (key - Qt::Key_0);
    } else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        vk = VkA + (key - Qt::Key_A);
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        vk = VkF1 + (key - Qt::Key_F1);
    } else {
        // A keypad key first looks for its own code, then for the plain key's
        // (keypad arrows and Enter are the plain keys' codes).
        for (int pass = 0; pass < (keypad ? 2 : 1) && vk == 0; ++pass)
            for (const KeyPair &p : Keys)
                if (p.key == key && (pass == 1 || p.keypad == keypad)) {
                    // Keypad "." matches its own row on the first pass (110), while keypad Left
                    // has none and takes 37 on the second. Without the keypad modifier, only the
                    // first pass runs, so "+" without Shift finds no row and gives 0. The break
                    // leaves the inner loop; the outer one ends because vk is set.
                    vk = p.code;
                    break;
                }
    }
    if (vk == 0)
        return 0;
    // Asks the original combination, as key has been changed to Key_Tab by now. Backtab alone thus
    // gives 0x2009, the same as Shift+Tab.
    const bool shiftBit = shift || combination.key() == Qt::Key_Backtab;
    return make(vk, shiftBit, mods & Qt::ControlModifier, mods & Qt::AltModifier);
}

} // namespace mf::ShortcutCode
