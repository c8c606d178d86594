#pragma once
#include "editor/LineBreak.h"

#include <QtGlobal>

namespace mf {

// Counts a text's line breaks as it streams past, chunk by chunk (a CR LF
// split between two chunks counts as CR LF): the document's style at a load,
// and whether tidy's output has one style only without reading it again.
class LineBreakCounts
{
public:
    void feed(const char *data, qsizetype size);

    // CR when every break is a lone CR, LF when every break is a lone LF, otherwise CR LF.
    LineBreak lineBreak() const;
    // Whether every line break fed so far is `style` (true for a text
    // without any), as TextFile::hasOnlyLineBreak tells of the whole.
    bool onlyBreak(LineBreak style) const;

    qint64 crCount() const { return m_cr + (m_lastWasCr ? 1 : 0); }
    qint64 lfCount() const { return m_lf; }
    qint64 crlfCount() const { return m_crlf; }

private:
    bool m_lastWasCr = false; // a CR ended the previous chunk
    qint64 m_cr = 0, m_lf = 0, m_crlf = 0;
};

} // namespace mf
