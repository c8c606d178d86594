#pragma once
#include <QByteArrayView>
#include <QString>

namespace mf {

// Character-level reading of a document's bytes, which are UTF-8 or one
// character per byte (Latin-1).
namespace ByteText {

// Bytes taken by the character that starts at pos (at least 1 inside the text).
int charLength(QByteArrayView text, qint64 pos, bool utf8);
// Start of the character that ends at pos.
qint64 previousCharStart(QByteArrayView text, qint64 pos, bool utf8);
// The character at pos / before pos; 0 outside the text.
char32_t codePointAt(QByteArrayView text, qint64 pos, bool utf8);
char32_t codePointBefore(QByteArrayView text, qint64 pos, bool utf8);
// Letters, digits, combining marks and the underscore make up words.
bool isWordChar(char32_t c);
// Number of characters in the bytes.
qint64 characterCount(QByteArrayView text, bool utf8);

QString decode(QByteArrayView text, bool utf8);
// Text as document bytes. Characters that a Latin-1 document cannot hold
// become '?', as when they are typed into it.
QByteArray encode(QStringView text, bool utf8);
// True when every character of the text can be stored in the document.
bool encodable(QStringView text, bool utf8);

// Byte offset within `utf8` text of UTF-16 offset `unit` in its decoded form.
qint64 utf8OffsetOfUnit(QStringView decoded, qint64 unit);
// UTF-16 offset in the decoded form of byte offset `byte` in UTF-8 text.
qint64 unitOffsetOfUtf8(QByteArrayView text, qint64 byte);

} // namespace ByteText
} // namespace mf
