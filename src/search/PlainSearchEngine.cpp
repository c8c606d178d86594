/*
 * Searches for a literal text in one of two ways that prepare chooses. Byte mode compares raw
 * bytes through a folding table and skips ahead with shift tables; decoded mode turns each line
 * into UTF-16 and leaves case folding to Qt. Both report byte offsets into the buffer, and both
 * check word bounds only after a hit, going on to the next candidate when the check fails. prepare
 * must run before prepareReplacement and before the find methods, since it sets the encoding and
 * the tables they read.
 */
#include "search/PlainSearchEngine.h"

#include "search/ByteText.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mf {

void PlainSearchEngine::prepare(const QString &pattern, bool matchCase, bool wholeWords, bool utf8)
{
    m_pattern = pattern;
    m_matchCase = matchCase;
    m_wholeWords = wholeWords;
    m_utf8 = utf8;
    // Stays like this on the early return below, and the find methods then report no match.
    m_mode = Mode::Nothing;
    // A match never spans a line break, and a Latin-1 text holds no character
    // above U+00FF: such a search text matches nowhere.
    if (pattern.isEmpty() || pattern.contains(QLatin1Char('\r')) || pattern.contains(QLatin1Char('\n')) ||
        !ByteText::encodable(pattern, utf8))
        return;

    bool ascii = true;
    for (QChar c : pattern)
        ascii = ascii && c.unicode() < 0x80;
    // The table folds single bytes, which cannot fold a letter of several UTF-8 bytes. A pattern
    // of ASCII characters alone stays in byte mode even without case matching.
    if (!matchCase && utf8 && !ascii) {
        m_mode = Mode::Decoded;
        return;
    }

    // Byte comparison through a folding table: identity when letter case
    // matters, otherwise ASCII letters (and in Latin-1 text all Latin-1 letters)
    // map to their folded form.
    for (int c = 0; c < 256; ++c) {
        uchar f = uchar(c);
        if (!matchCase && (c < 0x80 || !utf8)) {
            // 0x41 becomes 0x61, and in Latin-1 text 0xC4 becomes 0xE4. A character whose folded
            // form lies above U+00FF, such as U+00B5, has no byte for it and keeps its own value.
            const char32_t folded = QChar::toCaseFolded(char32_t(c));
            if (folded < 256)
                f = uchar(folded);
        }
        m_fold[size_t(c)] = f;
    }
    // The needle is folded once here, so the scans need to fold only the bytes of the text.
    m_needle = ByteText::encode(pattern, utf8);
    for (char &b : m_needle)
        b = char(m_fold[uchar(b)]);
    const int m = int(m_needle.size());
    // How far a window may move, judged by one text byte. For "abcab" the forward shifts are a 1,
    // c 2, b 3 and the backward ones b 1, c 2, a 3; other bytes move it by the full 5. The forward
    // table leaves out the last needle byte and the backward one the first, as those would give a
    // shift of 0 and an endless loop. Both loops run so that the smallest shift is written last
    // and no match is jumped over.
    m_shift.fill(m);
    m_backShift.fill(m);
    for (int k = 0; k < m - 1; ++k)
        m_shift[uchar(m_needle[k])] = m - 1 - k;
    for (int k = m - 1; k >= 1; --k)
        m_backShift[uchar(m_needle[k])] = k;
    m_mode = Mode::Bytes;
}

void PlainSearchEngine::prepareReplacement(const QString &replaceText)
{
    // Uses the encoding stored by the last prepare, so a change of encoding needs both calls
    // again.
    m_replacement = ByteText::encode(replaceText, m_utf8);
}

