/*
 * Checks bytes for UTF-8 with a small state machine and passes the same bytes to the line-break
 * counter. The count of continuation bytes still expected and the range allowed for the next one
 * live in members, so a character may be split between two feeds.
 */
#include "editor/TextAnalyzer.h"

#include <cstring>

namespace mf {

// Once the bytes are found not to be UTF-8, later chunks skip that check, but their line breaks
// are still counted.
void TextAnalyzer::feed(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    if (m_utf8)
        feedUtf8(p, end);

    m_breaks.feed(data, size);
}

void TextAnalyzer::feedUtf8(const unsigned char *p, const unsigned char *end)
{
    while (p < end) {
        if (m_pending > 0) {
            if (*p < m_lower || *p > m_upper) {
                m_utf8 = false;
                return;
            }
            // Only the first continuation byte can have a narrowed range, so the full range
            // returns for the rest.
            m_lower = 0x80;
            m_upper = 0xBF;
            --m_pending;
            ++p;
            continue;
        }
        // Skip ASCII runs eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char b = *p++;
        if (b < 0x80)
            continue;
        // C0 and C1 could only start overlong forms, so they fall through to the rejection below.
        if (b >= 0xC2 && b <= 0xDF) {
            m_pending = 1;
        } else if (b == 0xE0) {
            m_pending = 2; m_lower = 0xA0;
        } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
            m_pending = 2;
        } else if (b == 0xED) {
            m_pending = 2; m_upper = 0x9F;
        } else if (b == 0xF0) {
            m_pending = 3; m_lower = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) {
            m_pending = 3;
        } else if (b == 0xF4) {
            m_pending = 3; m_upper = 0x8F;
        } else {
            m_utf8 = false;
            return;
        }
    }
}

} // namespace mf
