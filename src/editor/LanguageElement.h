#pragma once
#include "editor/Colour.h"

#include <QString>

namespace mf {

// Text style bits, as the language files store them.
enum FontStyleBit : int {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
constexpr int FontStyleMask = fsBold | fsItalic | fsUnderline | fsStrikeOut;

// One kind of token of a language and how it is painted.
struct LanguageElement
{
    QString name;
    Colour foreground;
    Colour background;
    int style = 0; // FontStyleBit set

    friend bool operator==(const LanguageElement &, const LanguageElement &) = default;
};

} // namespace mf
