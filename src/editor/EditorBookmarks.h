#pragma once
#include "settings/EditorProperties.h"

namespace mf {

class CodeEditor;

// Bookmarks 0 to 9 of the editor: each is a marker on one line, drawn as its
// digit in the bookmark margin. Their "set" and "jump" commands come through
// the key bindings (EditorKeyDispatcher; Ctrl+Shift+digit and Ctrl+digit by
// default) while the bookmark options enable the keys.
class EditorBookmarks
{
public:
    static constexpr int Count = 10;
    static constexpr int Margin = 1;
    static constexpr int GlyphWidth = 16;

    explicit EditorBookmarks(CodeEditor &editor);

    // Shows or hides the glyph margin.
    void configure(const BookmarkOptions &options);

    // Bookmark n on the caret line: set there (leaving any other line), or
    // removed when it is already there.
    void toggle(int n);
    // Caret to the line of bookmark n; false when it is not set.
    bool jump(int n);
    // The line of bookmark n counted from 0, -1 when it is not set.
    int line(int n) const;

private:
    void defineGlyphs();

    CodeEditor &m_editor;
    bool m_glyphsDefined = false;
};

} // namespace mf
