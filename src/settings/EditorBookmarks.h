#pragma once
#include "settings/EditorProperties.h"

#include <QHash>
#include <QObject>

namespace mf {

class CodeEditor;

// Bookmarks 0 to 9 of the editor: each is a marker on one line, drawn as its
// digit in the bookmark margin. The keys of the "set" and "jump" commands
// come from the key bindings (Ctrl+Shift+digit and Ctrl+digit by default) and
// work while the bookmark options enable them. Keys that belong to the window
// never reach the editor, so they stay the window's.
class EditorBookmarks : public QObject
{
    Q_OBJECT
public:
    static constexpr int Count = 10;
    static constexpr int Margin = 1;
    static constexpr int GlyphWidth = 16;

    // The editor's bookmarks, made on first use.
    static EditorBookmarks &of(CodeEditor &editor);

    void configure(const BookmarkOptions &options, const QList<KeyStroke> &keystrokes);

    // Bookmark n on the caret line: set there (leaving any other line), or
    // removed when it is already there.
    void toggle(int n);
    // Caret to the line of bookmark n; false when it is not set.
    bool jump(int n);
    // The line of bookmark n counted from 0, -1 when it is not set.
    int line(int n) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EditorBookmarks(CodeEditor *editor);

    CodeEditor *m_editor;
    bool m_keysEnabled = true;
    QHash<int, int> m_commandOfKey; // stored shortcut code -> editor command
};

} // namespace mf
