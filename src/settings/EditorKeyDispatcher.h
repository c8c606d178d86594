#pragma once
#include "settings/EditorCommandRunner.h"
#include "settings/KeySequenceMatcher.h"

#include <QObject>

class QKeyEvent;

namespace mf {

class CodeEditor;

// The editor's keys: every key press goes through the key bindings (one key,
// or two in sequence) to the command runner; a key with no binding types its
// text as usual. QScintilla's own key map is emptied, so a binding moved to
// another key no longer acts on the old one. The window's command keys never
// reach the editor (CodeEditor::setReservedKeys), except as the second key
// of a sequence whose first key was pressed in the editor. Without WantTabs,
// Tab and Shift+Tab are left to move the focus.
class EditorKeyDispatcher : public QObject
{
    Q_OBJECT
public:
    // The editor's dispatcher, made on first use.
    static EditorKeyDispatcher &of(CodeEditor &editor);

    void configure(const QList<KeyStroke> &keystrokes, EditorOptions options, bool bookmarkKeys);

    // Whether the first key of a sequence is held.
    bool isWaiting() const { return m_matcher.isWaiting(); }
    EditorCommandRunner &runner() { return m_runner; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EditorKeyDispatcher(CodeEditor *editor);
    bool keyPress(QKeyEvent *key);

    CodeEditor *m_editor;
    KeySequenceMatcher m_matcher;
    EditorCommandRunner m_runner;
};

} // namespace mf
