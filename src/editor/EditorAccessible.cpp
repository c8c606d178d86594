/*
 * Answers accessibility queries by translating between the character offsets that Qt speaks and
 * the byte positions that Scintilla uses. Offsets pass through m_offsets on the way in and out,
 * and send() carries the messages to the editor. The calls for the text at, before and after an
 * offset share unitAt, which finds the unit's borders, and answer, which fills in the results. The
 * three editing calls all end in replaceText, which refuses when the editor is read-only or its
 * input is locked.
 */
#include "editor/EditorAccessible.h"

#include "editor/CodeEditor.h"

#include <QTextBoundaryFinder>

namespace mf {

namespace {
using Sci = QsciScintillaBase;
} // namespace

EditorAccessible::EditorAccessible(CodeEditor *editor)
    : QAccessibleWidget(editor, QAccessible::EditableText), m_offsets(*editor)
{
}

// The cast holds because the constructor accepts nothing but a CodeEditor.
CodeEditor *EditorAccessible::editor() const
{
    return static_cast<CodeEditor *>(widget());
}

// Qt reaches the text interfaces through this call alone. Each cast picks the matching base of the
// object, whose address can differ from that of the object, before it turns into a plain pointer.
void *EditorAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

long EditorAccessible::send(unsigned int message, unsigned long w, long l) const
{
    return editor()->SendScintilla(message, w, l);
}

// Index 0 is the only selection reported; for another index, or with nothing selected, both
// offsets are 0. The start is the lower end, on whichever side the caret stands.
void EditorAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = m_offsets.offsetOf(send(Sci::SCI_GETSELECTIONSTART));
    *endOffset = m_offsets.offsetOf(send(Sci::SCI_GETSELECTIONEND));
}

int EditorAccessible::selectionCount() const
{
    return send(Sci::SCI_GETSELECTIONEMPTY) ? 0 : 1;
}

// There is room for one selection, so adding one replaces the current one.
void EditorAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

// Collapses the selection at the caret, which therefore does not move.
void EditorAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        send(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(send(Sci::SCI_GETCURRENTPOS)));
}

void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0 || editor()->isInputLocked())
        return;
    // Scintilla takes the caret first and the anchor second, so offsets 2 and 5 leave the caret at
    // 5.
    send(Sci::SCI_SETSELECTION, static_cast<unsigned long>(m_offsets.positionOf(endOffset)),
         m_offsets.positionOf(startOffset));
}

int EditorAccessible::cursorPosition() const
{
    return m_offsets.offsetOf(send(Sci::SCI_GETCURRENTPOS));
}

void EditorAccessible::setCursorPosition(int position)
{
    if (!editor()->isInputLocked())
        send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(m_offsets.positionOf(position)));
}

QString EditorAccessible::text(int startOffset, int endOffset) const
{
    return m_offsets.text(m_offsets.positionOf(startOffset), m_offsets.positionOf(endOffset));
}

// The result is half open: the second offset is the first one after the unit. An offset outside
// the text is brought to its nearest end, so callers may pass one past the last character.
std::pair<int, int> EditorAccessible::unitAt(int offset, QAccessible::TextBoundaryType boundary) const
{
    const int count = m_offsets.count();
    offset = qBound(0, offset, count);
    const long position = m_offsets.positionOf(offset);
    const long length = send(Sci::SCI_GETLENGTH);
    const long line = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long lineStart = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The next line's start is this line's end with its break included; on the last line it is the
    // end of the text.
    const long lineEnd = qMin(length, send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1)));
    switch (boundary) {
    case QAccessible::CharBoundary: {
        // Stepping by character rather than by byte keeps a multi-byte UTF-8 character whole.
        const long next = qMin(length, send(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(position)));
        return {offset, m_offsets.offsetOf(next)};
    }
    case QAccessible::WordBoundary: {
        // Words as Qt finds them in the line's text (Unicode's rules).
        const QString text = m_offsets.text(lineStart, lineEnd);
        const int base = m_offsets.offsetOf(lineStart);
        const int local = offset - base;
        // There is no word at the very end of the text, so an empty unit is returned there.
        if (local >= text.size())
            return {offset, offset};
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
        finder.setPosition(local);
        // The finder counts from the line's start. In "one two" with base 10, offset 15 is local
        // 5: the boundary before it is 4 and the next is 7, which gives 14 to 17. An offset
        // already on a boundary begins its own unit.
        const int start = finder.isAtBoundary() ? local : int(finder.toPreviousBoundary());
        finder.setPosition(start);
        const qsizetype end = finder.toNextBoundary();
        // The finder returns -1 when no boundary follows; the unit then runs to the end of the
        // line's text.
        return {base + start, base + int(end < 0 ? text.size() : end)};
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
        // The line with its line break, as screen readers read a line.
        return {m_offsets.offsetOf(lineStart), m_offsets.offsetOf(lineEnd)};
    case QAccessible::NoBoundary:
        break;
    }
    return {0, count};
}

