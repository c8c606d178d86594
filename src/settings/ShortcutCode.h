#pragma once
#include <QKeyCombination>

namespace mf {

// Key shortcuts as the settings files store them: the key's code (the
// keyboard codes of the table below) plus 0x2000 for Shift, 0x4000 for Ctrl
// and 0x8000 for Alt; 0 is no key. Converts both ways to Qt key combinations.
namespace ShortcutCode {

constexpr int ShiftBit = 0x2000;
constexpr int CtrlBit = 0x4000;
constexpr int AltBit = 0x8000;
constexpr int KeyMask = 0xFF;

// Key codes of the stored shortcuts.
enum KeyCode : int {
    VkBack = 8, VkTab = 9, VkReturn = 13, VkEscape = 27, VkSpace = 32,
    VkPrior = 33, VkNext = 34, VkEnd = 35, VkHome = 36,
    VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40,
    VkInsert = 45, VkDelete = 46,
    Vk0 = 48, VkA = 65,
    VkNumpad0 = 96, VkMultiply = 106, VkAdd = 107, VkSeparator = 108, VkSubtract = 109,
    VkDecimal = 110, VkDivide = 111,
    VkF1 = 112, VkF24 = 135,
    VkSemicolon = 186, VkEqual = 187, VkComma = 188, VkMinus = 189, VkPeriod = 190,
    VkSlash = 191, VkBackquote = 192,
    VkBracketLeft = 219, VkBackslash = 220, VkBracketRight = 221, VkQuote = 222,
};

constexpr int make(int keyCode, bool shift = false, bool ctrl = false, bool alt = false)
{
    return keyCode | (shift ? ShiftBit : 0) | (ctrl ? CtrlBit : 0) | (alt ? AltBit : 0);
}

// The Qt key and modifiers of a stored code; Qt::Key_unknown with no
// modifiers for 0 and for codes of keys this table does not know. Keypad keys
// carry Qt::KeypadModifier.
QKeyCombination toQt(int code);

// The stored code of a Qt key combination, 0 when the key has no code. Keys
// that a US keyboard gives with Shift held (Shift+1 gives "!", Shift+Tab
// gives Backtab) count as their unshifted key, so Shift+Ctrl+1 is stored as
// Shift+Ctrl+1 whatever character the key produced. Meta is not stored and
// makes the result 0.
int fromQt(QKeyCombination key);

} // namespace ShortcutCode

} // namespace mf
