#pragma once
#include <QString>

class QsciScintilla;

namespace mf {

// Character offsets in an editor's text as Qt counts them (UTF-16 code units
// in a UTF-8 document, bytes in a one-byte-per-character one), and back to
// Scintilla's byte positions. A UTF-8 document's offsets go through
// Scintilla's per-line character index, which it keeps up to date as the
// text changes: a conversion costs the length of one line, never a count
// from the start of the document. The index is made for a document the first
// time one is asked for (a screen reader is listening), not before.
class CharacterOffsets
{
public:
    explicit CharacterOffsets(QsciScintilla &editor) : m_editor(editor) {}

    int offsetOf(long position) const;
    // The position of an offset, clamped to the text.
    long positionOf(int offset) const;
    // The number of characters in the text.
    int count() const;
    // The text between two byte positions.
    QString text(long from, long to) const;

private:
    bool isUtf8() const;
    void ensureIndex() const;

    QsciScintilla &m_editor;
};

} // namespace mf