// An empty unit counts as blank too.
bool EditorAccessible::isBlankUnit(std::pair<int, int> unit) const
{
    return text(unit.first, unit.second).trimmed().isEmpty();
}

QString EditorAccessible::answer(std::pair<int, int> unit, int *startOffset, int *endOffset) const
{
    *startOffset = unit.first;
    *endOffset = unit.second;
    return text(unit.first, unit.second);
}

QString EditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                       int *endOffset) const
{
    return answer(unitAt(offset, boundaryType), startOffset, endOffset);
}

QString EditorAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                           int *endOffset) const
{
    const auto here = unitAt(offset, boundaryType);
    // At the start of the text nothing comes before, and the answer is an empty text at 0.
    if (here.first <= 0)
        return answer({0, 0}, startOffset, endOffset);
    // In "one two" with offset 5 the word is 4 to 7 and the unit before it is the blank 3 to 4, so
    // a second step reaches "one" at 0 to 3. Just one blank unit is stepped over.
    auto before = unitAt(here.first - 1, boundaryType);
    // The word before: over the blanks between.
    if (boundaryType == QAccessible::WordBoundary && before.first > 0 && isBlankUnit(before))
        before = unitAt(before.first - 1, boundaryType);
    return answer(before, startOffset, endOffset);
}

QString EditorAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                          int *endOffset) const
{
    const int count = m_offsets.count();
    const auto here = unitAt(offset, boundaryType);
    // When the unit reaches the end of the text, an empty answer at that end tells the reader to
    // stop.
    if (here.second >= count)
        return answer({count, count}, startOffset, endOffset);
    // Units are half open, so the end of this one is the first offset of the next.
    auto after = unitAt(here.second, boundaryType);
    if (boundaryType == QAccessible::WordBoundary && after.second < count && isBlankUnit(after))
        after = unitAt(after.second, boundaryType);
    return answer(after, startOffset, endOffset);
}

int EditorAccessible::characterCount() const
{
    return m_offsets.count();
}

QRect EditorAccessible::characterRect(int offset) const
{
    const long position = m_offsets.positionOf(offset);
    const int x = int(send(Sci::SCI_POINTXFROMPOSITION, 0, position));
    const int y = int(send(Sci::SCI_POINTYFROMPOSITION, 0, position));
    const long next = send(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
    // The width is the distance to the next character. After a line's last character the next one
    // lies further left, and the difference would be negative, so at least one pixel is reported.
    const int width = qMax(1, int(send(Sci::SCI_POINTXFROMPOSITION, 0, next)) - x);
    const long line = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const int height = int(send(Sci::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    const QPoint topLeft = editor()->viewport()->mapToGlobal(QPoint(x, y));
    return QRect(topLeft, QSize(width, height));
}

int EditorAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint at = editor()->viewport()->mapFromGlobal(point);
    const long position = send(Sci::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(at.x()), at.y());
    // Scintilla returns -1 when the point is not close to a character; it is passed on as it is,
    // since it is no position to convert.
    return position < 0 ? -1 : m_offsets.offsetOf(position);
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The second position takes precedence when the range does not fit the view, so the start is
    // the end kept visible.
    send(Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(m_offsets.positionOf(endIndex)),
         m_offsets.positionOf(startIndex));
}

QString EditorAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // No attributes: the whole line shares the same (none).
    int start = 0;
    int end = 0;
    // Only the two offsets are wanted; the returned text is dropped.
    textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
    *startOffset = start;
    *endOffset = end;
    return QString();
}

bool EditorAccessible::editable() const
{
    return !editor()->isReadOnly() && !editor()->isInputLocked();
}

void EditorAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void EditorAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void EditorAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (!editable())
        return;
    // The offsets may come in either order. Both become positions before the edit, as they refer
    // to the text as it is now.
    const long from = m_offsets.positionOf(qMin(startOffset, endOffset));
    const long to = m_offsets.positionOf(qMax(startOffset, endOffset));
    // The bytes must be in the document's own encoding; characters that Latin-1 lacks cannot be
    // carried over.
    const QByteArray bytes = editor()->isUtf8() ? text.toUtf8() : text.toLatin1();
    send(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    // The length is passed explicitly, so an empty text deletes the range. Replacing the target
    // works without selecting it first.
    editor()->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

} // namespace mf
