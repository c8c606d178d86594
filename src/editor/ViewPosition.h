#pragma once
#include <Qsci/qsciscintillabase.h>

namespace mf {

// Where the editor's caret, selection and view are: noted before its text is
// taken away for a while, and put back with the text.
struct ViewPosition
{
    qint64 caret = 0;
    qint64 anchor = 0;
    qint64 firstLine = 0;
    qint64 xOffset = 0;

    static ViewPosition of(const QsciScintillaBase &editor)
    {
        using B = QsciScintillaBase;
        return {editor.SendScintilla(B::SCI_GETCURRENTPOS), editor.SendScintilla(B::SCI_GETANCHOR),
                editor.SendScintilla(B::SCI_GETFIRSTVISIBLELINE), editor.SendScintilla(B::SCI_GETXOFFSET)};
    }
    void restore(QsciScintillaBase &editor) const
    {
        using B = QsciScintillaBase;
        editor.SendScintilla(B::SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(caret));
        editor.SendScintilla(B::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstLine));
        editor.SendScintilla(B::SCI_SETXOFFSET, static_cast<unsigned long>(xOffset));
    }
};

} // namespace mf
