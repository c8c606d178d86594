#pragma once
#include "search/TextBuffer.h"

#include <vector>

namespace mf {

// A text buffer held in memory. Lines end at CR LF, a lone CR or a lone LF, as
// in the editor control. Counts its undo groups so a caller can see how many
// undo steps a change made.
class MemoryTextBuffer : public TextBuffer
{
public:
    explicit MemoryTextBuffer(QByteArray text = {}, bool utf8 = true);

    const QByteArray &text() const { return m_text; }
    void setText(const QByteArray &text);
    // Undo steps made so far: one per outermost group that changed the text,
    // one per change made outside any group.
    int undoSteps() const { return m_undoSteps; }

    bool isUtf8() const override { return m_utf8; }
    qint64 length() const override { return m_text.size(); }
    QByteArrayView bytes(qint64 start, qint64 end) const override;
    int lineCount() const override { return int(m_lineStarts.size()); }
    int lineFromPosition(qint64 pos) const override;
    qint64 lineStart(int line) const override;
    qint64 lineEnd(int line) const override;
    qint64 selectionStart() const override { return qMin(m_anchor, m_caret); }
    qint64 selectionEnd() const override { return qMax(m_anchor, m_caret); }
    qint64 caret() const override { return m_caret; }
    void setSelection(qint64 anchor, qint64 caret) override;
    void replaceRange(qint64 start, qint64 end, const QByteArray &text) override;
    void beginUndoGroup() override;
    void endUndoGroup() override;

private:
    void indexLines();

    QByteArray m_text;
    bool m_utf8;
    std::vector<qint64> m_lineStarts;
    qint64 m_anchor = 0;
    qint64 m_caret = 0;
    int m_groupDepth = 0;
    int m_undoSteps = 0;
    bool m_groupChanged = false;
};

} // namespace mf
