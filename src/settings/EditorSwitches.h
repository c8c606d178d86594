#pragma once
#include "settings/EditorProperties.h"

#include <QObject>

class QWidget;

namespace mf {

class CodeEditor;

// The behaviour switches that are not about keys: each is put on the editor
// through Scintilla's own setting where it has one, and through the mouse,
// drop and scroll-bar events here where it has not ("Drag and drop editing",
// "Drag and drop files", "Right mouse moves cursor", "No selection", the
// scroll hint). The key-bound switches live in EditorCommandRunner, "No caret"
// in CaretPainter.
class EditorSwitches : public QObject
{
    Q_OBJECT
public:
    // The editor's switches, made on first use.
    static EditorSwitches &of(CodeEditor &editor);

    void apply(EditorOptions options);
    EditorOptions options() const { return m_options; }

    // The text the scroll hint shows for the first visible line (from 1).
    static QString scrollHintText(int topLine);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EditorSwitches(CodeEditor *editor);
    bool has(EditorOption option) const { return m_options.has(option); }
    void showScrollHint();

    CodeEditor *m_editor;
    // Kept apart from the editor: events reach the filter while the editor is torn down.
    QWidget *m_viewport;
    EditorOptions m_options = EditorProperties::defaultOptions();
};

} // namespace mf
