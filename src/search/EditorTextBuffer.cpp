/*
 * Answers buffer calls by sending Scintilla messages to the editor widget and keeps no copy of the
 * text, so results reflect the document at the moment of the call. Positions are byte offsets, not
 * character counts. Edits made between beginUndoGroup and endUndoGroup are undone as one step, so
 * the two calls must be paired.
 */
#include "search/EditorTextBuffer.h"

#include "editor/CodeEditor.h"

namespace mf {

bool EditorTextBuffer::isUtf8() const
{
    return m_editor->isUtf8();
}

qint64 EditorTextBuffer::length() const
{
    return m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

QByteArrayView EditorTextBuffer::bytes(qint64 start, qint64 end) const
{
    // An empty or reversed range gives an empty view here, so the control is never asked for a
    // negative length.
    if (end <= start)
        return {};
    // The pointer leads into the control's own storage, which closes its gap first if the gap lies
    // inside the range. A later edit can move or free those bytes, so the view must be used or
    // copied before replaceRange.
    const auto pointer = m_editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER,
                                                 static_cast<unsigned long>(start), static_cast<long>(end - start));
    return QByteArrayView(reinterpret_cast<const char *>(pointer), end - start);
}

int EditorTextBuffer::lineCount() const
{
    return int(m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
}

int EditorTextBuffer::lineFromPosition(qint64 pos) const
{
    return int(m_editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
}

qint64 EditorTextBuffer::lineStart(int line) const
{
    if (line >= lineCount())
        return length();
    return m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

qint64 EditorTextBuffer::lineEnd(int line) const
{
    if (line >= lineCount())
        return length();
    return m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}

qint64 EditorTextBuffer::selectionStart() const
{
    return m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
}

qint64 EditorTextBuffer::selectionEnd() const
{
    return m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
}

qint64 EditorTextBuffer::caret() const
{
    return m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
}

void EditorTextBuffer::setSelection(qint64 anchor, qint64 caret)
{
    // The caret's line may be folded away, so it is made visible before SCI_SETSEL selects and
    // scrolls to the caret.
    const int line = lineFromPosition(caret);
    m_editor->SendScintilla(QsciScintillaBase::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line));
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(caret));
}

void EditorTextBuffer::replaceRange(qint64 start, qint64 end, const QByteArray &text)
{
    // The control's change notifications copy and convert the changed text,
    // which costs more than the change itself on large spans: switch them off
    // and tell the listeners once.
    const long mask = m_editor->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
    // Taken before the edit, as it is the only way to tell afterwards whether the number of lines
    // changed.
    const int linesBefore = lineCount();
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0ul);
    // Replacing through the target leaves the selection out of it, and passing the length
    // explicitly lets the new text contain zero bytes.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start),
                            static_cast<long>(end));
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(text.size()),
                            text.constData());
    // The old mask comes back before the signals go out, so an edit made by a listener is notified
    // in the usual way.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    emit m_editor->textChanged();
    // Replacing two lines by two others changes the text but not the count, so only textChanged is
    // sent then.
    if (lineCount() != linesBefore)
        emit m_editor->linesChanged();
}

void EditorTextBuffer::beginUndoGroup()
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
}

void EditorTextBuffer::endUndoGroup()
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
}

} // namespace mf
