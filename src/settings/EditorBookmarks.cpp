/*
 * Keeps ten numbered bookmarks as Scintilla markers, so the editor itself stores their lines and
 * moves them along with the text. configure() turns the key bindings into a lookup from shortcut
 * to command, and the event filter uses it to toggle a bookmark or jump to one.
 */
#include "settings/EditorBookmarks.h"

#include "editor/CodeEditor.h"
#include "settings/EditorCommands.h"
#include "settings/ShortcutCode.h"

#include <QKeyEvent>

namespace mf {

namespace {

// Bookmark n has the command number of bookmark 0 plus n, in both ranges.
constexpr int GotoFirst = EditorCommand::ecGotoMarker0;
constexpr int SetFirst = EditorCommand::ecSetMarker0;

} // namespace

EditorBookmarks::EditorBookmarks(CodeEditor *editor) : QObject(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("EditorBookmarks"));
    m_editor->setMarginType(Margin, QsciScintilla::SymbolMargin);
    // With ten bookmarks the mask is 1023, bits 0 to 9, so the margin shows these markers and no
    // others.
    m_editor->setMarginMarkerMask(Margin, (1 << Count) - 1);
    for (int n = 0; n < Count; ++n) {
        m_editor->SendScintilla(QsciScintillaBase::SCI_MARKERDEFINE, n, QsciScintillaBase::SC_MARK_CHARACTER + '0' + n);
        m_editor->setMarkerForegroundColor(Qt::white, n);
        m_editor->setMarkerBackgroundColor(QColor(0, 0, 128), n);
    }
    m_editor->installEventFilter(this);
}

EditorBookmarks &EditorBookmarks::of(CodeEditor &editor)
{
    // The constructor makes the editor the parent, so later calls find the same object here and
    // the editor deletes it.
    if (auto *existing = editor.findChild<EditorBookmarks *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new EditorBookmarks(&editor);
}

void EditorBookmarks::configure(const BookmarkOptions &options, const QList<KeyStroke> &keystrokes)
{
    m_keysEnabled = options.enableKeys;
    m_editor->setMarginWidth(Margin, options.glyphsVisible ? GlyphWidth : 0);
    // Bindings from an earlier call must not survive. If two commands share a shortcut, the later
    // one wins.
    m_commandOfKey.clear();
    for (const KeyStroke &k : keystrokes) {
        const bool bookmark = (k.command >= GotoFirst && k.command < GotoFirst + Count)
                              || (k.command >= SetFirst && k.command < SetFirst + Count);
        // Two-key sequences are not bookmark keys.
        if (bookmark && k.shortCut != 0 && k.shortCut2 == 0)
            m_commandOfKey.insert(k.shortCut, k.command);
    }
}

int EditorBookmarks::line(int n) const
{
    return int(m_editor->SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0L, long(1) << n));
}

void EditorBookmarks::toggle(int n)
{
    const int caretLine = int(m_editor->SendScintilla(
        QsciScintillaBase::SCI_LINEFROMPOSITION, m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    // Must be read before the marker is deleted, or a bookmark on the caret line could never be
    // switched off.
    const bool here = line(n) == caretLine;
    m_editor->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, n);
    if (!here)
        m_editor->SendScintilla(QsciScintillaBase::SCI_MARKERADD, caretLine, n);
}

bool EditorBookmarks::jump(int n)
{
    const int at = line(n);
    if (at < 0)
        return false;
    m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOLINE, at);
    return true;
}

bool EditorBookmarks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor || !m_keysEnabled || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int command = m_commandOfKey.value(ShortcutCode::fromQt(key->keyCombination()), 0);
    if (command == 0)
        return false;
    // The order of the tests relies on the set numbers lying above the jump numbers.
    if (command >= SetFirst)
        toggle(command - SetFirst);
    else
        jump(command - GotoFirst);
    emit m_editor->userActed();
    // The key is consumed even when the jump finds no bookmark.
    return true;
}

} // namespace mf
