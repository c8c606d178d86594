#pragma once
#include "editor/LineBreak.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>

namespace mf {

class CodeEditor;

// The document the window edits: its file, how its bytes are read (UTF-8 or
// one byte per character), its line-break style, whether it has changes not
// saved yet, and its bytes as the editor holds them. The editor control keeps
// the text; the controllers share this object instead of reaching into the
// window for the file name and the editor's flags.
class Document : public QObject
{
    Q_OBJECT
public:
    explicit Document(CodeEditor &editor, QObject *parent = nullptr);

    // The document's file; empty for a document that was never saved.
    const QString &path() const { return m_path; }
    void setPath(const QString &path);
    bool hasFile() const { return !m_path.isEmpty(); }

    bool isModified() const;
    void setModified(bool modified);
    // What Run tidy and Check read: the text on screen when it has unsaved
    // changes or was never saved, else the file.
    bool textDiffersFromFile() const { return !hasFile() || isModified(); }

    bool isUtf8() const;
    LineBreak lineBreak() const;
    // The bytes as the editor holds them (no copy; valid until the next
    // change). Save writes them with lineBreak()'s line breaks.
    QByteArrayView bytes() const;

signals:
    void pathChanged(const QString &path);

private:
    CodeEditor &m_editor;
    QString m_path;
};

} // namespace mf
