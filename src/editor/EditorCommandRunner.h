#pragma once
#include "editor/EditorCommands.h"
#include "settings/EditorProperties.h"

#include <functional>

namespace mf {

class CodeEditor;

// Carries out the editor commands of the key bindings on the editor control:
// Scintilla's own operations where it has them, our own code where it has
// not (page top and bottom, page left and right, the selection modes, the
// case commands, block indent, bracket matching, the enhanced Home and End
// keys, half-page scrolling, smart tabs). Typed-text commands (ecChar,
// ecImeStr, ecString), ecContextHelp, ecAutoCompletion and user commands
// (1001 and up) do nothing.
class EditorCommandRunner
{
public:
    enum class SelectionMode { Normal, Column, Line };
    enum class CaseChange { Upper, Lower, Toggle, Title };

    explicit EditorCommandRunner(CodeEditor &editor) : m_editor(editor) {}

    void setOptions(EditorOptions options) { m_options = options; }
    EditorOptions options() const { return m_options; }
    // Whether the bookmark commands act (the bookmark option "EnableKeys").
    void setBookmarksEnabled(bool on) { m_bookmarksEnabled = on; }
    SelectionMode selectionMode() const { return m_selectionMode; }

    // Runs an editor command by its stored number.
    void run(int number);
    void run(EditorCommand command);

private:
    long send(unsigned int message, unsigned long w = 0, long l = 0) const;
    long caret() const;
    int caretLineIndex() const;
    // The caret moves by Scintilla's `plain` operation; with `select`, the
    // selection is extended in the present selection mode (`extend` is
    // Scintilla's stream-selecting form, 0 when it has none).
    void move(unsigned int plain, unsigned int extend, bool select);
    // The caret to `pos`, selecting from the anchor with `select`.
    void moveTo(long pos, bool select);
    // Runs `step` as a plain caret move, then selects from the old anchor in
    // the present selection mode.
    void selectWith(bool select, const std::function<void()> &step);
    void lineStart();
    void lineEnd();
    void page(bool down, bool select);
    void pageSideways(bool right, bool select);
    void pageEdge(bool bottom, bool select);
    void gotoMouse(bool select);
    void insertLine();
    // "Trim trailing spaces": the blanks before the caret go before a line break.
    void trimBeforeCaret();
    void blockIndent(bool indent);
    void tab();
    void shiftTab();
    void matchBracket();
    void commentBlock();
    void changeCase(CaseChange change, bool block);
    void bookmark(int index, bool set);

    CodeEditor &m_editor;
    EditorOptions m_options = EditorProperties::defaultOptions();
    bool m_bookmarksEnabled = true;
    SelectionMode m_selectionMode = SelectionMode::Normal;
};

} // namespace mf
