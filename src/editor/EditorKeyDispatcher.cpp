#include "editor/EditorKeyDispatcher.h"

#include "editor/CodeEditor.h"
#include "editor/EditorCommands.h"
#include "settings/ShortcutCode.h"

#include <Qsci/qscicommandset.h>
#include <QKeyEvent>

namespace mf {

namespace {

using Sci = QsciScintillaBase;

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock
           || key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == 0 || key == Qt::Key_unknown;
}

} // namespace

EditorKeyDispatcher::EditorKeyDispatcher(CodeEditor &editor) : m_editor(editor), m_runner(editor)
{
    // Every key goes through the bindings: QScintilla's keys would act beside them.
    m_editor.standardCommands()->clearKeys();
    m_editor.standardCommands()->clearAlternateKeys();
    configure(EditorProperties::standardKeystrokes(), EditorProperties::defaultOptions(), true);
}

void EditorKeyDispatcher::configure(const QList<KeyStroke> &keystrokes, EditorOptions options, bool bookmarkKeys)
{
    m_matcher.setBindings(keystrokes);
    m_runner.setOptions(options);
    m_runner.setBookmarksEnabled(bookmarkKeys);
}

bool EditorKeyDispatcher::claimsShortcut(const QKeyEvent &key) const
{
    return m_matcher.completes(ShortcutCode::fromQt(key.keyCombination()));
}

bool EditorKeyDispatcher::keyPress(QKeyEvent *key)
{
    if (isModifierKey(key->key()))
        return false; // a modifier on its own neither acts nor ends a sequence
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!m_editor.wantTabs() && !mods && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        m_matcher.reset();
        return false; // moves the focus
    }
    const int code = ShortcutCode::fromQt(key->keyCombination());
    const KeySequenceMatcher::Result result = code ? m_matcher.press(code) : KeySequenceMatcher::Result{};
    switch (result.outcome) {
    case KeySequenceMatcher::Outcome::Waiting:
        return true;
    case KeySequenceMatcher::Outcome::Command: {
        const EditorOptions options = m_runner.options();
        // Without "Group undo" every change is its own undo step.
        if (!options.has(EditorOption::eoGroupUndo)) {
            m_editor.SendScintilla(Sci::SCI_BEGINUNDOACTION);
            m_editor.SendScintilla(Sci::SCI_ENDUNDOACTION);
        }
        m_runner.run(result.command);
        return true;
    }
    case KeySequenceMatcher::Outcome::NoBinding:
        break;
    }
    // A Ctrl or Alt key without a binding types nothing (AltGr is not Alt here).
    if (mods && !key->text().isEmpty())
        return true;
    // Typed text: without "Group undo" every character is its own undo step.
    if (!m_runner.options().has(EditorOption::eoGroupUndo) && !key->text().isEmpty()) {
        m_editor.SendScintilla(Sci::SCI_BEGINUNDOACTION);
        m_editor.SendScintilla(Sci::SCI_ENDUNDOACTION);
    }
    return false;
}

} // namespace mf
