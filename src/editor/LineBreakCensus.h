#pragma once
#include "editor/LineBreak.h"

#include <QtGlobal>

namespace mf {

// Which line breaks a text holds, learnt a piece at a time as it goes by (a
// CR LF split between two pieces counts as CR LF), so that a text written
// out need not be read again to tell whether it has one style only.
class LineBreakCensus
{
public:
    void feed(const char *data, qsizetype size);
    // Whether every line break of the text fed so far is `style` (true for a
    // text without any), as TextFile::hasOnlyLineBreak tells of the whole.
    bool onlyBreak(LineBreak style) const;

private:
    bool m_loneLf = false; // an LF after something other than CR
    bool m_loneCr = false; // a CR followed by something other than LF
    bool m_crLf = false;
    bool m_pendingCr = false; // the last piece ended in CR
};

} // namespace mf
