#pragma once
#include "editor/LineBreak.h"
#include "editor/LineBreakCounts.h"

#include <QtGlobal>

namespace mf {

// Looks at a document's bytes as they stream past, chunk by chunk, and tells
// whether they are valid UTF-8 and which line-break style they use.
class TextAnalyzer
{
public:
    void feed(const char *data, qsizetype size);

    // Call once after the last chunk.
    bool isUtf8() const { return m_utf8 && m_pending == 0; }
    // False once the bytes fed so far cannot be UTF-8 whatever follows (a
    // character may still be incomplete at the end of the last chunk).
    bool isUtf8SoFar() const { return m_utf8; }
    // CR when every break is a lone CR, LF when every break is a lone LF, otherwise CR LF.
    LineBreak lineBreak() const { return m_breaks.lineBreak(); }

    qint64 crCount() const { return m_breaks.crCount(); }
    qint64 lfCount() const { return m_breaks.lfCount(); }
    qint64 crlfCount() const { return m_breaks.crlfCount(); }

private:
    void feedUtf8(const unsigned char *p, const unsigned char *end);

    bool m_utf8 = true;
    int m_pending = 0;        // continuation bytes still expected
    unsigned char m_lower = 0x80, m_upper = 0xBF; // range of the next continuation byte
    LineBreakCounts m_breaks;
};

} // namespace mf
