#pragma once
#include "editor/CharacterOffsets.h"

#include <QAccessibleWidget>

namespace mf {

class CodeEditor;

// What a screen reader sees of the editor: an editable text whose caret,
// selection, characters, words and lines it can read and whose text it can
// change. Every answer comes from the lines concerned (see CharacterOffsets),
// so it costs the same on a page of any size. Changes and caret moves are
// announced by AccessibleTextEvents.
class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface
{
public:
    explicit EditorAccessible(CodeEditor *editor);

    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    CodeEditor *editor() const;
    long send(unsigned int message, unsigned long w = 0, long l = 0) const;
    // The offsets of the unit of `boundary` (a character, word, line...) that holds `offset`.
    std::pair<int, int> unitAt(int offset, QAccessible::TextBoundaryType boundary) const;
    bool isBlankUnit(std::pair<int, int> unit) const;
    QString answer(std::pair<int, int> unit, int *startOffset, int *endOffset) const;
    bool editable() const;

    CharacterOffsets m_offsets;
};

} // namespace mf
