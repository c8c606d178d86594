/*
 * Tallies lone CR, lone LF and CR LF breaks over successive feed() calls, which must come in text
 * order. A CR that ends a chunk stays pending in m_lastWasCr until the next byte settles its kind;
 * meanwhile crCount() takes it as a lone CR, so the queries hold after any call.
 */
#include "editor/LineBreakCounts.h"

#include <cstring>

namespace mf {

void LineBreakCounts::feed(const char *data, qsizetype size)
{
    // memchr keeps this fast on long lines.
    const char *c = data;
    const char *e = data + size;
    // For "a\r" then "\nb" the second call adds one to m_crlf and steps past the LF, which would
    // otherwise count again as lone. An empty chunk leaves the CR pending.
    if (m_lastWasCr && c < e) {
        if (*c == '\n') {
            ++m_crlf;
            ++c;
        } else {
            ++m_cr;
        }
        m_lastWasCr = false;
    }
    while (c < e) {
        const char *cr = static_cast<const char *>(std::memchr(c, '\r', e - c));
        const char *stop = cr ? cr : e;
        // lone LFs before the next CR
        for (const char *lf = c; (lf = static_cast<const char *>(std::memchr(lf, '\n', stop - lf)));) {
            ++m_lf;
            ++lf;
            if (lf >= stop)
                break;
        }
        if (!cr)
            break;
        if (cr + 1 == e) {
            m_lastWasCr = true;
            break;
        }
        if (cr[1] == '\n') {
            ++m_crlf;
            c = cr + 2;
        } else {
            ++m_cr;
            c = cr + 1;
        }
    }
}

LineBreak LineBreakCounts::lineBreak() const
{
    const qint64 cr = crCount();
    if (cr > 0 && m_lf == 0 && m_crlf == 0)
        return LineBreak::CR;
    if (m_lf > 0 && cr == 0 && m_crlf == 0)
        return LineBreak::LF;
    // Mixed breaks end here, and so does a text without any.
    return LineBreak::CRLF;
}

bool LineBreakCounts::onlyBreak(LineBreak style) const
{
    switch (style) {
    case LineBreak::LF:
        return crCount() == 0 && m_crlf == 0;
    case LineBreak::CR:
        return m_lf == 0 && m_crlf == 0;
    case LineBreak::CRLF:
        return m_lf == 0 && crCount() == 0;
    }
    return true;
}

} // namespace mf
