#pragma once
#include <QByteArray>
#include <QByteArrayView>

namespace mf {

// The text that a search runs over: bytes split into lines, a selection and a
// caret. Positions are byte offsets from the start of the text; lines are
// counted from 0. A line's end is the position of its line break (or of the
// end of the text for the last line).
class TextBuffer
{
public:
    virtual ~TextBuffer() = default;

    // True: the bytes are UTF-8. False: one character per byte (Latin-1).
    virtual bool isUtf8() const = 0;
    virtual qint64 length() const = 0;
    // The bytes [start, end) in one piece; valid until the next change.
    virtual QByteArrayView bytes(qint64 start, qint64 end) const = 0;

    virtual int lineCount() const = 0;
    virtual int lineFromPosition(qint64 pos) const = 0;
    virtual qint64 lineStart(int line) const = 0;
    virtual qint64 lineEnd(int line) const = 0;

    // The selection in text order, and the caret (one of its ends).
    virtual qint64 selectionStart() const = 0;
    virtual qint64 selectionEnd() const = 0;
    virtual qint64 caret() const = 0;
    // Selects from anchor to caret and brings the caret into view; anchor ==
    // caret places the caret with nothing selected.
    virtual void setSelection(qint64 anchor, qint64 caret) = 0;

    // Replaces the bytes [start, end) by text.
    virtual void replaceRange(qint64 start, qint64 end, const QByteArray &text) = 0;
    // Changes between these two calls are undone as one step.
    virtual void beginUndoGroup() = 0;
    virtual void endUndoGroup() = 0;
};

} // namespace mf
