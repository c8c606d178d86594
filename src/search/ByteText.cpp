/*
 * Steps through document bytes by character and converts between bytes, code points and UTF-16
 * offsets; no state is kept between calls. Positions are byte offsets, and malformed UTF-8 is
 * stepped over rather than rejected. codePointBefore finds the start with previousCharStart and
 * hands it to codePointAt, which takes the length from charLength.
 */
#include "search/ByteText.h"

#include <QChar>

namespace mf::ByteText {

namespace {

inline bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

int charLength(QByteArrayView text, qint64 pos, bool utf8)
{
    if (pos < 0 || pos >= text.size())
        return 1;
    if (!utf8)
        return 1;
    const auto lead = static_cast<unsigned char>(text[pos]);
    // The lead byte announces the length: 0xE2 gives 3. A stray continuation byte, below 0xC0,
    // counts as one character.
    int n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    int len = 1;
    // A cut-off sequence ends early: E2 82 followed by 'a' gives 2, so the 'a' stays a character
    // of its own.
    while (len < n && pos + len < text.size() && isContinuation(static_cast<unsigned char>(text[pos + len])))
        ++len;
    return len;
}

qint64 previousCharStart(QByteArrayView text, qint64 pos, bool utf8)
{
    if (pos <= 0)
        return 0;
    qint64 p = pos - 1;
    if (utf8) {
        // Four bytes is the longest sequence, so a run of stray continuation bytes can't pull the
        // start further back.
        const qint64 limit = qMax<qint64>(0, pos - 4);
        while (p > limit && isContinuation(static_cast<unsigned char>(text[p])))
            --p;
    }
    return p;
}

char32_t codePointAt(QByteArrayView text, qint64 pos, bool utf8)
{
    if (pos < 0 || pos >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (!utf8 || lead < 0x80)
        return lead;
    const int len = charLength(text, pos, utf8);
    const QString s = QString::fromUtf8(text.data() + pos, len);
    if (s.isEmpty())
        return 0xFFFD;
    // A character above U+FFFF decodes to two UTF-16 units, which are joined into one code point
    // here.
    return s.size() >= 2 && s.at(0).isHighSurrogate() ? QChar::surrogateToUcs4(s.at(0), s.at(1)) : s.at(0).unicode();
}

char32_t codePointBefore(QByteArrayView text, qint64 pos, bool utf8)
{
    if (pos <= 0 || pos > text.size())
        return 0;
    return codePointAt(text, previousCharStart(text, pos, utf8), utf8);
}

bool isWordChar(char32_t c)
{
    if (c == '_')
        return true;
    if (c < 0x80)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

qint64 characterCount(QByteArrayView text, bool utf8)
{
    if (!utf8)
        return text.size();
    qint64 n = 0;
    for (char c : text)
        if (!isContinuation(static_cast<unsigned char>(c)))
            ++n;
    return n;
}

QString decode(QByteArrayView text, bool utf8)
{
    return utf8 ? QString::fromUtf8(text) : QString::fromLatin1(text);
}

QByteArray encode(QStringView text, bool utf8)
{
    return utf8 ? text.toUtf8() : text.toLatin1();
}

bool encodable(QStringView text, bool utf8)
{
    if (utf8)
        return true;
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Units past the end are clamped. For "a€", unit 2 gives 1 + 3 = 4 bytes.
qint64 utf8OffsetOfUnit(QStringView decoded, qint64 unit)
{
    qint64 bytes = 0;
    const qint64 n = qMin<qint64>(unit, decoded.size());
    for (qint64 i = 0; i < n; ++i) {
        const char16_t u = decoded[i].unicode();
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (QChar::isSurrogate(u))
            bytes += 2; // each half of a pair stands for half of a 4-byte sequence
        else
            bytes += 3;
    }
    return bytes;
}

qint64 unitOffsetOfUtf8(QByteArrayView text, qint64 byte)
{
    qint64 units = 0;
    const qint64 n = qMin<qint64>(byte, text.size());
    for (qint64 i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (isContinuation(b))
            continue;
        // The lead byte accounts for the whole character, so an offset inside a sequence gives the
        // unit offset after it.
        units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace mf::ByteText
