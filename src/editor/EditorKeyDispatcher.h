#pragma once
#include "editor/EditorCommandRunner.h"
#include "editor/KeySequenceMatcher.h"

class QKeyEvent;

namespace mf {

class CodeEditor;

// The editor's key bindings: a key press goes through them (one key, or two
// in sequence) to the command runner; a key with no binding is left to type
// its text. QScintilla's own key map is emptied, so a binding moved to another
// key no longer acts on the old one. Until configured, the standard bindings
// and options are in force. The editor asks this for every key it takes (see
// CodeEditor::keyPressEvent); the window's command keys never get here,
// except as the second key of a sequence whose first key was pressed in the
// editor.
class EditorKeyDispatcher
{
public:
    explicit EditorKeyDispatcher(CodeEditor &editor);

    void configure(const QList<KeyStroke> &keystrokes, EditorOptions options, bool bookmarkKeys);

    // Whether the first key of a sequence is held.
    bool isWaiting() const { return m_matcher.isWaiting(); }
    // Whether `key` completes the sequence held: then it is the editor's even
    // when it is a window's shortcut.
    bool claimsShortcut(const QKeyEvent &key) const;
    // Runs the key's binding. True: the key was taken (a command ran, the
    // first key of a sequence is held, or a Ctrl or Alt key without a binding
    // was dropped); false: the key types its text, or moves the focus.
    bool keyPress(QKeyEvent *key);
    // Forgets a held first key (the editor lost the focus or was locked).
    void reset() { m_matcher.reset(); }

    EditorCommandRunner &runner() { return m_runner; }

private:
    CodeEditor &m_editor;
    KeySequenceMatcher m_matcher;
    EditorCommandRunner m_runner;
};

} // namespace mf
