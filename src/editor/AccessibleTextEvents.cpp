/*
 * Turns Scintilla's notices into Qt accessibility events. A change is recorded just before it
 * happens, while its offset and any doomed text can still be read, and waits in m_changes until
 * one queued call sends the batch in order. Inserted text that did not come with the notice is
 * filled in later from the document. Caret and selection events do not go through the queue.
 */
#include "editor/AccessibleTextEvents.h"

#include "editor/CodeEditor.h"

#include <QAccessible>

namespace mf {

namespace {
using Sci = QsciScintillaBase;
} // namespace

AccessibleTextEvents::AccessibleTextEvents(CodeEditor &editor, Listening listening, Sink sink)
    : m_editor(editor),
      m_listening(listening ? std::move(listening) : Listening(&QAccessible::isActive)),
      m_sink(sink ? std::move(sink) : Sink(&QAccessible::updateAccessibility)),
      m_offsets(editor)
{
    connect(&m_editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length) {
                if ((type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)) && m_listening())
                    changeComing(position, type, text, length);
            });
    connect(&m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if ((updated & Sci::SC_UPDATE_SELECTION) && m_listening())
            caretMoved();
    });
}

void AccessibleTextEvents::changeComing(long position, int type, const char *text, long length)
{
    if (length <= 0)
        return;
    // The change before this one is made by now.
    readInsertedText();
    Change change;
    change.inserted = type & Sci::SC_MOD_BEFOREINSERT;
    // Worked out against the text as it stands before the change, which is where the insertion or
    // removal begins.
    change.offset = m_offsets.offsetOf(position);
    if (change.inserted && text) {
        change.text = m_editor.isUtf8() ? QString::fromUtf8(text, length) : QString::fromLatin1(text, length);
    } else if (change.inserted) {
        // QScintilla does not pass on the text: it is read once it is in.
        change.position = position;
        // A length other than 0 marks an entry whose text is still owed; readInsertedText() sets
        // it back to 0.
        change.length = length;
    } else {
        change.text = m_offsets.text(position, position + length); // still there
    }
    // Only the first change of a batch queues the call; tellChanges() empties the list, so the
    // next change queues another.
    if (m_changes.isEmpty())
        QMetaObject::invokeMethod(this, &AccessibleTextEvents::tellChanges, Qt::QueuedConnection);
    m_changes.append(std::move(change));
}

void AccessibleTextEvents::readInsertedText()
{
    // Only the last entry can still owe its text, because changeComing() settles the previous one
    // before it appends.
    if (m_changes.isEmpty() || m_changes.constLast().length == 0)
        return;
    Change &last = m_changes.last();
    // Two bytes put in at position 5 are now the range 5 to 7; a further change could shift them.
    last.text = m_offsets.text(last.position, last.position + last.length);
    last.length = 0;
}

void AccessibleTextEvents::tellChanges()
{
    readInsertedText();
    // The list is emptied first, so a change set off by a sink starts a new batch and leaves this
    // loop's list alone.
    const QList<Change> changes = std::exchange(m_changes, {});
    for (const Change &change : changes) {
        if (change.inserted) {
            QAccessibleTextInsertEvent event(&m_editor, change.offset, change.text);
            m_sink(&event);
        } else {
            QAccessibleTextRemoveEvent event(&m_editor, change.offset, change.text);
            m_sink(&event);
        }
    }
}

void AccessibleTextEvents::caretMoved()
{
    const int caret = m_offsets.offsetOf(m_editor.SendScintilla(Sci::SCI_GETCURRENTPOS));
    QAccessibleTextCursorEvent cursor(&m_editor, caret);
    m_sink(&cursor);
    if (!m_editor.SendScintilla(Sci::SCI_GETSELECTIONEMPTY)) {
        QAccessibleTextSelectionEvent selection(&m_editor,
                                                m_offsets.offsetOf(m_editor.SendScintilla(Sci::SCI_GETSELECTIONSTART)),
                                                m_offsets.offsetOf(m_editor.SendScintilla(Sci::SCI_GETSELECTIONEND)));
        m_sink(&selection);
    }
}

} // namespace mf
