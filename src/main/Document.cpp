/*
 * Stores only the path and asks the editor for everything else, so flags and text have a single
 * owner.
 */
#include "main/Document.h"

#include "editor/CodeEditor.h"

namespace mf {

Document::Document(CodeEditor &editor, QObject *parent) : QObject(parent), m_editor(editor) {}

void Document::setPath(const QString &path)
{
    // Setting the same path again sends no signal.
    if (path == m_path)
        return;
    // Stored first, so that receivers calling path() get the new value.
    m_path = path;
    emit pathChanged(m_path);
}

bool Document::isModified() const
{
    return m_editor.isDocumentModified();
}

void Document::setModified(bool modified)
{
    m_editor.setDocumentModified(modified);
}

bool Document::isUtf8() const
{
    return m_editor.isUtf8();
}

LineBreak Document::lineBreak() const
{
    return m_editor.lineBreak();
}

QByteArrayView Document::bytes() const
{
    return {m_editor.characterPointer(), m_editor.textLength()};
}

} // namespace mf