qint64 PlainSearchEngine::scanForward(const uchar *hay, qint64 n) const
{
    const qint64 m = m_needle.size();
    if (n < m)
        return -1;
    const auto *needle = reinterpret_cast<const uchar *>(m_needle.constData());
    // With case matching the table is the identity, so the bytes can be compared directly by
    // memmem.
    if (m_matchCase) {
        const void *hit = memmem(hay, size_t(n), needle, size_t(m));
        return hit ? static_cast<const uchar *>(hit) - hay : -1;
    }
    const uchar last = needle[m - 1];
    qint64 i = 0;
#if defined(__SSE2__)
    // Sixteen window positions at a time: keep those whose first and last
    // bytes can match (letters compared with the case bit set), then check
    // them in full. Both cases of a folding letter differ only in bit 0x20.
    if (m >= 2) {
        const uchar first = needle[0];
        // For 'a' the partner 0x41 folds to 0x61, so the case bit is ignored; for '1' the partner
        // 0x11 does not fold to 0x31, so the byte must match exactly.
        const uchar firstCase = m_fold[first ^ 0x20] == first ? 0x20 : 0;
        const uchar lastCase = m_fold[last ^ 0x20] == last ? 0x20 : 0;
        const __m128i firstOr = _mm_set1_epi8(char(firstCase));
        const __m128i lastOr = _mm_set1_epi8(char(lastCase));
        const __m128i firstWant = _mm_set1_epi8(char(first | firstCase));
        const __m128i lastWant = _mm_set1_epi8(char(last | lastCase));
        // The second load reads up to i + m - 1 + 16, which must stay within n. With m = 3 and n =
        // 18 one round fits, reading bytes 0 to 15 and 2 to 17.
        for (; i + 16 + m - 1 <= n; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + i + m - 1));
            const __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstOr), firstWant),
                                              _mm_cmpeq_epi8(_mm_or_si128(b, lastOr), lastWant));
            unsigned mask = unsigned(_mm_movemask_epi8(hit));
            // Bits are taken from the lowest up, so the leftmost match in the block is returned
            // first.
            while (mask) {
                const int bit = __builtin_ctz(mask);
                mask &= mask - 1;
                qint64 j = 0;
                while (j < m && m_fold[hay[i + bit + j]] == needle[j])
                    ++j;
                if (j == m)
                    return i + bit;
            }
        }
    }
#endif
    // Takes over at i, as earlier window positions are already ruled out; it also does all the
    // work for a needle of one byte or a build without SSE2.
    while (i <= n - m) {
        const uchar tail = m_fold[hay[i + m - 1]];
        if (tail == last) {
            qint64 j = m - 2;
            while (j >= 0 && m_fold[hay[i + j]] == needle[j])
                --j;
            if (j < 0)
                return i;
        }
        i += m_shift[tail];
    }
    return -1;
}

qint64 PlainSearchEngine::scanBackward(const uchar *hay, qint64 n) const
{
    const qint64 m = m_needle.size();
    if (n < m)
        return -1;
    const auto *needle = reinterpret_cast<const uchar *>(m_needle.constData());
    const uchar first = needle[0];
    // Starts with the window at the very end and moves left, so the first hit is the last match.
    qint64 i = n - m;
    while (i >= 0) {
        const uchar head = m_fold[hay[i]];
        if (head == first) {
            qint64 j = 1;
            while (j < m && m_fold[hay[i + j]] == needle[j])
                ++j;
            if (j == m)
                return i;
        }
        i -= m_backShift[head];
    }
    return -1;
}

bool PlainSearchEngine::atWordBounds(const TextBuffer &text, qint64 start, qint64 end) const
{
    // Four bytes hold the longest UTF-8 character. They come from the whole text, not the searched
    // range, so a match at the edge of the range is still judged by its real neighbours.
    const QByteArrayView before = text.bytes(qMax<qint64>(0, start - 4), start);
    if (ByteText::isWordChar(ByteText::codePointBefore(before, before.size(), m_utf8)))
        return false;
    const QByteArrayView after = text.bytes(end, qMin(text.length(), end + 4));
    return !ByteText::isWordChar(ByteText::codePointAt(after, 0, m_utf8));
}

std::optional<SearchMatch> PlainSearchEngine::findForward(const TextBuffer &text, qint64 from, qint64 to, bool)
{
    if (m_mode == Mode::Decoded)
        return decodedForward(text, from, to);
    if (m_mode != Mode::Bytes || from >= to)
        return std::nullopt;
    const QByteArrayView hay = text.bytes(from, to);
    const auto *base = reinterpret_cast<const uchar *>(hay.data());
    qint64 offset = 0;
    while (true) {
        const qint64 hit = scanForward(base + offset, hay.size() - offset);
        if (hit < 0)
            return std::nullopt;
        const qint64 start = from + offset + hit;
        const qint64 end = start + m_needle.size();
        if (!m_wholeWords || atWordBounds(text, start, end))
            return SearchMatch{start, end, {}};
        // Moves on by one character, not by the needle's length, because the next match may
        // overlap the refused one: in "xa a a" the whole-word search for "a a" refuses offset 1
        // and accepts offset 3.
        offset += hit + ByteText::charLength(hay, offset + hit, m_utf8);
    }
}

