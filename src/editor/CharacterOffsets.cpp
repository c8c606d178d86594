/*
 * Converts between Scintilla's byte positions and Qt's character offsets. In a UTF-8 document both
 * directions find the line first, take its start from the line index and count code units only
 * within that line. Other documents use one byte per character, so the two numbers are equal and
 * no index is made.
 */
#include "editor/CharacterOffsets.h"

#include <Qsci/qsciscintilla.h>

namespace mf {

namespace {
using Sci = QsciScintillaBase;
constexpr int Utf16Index = Sci::SC_LINECHARACTERINDEX_UTF16;
} // namespace

bool CharacterOffsets::isUtf8() const
{
    return m_editor.SendScintilla(Sci::SCI_GETCODEPAGE) == Sci::SC_CP_UTF8;
}

// Scintilla counts allocations of an index by reference, so the bit is tested first and repeated
// calls do not pile up.
void CharacterOffsets::ensureIndex() const
{
    // Kept per document: a new document (a load) needs its own.
    if (!(m_editor.SendScintilla(Sci::SCI_GETLINECHARACTERINDEX) & Utf16Index))
        m_editor.SendScintilla(Sci::SCI_ALLOCATELINECHARACTERINDEX, Utf16Index);
}

int CharacterOffsets::offsetOf(long position) const
{
    const long length = m_editor.SendScintilla(Sci::SCI_GETLENGTH);
    position = qBound(0L, position, length);
    if (!isUtf8())
        return int(position);
    ensureIndex();
    const long line = m_editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long lineStart = m_editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineOffset = m_editor.SendScintilla(Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                                   long(Utf16Index));
    // If a line starts at byte 10 and offset 9, position 13 after "aé" (3 bytes, 2 units) gives 9
    // + 2 = 11.
    return int(lineOffset + m_editor.SendScintilla(Sci::SCI_COUNTCODEUNITS, static_cast<unsigned long>(lineStart),
                                                   position));
}

long CharacterOffsets::positionOf(int offset) const
{
    const long length = m_editor.SendScintilla(Sci::SCI_GETLENGTH);
    if (offset <= 0)
        return 0;
    if (!isUtf8())
        return qMin(long(offset), length);
    ensureIndex();
    const long line = m_editor.SendScintilla(Sci::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(offset),
                                             long(Utf16Index));
    const long lineStart = m_editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineOffset = m_editor.SendScintilla(Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                                   long(Utf16Index));
    // The same example backwards: offset 11 is 11 - 9 = 2 units past byte 10, which is position
    // 13.
    const long position = m_editor.SendScintilla(Sci::SCI_POSITIONRELATIVECODEUNITS,
                                                 static_cast<unsigned long>(lineStart), offset - lineOffset);
    // Past the end Scintilla answers 0.
    return position > 0 || offset == lineOffset ? position : length;
}

int CharacterOffsets::count() const
{
    return offsetOf(m_editor.SendScintilla(Sci::SCI_GETLENGTH));
}

QString CharacterOffsets::text(long from, long to) const
{
    const long length = m_editor.SendScintilla(Sci::SCI_GETLENGTH);
    from = qBound(0L, from, length);
    // Bounded below by the clamped start, so a reversed range comes out empty rather than with a
    // negative length.
    to = qBound(from, to, length);
    if (from == to)
        return QString();
    // Only the range: the whole text would move Scintilla's gap to the end.
    const auto *bytes = reinterpret_cast<const char *>(
        m_editor.SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    // Both conversions copy the bytes, which matters because Scintilla's pointer holds only until
    // the document changes.
    return isUtf8() ? QString::fromUtf8(bytes, to - from) : QString::fromLatin1(bytes, to - from);
}

} // namespace mf
