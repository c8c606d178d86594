#pragma once
#include <QString>

namespace mf {

class Language;

// Reads a language's element colours and styles from its INI file: one
// section per element, named after it, with the keys Background, Foreground
// and Style. Missing files, sections and keys, and values that are not
// integers, leave the element's settings as they are; unknown sections and
// keys are ignored. Returns true when every element found a non-empty section.
bool LoadHighlighterSettings(Language &language, const QString &path);

// Writes every element's Background, Foreground and Style, in element order,
// as signed decimal integers, keeping whatever else the file holds. Throws
// mf::Error "Unable to write to <path>: <reason>" when the file cannot be
// written; all the colours are written in one go, so the file then keeps all
// its old ones.
bool SaveHighlighterSettings(const Language &language, const QString &path);

// An integer as the settings files write it: decimal with an optional sign,
// or hexadecimal after "0x"/"0X" when the text is longer than two characters.
// Hexadecimal values fill the 32 bits as they are (0xFF000005 is negative).
bool parseProfileInteger(const QString &text, qint32 *value);

} // namespace mf
