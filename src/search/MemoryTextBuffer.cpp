/*
 * Holds the text as one byte array beside a sorted list of line start offsets that answers the
 * line queries. setText and replaceRange rebuild that list right after changing the bytes, since
 * old offsets would no longer fit.
 */
#include "search/MemoryTextBuffer.h"

#include <algorithm>

namespace mf {

MemoryTextBuffer::MemoryTextBuffer(QByteArray text, bool utf8) : m_text(std::move(text)), m_utf8(utf8)
{
    indexLines();
}

void MemoryTextBuffer::setText(const QByteArray &text)
{
    m_text = text;
    m_anchor = m_caret = 0;
    indexLines();
}

void MemoryTextBuffer::indexLines()
{
    // "ab\r\ncd\n" gives the starts 0, 4 and 7, so a final break opens an empty last line. An
    // empty text still has one line.
    m_lineStarts.clear();
    m_lineStarts.push_back(0);
    const qint64 n = m_text.size();
    const char *d = m_text.constData();
    for (qint64 i = 0; i < n; ++i) {
        if (d[i] == '\r') {
            if (i + 1 < n && d[i + 1] == '\n')
                ++i;
            m_lineStarts.push_back(i + 1);
        } else if (d[i] == '\n') {
            m_lineStarts.push_back(i + 1);
        }
    }
}

QByteArrayView MemoryTextBuffer::bytes(qint64 start, qint64 end) const
{
    // end is clamped from start upwards, so a reversed range becomes empty. The view points into
    // m_text and does not outlive its next change.
    start = std::clamp<qint64>(start, 0, m_text.size());
    end = std::clamp<qint64>(end, start, m_text.size());
    return QByteArrayView(m_text.constData() + start, end - start);
}

int MemoryTextBuffer::lineFromPosition(qint64 pos) const
{
    auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), pos);
    return int(std::max<std::ptrdiff_t>(0, (it - m_lineStarts.begin()) - 1));
}

qint64 MemoryTextBuffer::lineStart(int line) const
{
    if (line < 0)
        return 0;
    if (line >= lineCount())
        return m_text.size();
    return m_lineStarts[size_t(line)];
}

qint64 MemoryTextBuffer::lineEnd(int line) const
{
    if (line + 1 >= lineCount())
        return m_text.size();
    qint64 end = m_lineStarts[size_t(line) + 1];
    if (end > 0 && m_text.at(end - 1) == '\n')
        --end;
    if (end > 0 && m_text.at(end - 1) == '\r')
        --end;
    return std::max(end, lineStart(line));
}

void MemoryTextBuffer::setSelection(qint64 anchor, qint64 caret)
{
    m_anchor = std::clamp<qint64>(anchor, 0, m_text.size());
    m_caret = std::clamp<qint64>(caret, 0, m_text.size());
}

void MemoryTextBuffer::replaceRange(qint64 start, qint64 end, const QByteArray &text)
{
    m_text.replace(start, end - start, text);
    indexLines();
    // Inside a group the change is only noted; the step is counted when the outermost group
    // closes.
    if (m_groupDepth == 0)
        ++m_undoSteps;
    else
        m_groupChanged = true;
}

void MemoryTextBuffer::beginUndoGroup()
{
    // A nested group must not clear the flag, or a change made earlier in the outer group would go
    // uncounted.
    if (m_groupDepth++ == 0)
        m_groupChanged = false;
}

void MemoryTextBuffer::endUndoGroup()
{
    if (m_groupDepth > 0 && --m_groupDepth == 0 && m_groupChanged)
        ++m_undoSteps;
}

} // namespace mf
