#pragma once
#include "search/TextBuffer.h"

namespace mf {

class CodeEditor;

// The editor control's document seen as a text buffer: its raw bytes, read in
// place without copying.
class EditorTextBuffer : public TextBuffer
{
public:
    explicit EditorTextBuffer(CodeEditor *editor) : m_editor(editor) {}

    bool isUtf8() const override;
    qint64 length() const override;
    QByteArrayView bytes(qint64 start, qint64 end) const override;
    int lineCount() const override;
    int lineFromPosition(qint64 pos) const override;
    qint64 lineStart(int line) const override;
    qint64 lineEnd(int line) const override;
    qint64 selectionStart() const override;
    qint64 selectionEnd() const override;
    qint64 caret() const override;
    void setSelection(qint64 anchor, qint64 caret) override;
    void replaceRange(qint64 start, qint64 end, const QByteArray &text) override;
    void beginUndoGroup() override;
    void endUndoGroup() override;

private:
    CodeEditor *m_editor;
};

} // namespace mf
