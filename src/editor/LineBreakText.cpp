/*
 * Builds the text for a new line from the editor's line-break mode and, on request, the line's
 * leading spaces and tabs.
 */
#include "editor/LineBreakText.h"

#include "editor/AutoIndent.h"
#include "editor/CodeEditor.h"

namespace mf {

QByteArray lineBreakText(CodeEditor &editor, EditorOptions options)
{
    using Sci = QsciScintillaBase;
    const long mode = editor.SendScintilla(Sci::SCI_GETEOLMODE);
    // A mode other than CRLF or CR gives LF.
    QByteArray text = mode == Sci::SC_EOL_CRLF ? "\r\n" : mode == Sci::SC_EOL_CR ? "\r" : "\n";
    if (!options.has(EditorOption::eoAutoIndent))
        return text;
    // Only the blanks the line starts with are read, however long the line.
    const long start = editor.SendScintilla(Sci::SCI_GETSELECTIONSTART);
    QByteArray blanks;
    // With a selection starting at column 2 of a line indented by 4 spaces, just 2 blanks reach
    // autoIndentOf.
    for (long pos = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, start));
         pos < start; ++pos) {
        const char c = char(editor.SendScintilla(Sci::SCI_GETCHARAT, pos));
        if (c != ' ' && c != '\t')
            break;
        blanks += c;
    }
    return text + autoIndentOf(blanks, options.has(EditorOption::eoTabsToSpaces), editor.tabWidth());
}

} // namespace mf
