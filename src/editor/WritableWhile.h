#pragma once
#include <Qsci/qsciscintillabase.h>

namespace mf {

// Lets the editor's own work change a read-only document for as long as it
// lives (a slice of a load or of a replacement); the document is read-only
// again afterwards.
class WritableWhile
{
public:
    explicit WritableWhile(QsciScintillaBase &editor) : m_editor(editor)
    {
        m_readOnly = m_editor.SendScintilla(QsciScintillaBase::SCI_GETREADONLY) != 0;
        if (m_readOnly)
            m_editor.SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0);
    }
    ~WritableWhile()
    {
        if (m_readOnly)
            m_editor.SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1);
    }
    WritableWhile(const WritableWhile &) = delete;
    WritableWhile &operator=(const WritableWhile &) = delete;

private:
    QsciScintillaBase &m_editor;
    bool m_readOnly = false;
};

} // namespace mf
