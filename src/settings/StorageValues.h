#pragma once
#include "editor/Colour.h"

#include <QString>
#include <optional>
#include <span>

namespace mf {

// A name for a number, as the named-value tables below hold them.
struct NamedValue
{
    const char *name;
    qint32 value;
};

// How "storage.ini" writes each kind of value as text and reads it back. Every
// reader returns nothing for a text it cannot convert, so the caller keeps the
// value it had.
namespace StorageValues {

// Integers: decimal with an optional sign (also "0x" hexadecimal on reading).
QString fromInt(qint32 value);
std::optional<qint32> toInt(const QString &text);

// Booleans: written "TRUE" or "FALSE"; read "TRUE", "YES", "Y" as true and
// "FALSE", "NO", "N" as false in any letter case, else as an integer, true
// when it is not 0.
QString fromBool(bool value);
std::optional<bool> toBool(const QString &text);

// Enumerations: the member's name; read by name without regard to letter case.
// `names` holds the members in value order from 0.
QString fromEnum(int value, std::span<const char *const> names);
std::optional<int> toEnum(const QString &text, std::span<const char *const> names);

// Named integers (colours, character sets, cursors): the name when the
// table has one for the value, else decimal; read as a name (ignoring letter
// case) or an integer.
QString fromNamed(qint32 value, std::span<const NamedValue> table);
std::optional<qint32> toNamed(const QString &text, std::span<const NamedValue> table);

// Colours by their "cl" names (clSilver, clBtnFace, ...), else the signed
// decimal of the 32-bit value.
std::span<const NamedValue> colourNames();
QString fromColour(Colour colour);
std::optional<Colour> toColour(const QString &text);

// Character sets by name (DEFAULT_CHARSET, ...), else decimal.
std::span<const NamedValue> charsetNames();
// Mouse pointers by name (crDefault, ...), else decimal.
std::span<const NamedValue> cursorNames();

// Editor commands by identifier (ecLeft, ...), else decimal.
QString fromCommand(int command);
std::optional<int> toCommand(const QString &text);

} // namespace StorageValues

} // namespace mf