std::optional<SearchMatch> PlainSearchEngine::findBackward(const TextBuffer &text, qint64 from, qint64 to, bool)
{
    if (m_mode == Mode::Decoded)
        return decodedBackward(text, from, to);
    if (m_mode != Mode::Bytes || from >= to)
        return std::nullopt;
    const QByteArrayView hay = text.bytes(from, to);
    const auto *base = reinterpret_cast<const uchar *>(hay.data());
    qint64 limit = hay.size();
    while (true) {
        // limit is where the scanned bytes end. After a refused hit at 10 with a needle of 3 bytes
        // it becomes 12, so the next window starts at 9 at the latest.
        const qint64 hit = scanBackward(base, limit);
        if (hit < 0)
            return std::nullopt;
        const qint64 start = from + hit;
        const qint64 end = start + m_needle.size();
        if (!m_wholeWords || atWordBounds(text, start, end))
            return SearchMatch{start, end, {}};
        // Look again for matches that start before this one.
        limit = hit + m_needle.size() - 1;
    }
}

std::optional<SearchMatch> PlainSearchEngine::decodedForward(const TextBuffer &text, qint64 from, qint64 to) const
{
    if (from >= to)
        return std::nullopt;
    // Since a match stays within one line, lines can be decoded one at a time and the search can
    // stop at the first hit.
    const int last = text.lineFromPosition(to);
    for (int line = text.lineFromPosition(from); line <= last; ++line) {
        // Lines are clipped to the range before decoding, so from and to must fall between
        // characters: a character cut in two would decode to replacement characters.
        const qint64 lineStart = qMax(from, text.lineStart(line));
        const qint64 lineEnd = qMin(to, text.lineEnd(line));
        if (lineEnd - lineStart < 1)
            continue;
        const QString decoded = QString::fromUtf8(text.bytes(lineStart, lineEnd));
        qsizetype at = 0;
        while ((at = decoded.indexOf(m_pattern, at, Qt::CaseInsensitive)) >= 0) {
            // Qt counts UTF-16 units while callers need bytes: in "äb" the b is unit 1 but byte 2.
            const qint64 start = lineStart + ByteText::utf8OffsetOfUnit(decoded, at);
            const qint64 end = lineStart + ByteText::utf8OffsetOfUnit(decoded, at + m_pattern.size());
            if (!m_wholeWords || atWordBounds(text, start, end))
                return SearchMatch{start, end, {}};
            // Steps over both halves of a surrogate pair, so the next search starts at a whole
            // character.
            at += decoded.at(at).isHighSurrogate() ? 2 : 1;
        }
    }
    return std::nullopt;
}

std::optional<SearchMatch> PlainSearchEngine::decodedBackward(const TextBuffer &text, qint64 from, qint64 to) const
{
    if (from >= to)
        return std::nullopt;
    const int first = text.lineFromPosition(from);
    for (int line = text.lineFromPosition(to); line >= first; --line) {
        const qint64 lineStart = qMax(from, text.lineStart(line));
        const qint64 lineEnd = qMin(to, text.lineEnd(line));
        if (lineEnd - lineStart < 1)
            continue;
        const QString decoded = QString::fromUtf8(text.bytes(lineStart, lineEnd));
        qsizetype at = decoded.size();
        // The check for at >= 0 has to come first: lastIndexOf takes -1 as the last position, so
        // after a refused match at 0 the search would start over from the line's end and never
        // finish.
        while (at >= 0 && (at = decoded.lastIndexOf(m_pattern, at, Qt::CaseInsensitive)) >= 0) {
            const qint64 start = lineStart + ByteText::utf8OffsetOfUnit(decoded, at);
            const qint64 end = lineStart + ByteText::utf8OffsetOfUnit(decoded, at + m_pattern.size());
            if (!m_wholeWords || atWordBounds(text, start, end))
                return SearchMatch{start, end, {}};
            --at;
        }
    }
    return std::nullopt;
}

void PlainSearchEngine::appendReplacement(QByteArray &out, const TextBuffer &, const SearchMatch &) const
{
    out += m_replacement;
}

} // namespace mf
