/*
 * Splits a line between an outer HTML tokenizer and the tokenizers of embedded regions, each
 * bounded by a start and an end text. The line is walked in alternating stretches: outside a
 * region the earliest start text is looked for, inside one only that region's end text. The region
 * number, the HTML state and the inner state travel to the next line packed in one integer, so
 * lines must be tokenized in order, each with the state the previous one returned.
 */
#include "editor/CompositeTokenizer.h"

#include "editor/Language.h"

#include <cstring>

namespace mf {

namespace {

inline unsigned char lower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c | 0x20 : c;
}

// First position in [i, limit) where pattern starts (letter case ignored), or
// -1. The pattern may run past limit but not past n.
int findNoCase(const char *p, int i, int limit, int n, const QByteArray &pattern)
{
    // The pattern must not be empty, as its first byte is read here; takesPart() rules out regions
    // with empty texts.
    const int m = int(pattern.size());
    const auto first = static_cast<unsigned char>(pattern.at(0));
    const bool letter = (first | 0x20) >= 'a' && (first | 0x20) <= 'z';
    for (int j = i; j < limit && j + m <= n; ++j) {
        if (!letter) {
            // memchr finds one exact byte, so it serves only when the first byte has no other
            // letter case.
            const void *hit = std::memchr(p + j, first, size_t(limit - j));
            if (!hit)
                return -1;
            j = int(static_cast<const char *>(hit) - p);
            if (j + m > n)
                return -1;
        } else if (lower(p[j]) != lower(first)) {
            continue;
        }
        int k = 1;
        while (k < m && lower(p[j + k]) == lower(pattern.at(k)))
            ++k;
        if (k == m)
            return j;
    }
    return -1;
}

bool matchesAt(const char *p, int j, int n, const QByteArray &pattern)
{
    const int m = int(pattern.size());
    if (j + m > n)
        return false;
    for (int k = 0; k < m; ++k)
        if (lower(p[j + k]) != lower(pattern.at(k)))
            return false;
    return true;
}

} // namespace

bool SchemeRegion::takesPart() const
{
    return !startExpr.isEmpty() && !endExpr.isEmpty() && tokenizer && (!language || language->isEnabled());
}

CompositeTokenizer::CompositeTokenizer(const Tokenizer *html, QList<SchemeRegion> regions)
    : m_html(html), m_regions(std::move(regions))
{
    for (const SchemeRegion &r : m_regions) {
        if (r.startExpr.isEmpty())
            continue;
        const auto first = static_cast<unsigned char>(r.startExpr.at(0));
        const bool letter = (first | 0x20) >= 'a' && (first | 0x20) <= 'z';
        // A letter would need both its cases searched, and differing first bytes need separate
        // scans; -2 sends findStart to the search region by region.
        if (letter || (m_commonFirstByte >= 0 && m_commonFirstByte != first)) {
            m_commonFirstByte = -2;
            break;
        }
        m_commonFirstByte = first;
    }
}

// The earliest start text in [i, n) of a region that takes part: its
// position, and in *region its index + 1; -1 when there is none.
int CompositeTokenizer::findStart(const char *p, int i, int n, const bool *takesPart, int *region) const
{
    const int count = int(m_regions.size());
    if (m_commonFirstByte >= 0) {
        // One scan for the shared first byte, every region tried at each hit.
        while (i < n) {
            const void *hit = std::memchr(p + i, m_commonFirstByte, size_t(n - i));
            if (!hit)
                return -1;
            i = int(static_cast<const char *>(hit) - p);
            for (int k = 0; k < count; ++k) {
                if (takesPart[k] && matchesAt(p, i, n, m_regions.at(k).startExpr)) {
                    *region = k + 1;
                    return i;
                }
            }
            ++i;
        }
        return -1;
    }
    int best = -1;
    for (int k = 0; k < count; ++k) {
        if (!takesPart[k])
            continue;
        // The best position so far is the limit, so a later region wins only by starting strictly
        // earlier; on a tie the lower index stays, as in the scan above.
        const int at = findNoCase(p, i, best < 0 ? n : best, n, m_regions.at(k).startExpr);
        if (at >= 0 && (best < 0 || at < best)) {
            best = at;
            *region = k + 1;
        }
    }
    return best;
}

int CompositeTokenizer::tokenizeLine(const char *p, int n, int state, StyleRuns &out) const
{
    const int outerBase = out.base();
    int region = state & RegionMask;
    int html = (state >> HtmlShift) & HtmlMask;
    int inner = int(unsigned(state) >> InnerShift);
    // A region that was open on the previous line may have stopped taking part since; the line
    // then goes on with the saved HTML state.
    if (region > m_regions.size() || (region && !m_regions.at(region - 1).takesPart())) {
        region = 0;
        inner = 0;
    }

    bool takesPart[8] = {};
    for (int k = 0; k < m_regions.size() && k < 8; ++k)
        takesPart[k] = m_regions.at(k).takesPart();

    int i = 0;
    while (i < n) {
        if (region) {
            const SchemeRegion &r = m_regions.at(region - 1);
            // The end text is searched before the inner tokenizer runs, so it closes the region
            // even inside an inner string or comment.
            const int end = findNoCase(p, i, n, n, r.endExpr);
            out.setBase(outerBase + r.elementBase);
            if (end < 0) {
                inner = r.tokenizer->tokenizeLine(p + i, n - i, inner, out);
                out.setBase(outerBase);
                break;
            }
            r.tokenizer->tokenizeLine(p + i, end - i, inner, out);
            out.setBase(outerBase);
            out.add(int(r.endExpr.size()), r.markerElement);
            i = end + int(r.endExpr.size());
            region = 0;
            inner = 0;
        } else {
            int bestRegion = 0;
            const int best = findStart(p, i, n, takesPart, &bestRegion);
            if (best < 0) {
                html = m_html->tokenizeLine(p + i, n - i, html, out);
                break;
            }
            if (best > i)
                html = m_html->tokenizeLine(p + i, best - i, html, out);
            // With "<?" and "?>" as the texts, "a<?b?>c" gives HTML one byte, the marker two, the
            // inner tokenizer one, the marker two and HTML the last one, which resumes from the
            // state left after "a".
            const SchemeRegion &r = m_regions.at(bestRegion - 1);
            out.add(int(r.startExpr.size()), r.markerElement);
            i = best + int(r.startExpr.size());
            region = bestRegion;
            inner = 0;
        }
    }
    // The HTML state is kept even while a region is open, since the outer text continues from it
    // once the region ends, perhaps lines later.
    return region | (html & HtmlMask) << HtmlShift | int(unsigned(inner) << InnerShift);
}

} // namespace mf
