#include "editor/LineBreakCensus.h"

#include <cstring>

namespace mf {

void LineBreakCensus::feed(const char *data, qsizetype size)
{
    const char *p = data;
    const char *end = data + size;
    if (m_pendingCr && p < end) {
        m_pendingCr = false;
        if (*p == '\n') {
            m_crLf = true;
            ++p;
        } else {
            m_loneCr = true;
        }
    }
    while (p < end) {
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
        // An LF before the next CR follows no CR. Once one is seen, LFs need no more looking for.
        if (!m_loneLf && std::memchr(p, '\n', size_t((cr ? cr : end) - p)))
            m_loneLf = true;
        if (!cr)
            return;
        if (cr + 1 == end) {
            m_pendingCr = true;
            return;
        }
        if (cr[1] == '\n') {
            m_crLf = true;
            p = cr + 2;
        } else {
            m_loneCr = true;
            p = cr + 1;
        }
    }
}

bool LineBreakCensus::onlyBreak(LineBreak style) const
{
    const bool loneCr = m_loneCr || m_pendingCr; // a CR at the very end has no LF after it
    switch (style) {
    case LineBreak::LF:
        return !loneCr && !m_crLf;
    case LineBreak::CR:
        return !m_loneLf && !m_crLf;
    case LineBreak::CRLF:
        return !m_loneLf && !loneCr;
    }
    return true;
}

} // namespace mf
