/*
 * Carries out editor commands as Scintilla messages. A command number is looked up and passed to
 * one switch, which either sends a message directly or calls a helper. Caret moves go through
 * selectWith(), which runs the plain move and then, for the selecting variant of a command,
 * rebuilds the selection in the current selection mode. Edits replace either the selection or a
 * target range; after a target edit the caret or selection is set again explicitly. The selection
 * mode is the state that carries over from one command to the next.
 */
#include "editor/EditorCommandRunner.h"

#include "editor/CaretPainter.h"
#include "editor/CodeEditor.h"
#include "editor/LineBreakText.h"
#include "editor/SchemeLexer.h"
#include "editor/EditorBookmarks.h"
#include "editor/EditorCommands.h"

#include <QCursor>
#include <functional>

namespace mf {

namespace {

using Sci = QsciScintillaBase;
using enum EditorCommand;
using CaseChange = EditorCommandRunner::CaseChange;

// One character changed in case; a change that would not fit the document's
// encoding (one byte per character) or would change the length keeps it.
QString changedCase(const QString &text, CaseChange change, bool latin1)
{
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        QString to;
        switch (change) {
        case CaseChange::Upper: to = QString(c).toUpper(); break;
        case CaseChange::Lower: to = QString(c).toLower(); break;
        case CaseChange::Toggle:
            to = c.isUpper() ? QString(c).toLower() : c.isLower() ? QString(c).toUpper() : QString(c);
            break;
        case CaseChange::Title: // each word's first letter upper, the rest lower
            to = wordStart ? QString(c).toUpper() : QString(c).toLower();
            break;
        }
        // The apostrophe does not end a word, so title case turns "don't" into "Don't" and not
        // "Don'T".
        wordStart = !c.isLetterOrNumber() && c != QLatin1Char('\'');
        // Applies to one-byte documents only: "ß" would become the two letters "SS" and "ÿ" would
        // become U+0178, so both stay as they are. In a UTF-8 document such results are accepted,
        // and the text may grow.
        if (latin1 && (to.size() != 1 || to.at(0).unicode() > 0xFF))
            to = QString(c);
        out += to;
    }
    return out;
}

} // namespace

long EditorCommandRunner::send(unsigned int message, unsigned long w, long l) const
{
    return m_editor.SendScintilla(message, w, l);
}

long EditorCommandRunner::caret() const
{
    return send(Sci::SCI_GETCURRENTPOS);
}

int EditorCommandRunner::caretLineIndex() const
{
    return int(send(Sci::SCI_LINEFROMPOSITION, caret()));
}

// The step must be a plain move that does not extend a selection itself. When selecting, the
// anchor is saved, the step runs from a bare caret, and the selection is then laid from the old
// anchor to wherever the caret ended. With anchor 10 and caret 14, one step right gives 10 to 15
// in Normal mode.
void EditorCommandRunner::selectWith(bool select, const std::function<void()> &step)
{
    if (!select) {
        step();
        return;
    }
    // A rectangular selection has an anchor and caret of its own, and these have to be read before
    // the selection is emptied below.
    const bool rectangular = send(Sci::SCI_SELECTIONISRECTANGLE) != 0;
    const long anchor = rectangular ? send(Sci::SCI_GETRECTANGULARSELECTIONANCHOR) : send(Sci::SCI_GETANCHOR);
    const long from = rectangular ? send(Sci::SCI_GETRECTANGULARSELECTIONCARET) : caret();
    // A plain move with a selection would start from the selection's edge.
    send(Sci::SCI_SETEMPTYSELECTION, from);
    step();
    const long to = caret();
    switch (m_selectionMode) {
    case SelectionMode::Column:
        send(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
        send(Sci::SCI_SETRECTANGULARSELECTIONCARET, to);
        break;
    case SelectionMode::Line:
        send(Sci::SCI_SETSEL, anchor, to);
        // Setting the mode also makes plain moves extend the selection;
        // setting it again takes that back and keeps the whole lines.
        send(Sci::SCI_SETSELECTIONMODE, Sci::SC_SEL_LINES);
        if (send(Sci::SCI_GETMOVEEXTENDSSELECTION))
            send(Sci::SCI_SETSELECTIONMODE, Sci::SC_SEL_LINES);
        break;
    case SelectionMode::Normal:
        send(Sci::SCI_SETSEL, anchor, to);
        break;
    }
}

void EditorCommandRunner::move(unsigned int plain, unsigned int extend, bool select)
{
    // Scintilla's own extending message serves only the Normal mode; Column and Line need the
    // selection rebuilt by selectWith(). An extend of 0 says there is no such message for this
    // move.
    if (select && m_selectionMode == SelectionMode::Normal && extend != 0) {
        send(extend);
        return;
    }
    selectWith(select, [&] { send(plain); });
}

void EditorCommandRunner::moveTo(long pos, bool select)
{
    // SCI_SETEMPTYSELECTION does not bring the caret into view, hence the separate scroll after
    // it.
    selectWith(select, [&] { send(Sci::SCI_SETEMPTYSELECTION, pos); });
    send(Sci::SCI_SCROLLCARET);
}

void EditorCommandRunner::lineStart()
{
    // Enhanced: the first non-blank character, then the line's start.
    send(m_options.has(EditorOption::eoEnhanceHomeKey) ? Sci::SCI_VCHOME : Sci::SCI_HOME);
}

void EditorCommandRunner::lineEnd()
{
    if (!m_options.has(EditorOption::eoEnhanceEndKey)) {
        send(Sci::SCI_LINEEND);
        return;
    }
    // Enhanced: after the last non-blank character first, then the line's end.
    const long line = caretLineIndex();
    const long begin = send(Sci::SCI_POSITIONFROMLINE, line);
    const long end = send(Sci::SCI_GETLINEENDPOSITION, line);
    // For the text "ab" followed by two blanks, in a line starting at 0, lastText ends up as 2 and
    // the line end is 4. The first call puts the caret at 2, the next at 4, and a further one back
    // at 2. In a line of blanks only, lastText is the line's start.
    long lastText = end;
    while (lastText > begin) {
        const char c = char(send(Sci::SCI_GETCHARAT, lastText - 1));
        if (c != ' ' && c != '\t')
            break;
        --lastText;
    }
    send(Sci::SCI_SETEMPTYSELECTION, caret() == lastText ? end : lastText);
    send(Sci::SCI_SCROLLCARET);
}

void EditorCommandRunner::page(bool down, bool select)
{
    // The halving comes before the subtraction: 41 lines on screen become 20 with half pages and
    // 19 with both options. The lower limit of 1 keeps a very small window moving.
    int lines = int(send(Sci::SCI_LINESONSCREEN));
    if (m_options.has(EditorOption::eoHalfPageScroll))
        lines /= 2;
    if (m_options.has(EditorOption::eoScrollByOneLess))
        lines -= 1;
    lines = qMax(1, lines);
    // The view is scrolled first and the caret then follows by the same number of lines, so it
    // keeps its height in the window unless an end of the document cuts either short.
    const long first = send(Sci::SCI_GETFIRSTVISIBLELINE);
    send(Sci::SCI_SETFIRSTVISIBLELINE, qMax(0L, first + (down ? lines : -lines)));
    // Display lines, so wrapped lines count as what they show.
    const long here = send(Sci::SCI_VISIBLEFROMDOCLINE, caretLineIndex());
    const long lastVisible = send(Sci::SCI_VISIBLEFROMDOCLINE, send(Sci::SCI_GETLINECOUNT) - 1);
    // The steps stop at the document's ends: with 5 display lines above the caret's line, a page
    // up of 19 moves the caret only 5.
    const long steps = down ? qMin<long>(lines, lastVisible - here) : qMin<long>(lines, here);
    selectWith(select, [&] {
        for (long i = 0; i < steps; ++i)
            send(down ? Sci::SCI_LINEDOWN : Sci::SCI_LINEUP);
    });
}

void EditorCommandRunner::pageSideways(bool right, bool select)
{
    // A column is taken to be as wide as an "M" in the default style; the minimum of 1 keeps the
    // division below from dividing by zero.
    const int charWidth = qMax(1, int(send(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, long("M"))));
    // The viewport includes the margins, so margins 0 to 4 are subtracted to get the width left
    // for text.
    int textWidth = m_editor.viewport()->width();
    for (int margin = 0; margin < 5; ++margin)
        textWidth -= m_editor.marginWidth(margin);
    const int columns = qMax(1, textWidth / charWidth);
    const long line = caretLineIndex();
    const long column = send(Sci::SCI_GETCOLUMN, caret());
    // With 80 columns to a page and the caret in column 100, the target is 20 to the left or 180
    // to the right. The left side is limited to column 0; on the right SCI_FINDCOLUMN settles for
    // the line's end when the line is shorter.
    const long target = qMax(0L, column + (right ? columns : -columns));
    const long xOffset = send(Sci::SCI_GETXOFFSET);
    send(Sci::SCI_SETXOFFSET, qMax(0L, xOffset + (right ? 1 : -1) * long(columns) * charWidth));
    selectWith(select, [&] { send(Sci::SCI_SETEMPTYSELECTION, send(Sci::SCI_FINDCOLUMN, line, target)); });
    // Makes the new column the one that later up and down moves aim for; placing the caret by
    // position does not do so.
    send(Sci::SCI_CHOOSECARETX);
}

void EditorCommandRunner::pageEdge(bool bottom, bool select)
{
    const long first = send(Sci::SCI_GETFIRSTVISIBLELINE);
    // This is a display line: with the first visible line at 100 and 50 lines on screen, the
    // bottom one is 149. It is converted to a document line below because wrapping and folding
    // make the two counts differ, and it is limited to the last line for text that does not fill
    // the window.
    const long visible = bottom ? first + qMax(1L, send(Sci::SCI_LINESONSCREEN)) - 1 : first;
    const long lastLine = send(Sci::SCI_GETLINECOUNT) - 1;
    const long line = qMin(lastLine, send(Sci::SCI_DOCLINEFROMVISIBLE, visible));
    const long column = send(Sci::SCI_GETCOLUMN, caret());
    selectWith(select, [&] { send(Sci::SCI_SETEMPTYSELECTION, send(Sci::SCI_FINDCOLUMN, line, column)); });
}

void EditorCommandRunner::gotoMouse(bool select)
{
    // A key carries no position: the mouse pointer's place in the text is taken.
    const QPoint at = m_editor.viewport()->mapFromGlobal(QCursor::pos());
    if (!m_editor.viewport()->rect().contains(at))
        return;
    // Gives -1 when the pointer is not close to any character, and the caret then stays where it
    // is.
    const long pos = send(Sci::SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
    if (pos >= 0)
        moveTo(pos, select);
}

void EditorCommandRunner::insertLine()
{
    // A line break after the caret; the caret stays where it is.
    const char *eol = send(Sci::SCI_GETEOLMODE) == Sci::SC_EOL_CRLF ? "\r\n"
                      : send(Sci::SCI_GETEOLMODE) == Sci::SC_EOL_CR ? "\r"
                                                                     : "\n";
    // A selection is deleted first, as typing would do. The caret is read only afterwards, since
    // the deletion can move it.
    send(Sci::SCI_REPLACESEL, 0, long(""));
    const long at = caret();
    m_editor.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(at), eol);
    send(Sci::SCI_SETEMPTYSELECTION, at);
}

void EditorCommandRunner::trimBeforeCaret()
{
    // The blanks the line would end with once broken at the caret.
    if (send(Sci::SCI_GETSELECTIONEMPTY) == 0)
        return;
    // Reached only without a selection. The scan goes back over spaces and tabs but not past the
    // line's start: with the caret between "ab  " and "cd", the two blanks go and the caret ends
    // up right after "ab".
    const long end = caret();
    const long begin = send(Sci::SCI_POSITIONFROMLINE, caretLineIndex());
    long from = end;
    while (from > begin) {
        const char c = char(send(Sci::SCI_GETCHARAT, from - 1));
        if (c != ' ' && c != '\t')
            break;
        --from;
    }
    if (from < end) {
        send(Sci::SCI_SETTARGETSTART, from);
        send(Sci::SCI_SETTARGETEND, end);
        m_editor.SendScintilla(Sci::SCI_REPLACETARGET, 0UL, "");
        send(Sci::SCI_SETEMPTYSELECTION, from);
    }
}

void EditorCommandRunner::blockIndent(bool indent)
{
    const long start = send(Sci::SCI_GETSELECTIONSTART);
    const long end = send(Sci::SCI_GETSELECTIONEND);
    const int first = int(send(Sci::SCI_LINEFROMPOSITION, start));
    int last = int(send(Sci::SCI_LINEFROMPOSITION, end));
    // A selection that ends at a line's start leaves that line alone.
    if (last > first && send(Sci::SCI_POSITIONFROMLINE, last) == end)
        --last;
    // An indent of 0 tells Scintilla to use the tab width, so the same rule is applied here.
    long step = send(Sci::SCI_GETINDENT);
    if (step <= 0)
        step = send(Sci::SCI_GETTABWIDTH);
    // Groups the changes to all the lines, so that one undo takes the whole block back.
    send(Sci::SCI_BEGINUNDOACTION);
    for (int line = first; line <= last; ++line) {
        const long now = send(Sci::SCI_GETLINEINDENTATION, line);
        // Indentation is counted in columns and not in characters. Unindenting a line by 4 when it
        // has only 2 gives 0.
        send(Sci::SCI_SETLINEINDENTATION, line, qMax(0L, indent ? now + step : now - step));
    }
    send(Sci::SCI_ENDUNDOACTION);
}

void EditorCommandRunner::tab()
{
    const bool selection = send(Sci::SCI_GETSELECTIONEMPTY) == 0;
    if (selection && m_options.has(EditorOption::eoTabIndent)) {
        blockIndent(true);
        return;
    }
    // Only the nearest non-empty line above is looked at. With "foo  bar baz" there, a caret in
    // column 2 gets 3 spaces to reach "bar" in column 5, and a caret already in column 5 goes on
    // to "baz" in column 9. A line of blanks alone counts as non-empty and leads to an ordinary
    // tab.
    if (!selection && m_options.has(EditorOption::eoSmartTabs)) {
        // To below the start of the next word on the nearest non-empty line above.
        const long column = send(Sci::SCI_GETCOLUMN, caret());
        for (int line = caretLineIndex() - 1; line >= 0; --line) {
            const long begin = send(Sci::SCI_POSITIONFROMLINE, line);
            const long end = send(Sci::SCI_GETLINEENDPOSITION, line);
            if (begin == end)
                continue;
            long target = -1;
            bool blank = false;
            // SCI_POSITIONAFTER steps over whole characters, so the inner bytes of a multi-byte
            // character are not examined on their own.
            for (long pos = begin; pos < end; pos = send(Sci::SCI_POSITIONAFTER, pos)) {
                const char c = char(send(Sci::SCI_GETCHARAT, pos));
                const bool space = c == ' ' || c == '\t';
                const long at = send(Sci::SCI_GETCOLUMN, pos);
                if (blank && !space && at > column) {
                    target = at;
                    break;
                }
                blank = space;
            }
            if (target < 0)
                break; // nothing to line up with: an ordinary tab
            const QByteArray spaces(int(target - column), ' ');
            // There is no selection at this point, so this is a pure insertion, and it leaves the
            // caret after the spaces.
            m_editor.SendScintilla(Sci::SCI_REPLACESEL, 0UL, spaces.constData());
            return;
        }
    }
    send(Sci::SCI_TAB);
}

void EditorCommandRunner::shiftTab()
{
    if (send(Sci::SCI_GETSELECTIONEMPTY) == 0) {
        if (m_options.has(EditorOption::eoTabIndent))
            blockIndent(false);
        else
            send(Sci::SCI_BACKTAB);
        return;
    }
    // Without a selection: the blanks before the caret back to the previous
    // tab stop are taken out; after text there is nothing to take.
    const long pos = caret();
    const long column = send(Sci::SCI_GETCOLUMN, pos);
    if (column == 0)
        return;
    const long tabWidth = qMax(1L, send(Sci::SCI_GETTABWIDTH));
    // Subtracting 1 first sends a caret that is already on a tab stop to the one before it: with a
    // tab width of 4, column 8 gives 4, and so does column 6.
    const long stop = (column - 1) / tabWidth * tabWidth;
    long from = pos;
    const long lineStart = send(Sci::SCI_POSITIONFROMLINE, caretLineIndex());
    // Columns are compared instead of characters because one tab can span several columns. Text
    // ends the scan early: after "ab" and two blanks, with a tab width of 4, only the two blanks
    // are removed although the stop is column 0.
    while (from > lineStart && send(Sci::SCI_GETCOLUMN, from) > stop) {
        const char c = char(send(Sci::SCI_GETCHARAT, from - 1));
        if (c != ' ' && c != '\t')
            break;
        --from;
    }
    if (from == pos)
        return;
    send(Sci::SCI_SETTARGETSTART, from);
    send(Sci::SCI_SETTARGETEND, pos);
    m_editor.SendScintilla(Sci::SCI_REPLACETARGET, 0UL, "");
    send(Sci::SCI_SETEMPTYSELECTION, from);
}

void EditorCommandRunner::matchBracket()
{
    const long pos = caret();
    // The bracket right after the caret is tried first, then the one before it; between "(" and
    // ")" it is therefore the ")" that counts. The caret lands in front of the partner, so running
    // the command again leads back.
    long match = send(Sci::SCI_BRACEMATCH, pos);
    if (match < 0 && pos > 0)
        match = send(Sci::SCI_BRACEMATCH, send(Sci::SCI_POSITIONBEFORE, pos));
    if (match >= 0)
        send(Sci::SCI_GOTOPOS, match);
}

void EditorCommandRunner::commentBlock()
{
    // The selection (or the caret's line) in the comment marks of the
    // document's language; a block already in them is taken out of them.
    const auto *lexer = qobject_cast<const SchemeLexer *>(m_editor.lexer());
    // Without a SchemeLexer, or with any other scheme, the HTML marks are used.
    const bool css = lexer && (lexer->scheme() == SchemeLexer::Css || lexer->scheme() == SchemeLexer::JavaScript);
    const QByteArray open = css ? "/*" : "<!--";
    const QByteArray close = css ? "*/" : "-->";
    long start = send(Sci::SCI_GETSELECTIONSTART);
    long end = send(Sci::SCI_GETSELECTIONEND);
    if (start == end) {
        const long line = caretLineIndex();
        start = send(Sci::SCI_POSITIONFROMLINE, line);
        end = send(Sci::SCI_GETLINEENDPOSITION, line);
    }
    // The bytes are copied because the pointer refers to Scintilla's own buffer and does not
    // outlast a change to the document.
    const QByteArray text(reinterpret_cast<const char *>(send(Sci::SCI_GETRANGEPOINTER, start, end - start)),
                          int(end - start));
    QByteArray replaced;
    if (text.startsWith(open) && text.endsWith(close) && text.size() >= open.size() + close.size())
        replaced = text.mid(open.size(), text.size() - open.size() - close.size());
    else
        replaced = open + text + close;
    send(Sci::SCI_SETTARGETSTART, start);
    send(Sci::SCI_SETTARGETEND, end);
    m_editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(replaced.size()), replaced.constData());
    // Selects the result together with its marks, so running the command again finds them at both
    // ends and takes them off.
    send(Sci::SCI_SETSEL, start, start + replaced.size());
}

void EditorCommandRunner::changeCase(CaseChange change, bool block)
{
    long start = send(Sci::SCI_GETSELECTIONSTART);
    long end = send(Sci::SCI_GETSELECTIONEND);
    if (!block) {
        const long pos = caret();
        // The 1 restricts the search to word characters. With no word at the caret both positions
        // are the same, and the check below ends the command.
        start = send(Sci::SCI_WORDSTARTPOSITION, pos, 1);
        end = send(Sci::SCI_WORDENDPOSITION, pos, 1);
    }
    if (start >= end)
        return;
    const char *bytes = reinterpret_cast<const char *>(send(Sci::SCI_GETRANGEPOINTER, start, end - start));
    const bool utf8 = m_editor.isUtf8();
    const QString text = utf8 ? QString::fromUtf8(bytes, end - start) : QString::fromLatin1(bytes, end - start);
    const QString changed = changedCase(text, change, !utf8);
    // Text that is already in the wanted case is not replaced, which leaves the document and its
    // undo history untouched.
    if (changed == text)
        return;
    const QByteArray out = utf8 ? changed.toUtf8() : changed.toLatin1();
    const long anchor = send(Sci::SCI_GETANCHOR);
    const long at = caret();
    send(Sci::SCI_SETTARGETSTART, start);
    send(Sci::SCI_SETTARGETEND, end);
    m_editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(out.size()), out.constData());
    const long grown = out.size() - (end - start);
    // Carries the old anchor and caret over a change of length. If 10 to 14 becomes 5 bytes long,
    // 20 moves to 21, 14 to 15, and 12 stays. If it shrinks to 2 bytes, 13 is pulled back to 12,
    // the new end. The anchor and the caret are mapped separately, so the selection keeps its
    // direction.
    const auto keep = [&](long p) { return p >= end ? p + grown : qMin(p, start + long(out.size())); };
    send(Sci::SCI_SETSEL, keep(anchor), keep(at));
}

void EditorCommandRunner::bookmark(int index, bool set)
{
    // This flag blocks both setting and jumping. Jumping to a bookmark that is not set does
    // nothing, and the false that jump() returns is ignored.
    if (!m_bookmarksEnabled)
        return;
    EditorBookmarks &bookmarks = m_editor.bookmarks();
    if (set)
        bookmarks.toggle(index);
    else
        bookmarks.jump(index);
}

void EditorCommandRunner::run(int number)
{
    // Numbers the table lacks (user commands among them) do nothing.
    if (const auto command = EditorCommands::command(number))
        run(*command);
}

void EditorCommandRunner::run(EditorCommand command)
{
    // Relies on the numbering of the commands: the selecting ones lie above SelectingOffset and
    // end at ecSelGotoXY. This lets a move and its selecting twin share one case below, with this
    // flag telling them apart.
    const bool select = number(command) > SelectingOffset && command <= ecSelGotoXY;
    // This index and the next rest on the ten marker commands having consecutive numbers, so that
    // ecGotoMarker3 gives 3. They mean something only in the marker cases at the end of the
    // switch.
    const int goTo = number(command) - number(ecGotoMarker0);
    const int set = number(command) - number(ecSetMarker0);
    switch (command) {
    case ecLeft: case ecSelLeft: move(Sci::SCI_CHARLEFT, Sci::SCI_CHARLEFTEXTEND, select); return;
    case ecRight: case ecSelRight: move(Sci::SCI_CHARRIGHT, Sci::SCI_CHARRIGHTEXTEND, select); return;
    case ecUp: case ecSelUp: case ecDown: case ecSelDown:
        // Without "Maintain caret column" the column of the line left is the one kept.
        if (!m_options.has(EditorOption::eoKeepCaretX))
            send(Sci::SCI_CHOOSECARETX);
        if (command == ecUp || command == ecSelUp)
            move(Sci::SCI_LINEUP, Sci::SCI_LINEUPEXTEND, select);
        else
            move(Sci::SCI_LINEDOWN, Sci::SCI_LINEDOWNEXTEND, select);
        return;
    case ecWordLeft: case ecSelWordLeft: move(Sci::SCI_WORDLEFT, Sci::SCI_WORDLEFTEXTEND, select); return;
    case ecWordRight: case ecSelWordRight: move(Sci::SCI_WORDRIGHT, Sci::SCI_WORDRIGHTEXTEND, select); return;
    case ecLineStart: case ecSelLineStart:
        selectWith(select, [&] { lineStart(); });
        send(Sci::SCI_CHOOSECARETX);
        return;
    case ecLineEnd: case ecSelLineEnd:
        selectWith(select, [&] { lineEnd(); });
        // Moves made by position leave the remembered column as it was, so it is set here for the
        // next up or down.
        send(Sci::SCI_CHOOSECARETX);
        return;
    case ecPageUp: case ecSelPageUp: page(false, select); return;
    case ecPageDown: case ecSelPageDown: page(true, select); return;
    case ecPageLeft: case ecSelPageLeft: pageSideways(false, select); return;
    case ecPageRight: case ecSelPageRight: pageSideways(true, select); return;
    case ecPageTop: case ecSelPageTop: pageEdge(false, select); return;
    case ecPageBottom: case ecSelPageBottom: pageEdge(true, select); return;
    case ecEditorTop: case ecSelEditorTop:
        move(Sci::SCI_DOCUMENTSTART, Sci::SCI_DOCUMENTSTARTEXTEND, select);
        return;
    case ecEditorBottom: case ecSelEditorBottom:
        move(Sci::SCI_DOCUMENTEND, Sci::SCI_DOCUMENTENDEXTEND, select);
        return;
    case ecGotoXY: case ecSelGotoXY: gotoMouse(select); return;
    case ecSelectAll: send(Sci::SCI_SELECTALL); return;
    case ecDeleteLastChar: send(Sci::SCI_DELETEBACK); return;
    case ecDeleteChar: send(Sci::SCI_CLEAR); return;
    case ecDeleteWord: send(Sci::SCI_DELWORDRIGHTEND); return;
    case ecDeleteLastWord: send(Sci::SCI_DELWORDLEFT); return;
    case ecDeleteBOL: send(Sci::SCI_DELLINELEFT); return;
    case ecDeleteEOL: send(Sci::SCI_DELLINERIGHT); return;
    case ecDeleteLine: send(Sci::SCI_LINEDELETE); return;
    case ecClearAll: send(Sci::SCI_CLEARALL); return;
    case ecLineBreak: {
        const QByteArray text = lineBreakText(m_editor, m_options); // the indent as it was before a trim
        // Trimming and breaking form one undo step. Selected text is left alone by the trim and
        // replaced by the line break itself.
        send(Sci::SCI_BEGINUNDOACTION);
        if (m_options.has(EditorOption::eoTrimTrailingSpaces))
            trimBeforeCaret();
        m_editor.SendScintilla(Sci::SCI_REPLACESEL, 0UL, text.constData());
        send(Sci::SCI_ENDUNDOACTION);
        return;
    }
    case ecInsertLine: insertLine(); return;
    case ecUndo: send(Sci::SCI_UNDO); return;
    case ecRedo: send(Sci::SCI_REDO); return;
    case ecCut: send(Sci::SCI_CUT); return;
    case ecCopy: send(Sci::SCI_COPY); return;
    case ecPaste: send(Sci::SCI_PASTE); return;
    // Scrolling leaves the caret where it is.
    case ecScrollUp: send(Sci::SCI_LINESCROLL, 0, -1); return;
    case ecScrollDown: send(Sci::SCI_LINESCROLL, 0, 1); return;
    // The column count travels in the unsigned parameter, so -1 is cast to it, and Scintilla reads
    // it back as a signed number.
    case ecScrollLeft: send(Sci::SCI_LINESCROLL, static_cast<unsigned long>(-1L), 0); return;
    case ecScrollRight: send(Sci::SCI_LINESCROLL, 1, 0); return;
    // The caret's shape follows the mode.
    case ecInsertMode: send(Sci::SCI_SETOVERTYPE, 0); m_editor.caretPainter().sync(); return;
    case ecOverwriteMode: send(Sci::SCI_SETOVERTYPE, 1); m_editor.caretPainter().sync(); return;
    case ecToggleMode: send(Sci::SCI_EDITTOGGLEOVERTYPE); m_editor.caretPainter().sync(); return;
    case ecBlockIndent: blockIndent(true); return;
    case ecBlockUnindent: blockIndent(false); return;
    case ecTab: tab(); return;
    case ecShiftTab: shiftTab(); return;
    case ecMatchBracket: matchBracket(); return;
    case ecCommentBlock: commentBlock(); return;
    // The three mode commands leave the present selection alone; the mode takes effect with the
    // next selecting move.
    case ecNormalSelect: m_selectionMode = SelectionMode::Normal; return;
    case ecColumnSelect: m_selectionMode = SelectionMode::Column; return;
    case ecLineSelect: m_selectionMode = SelectionMode::Line; return;
    case ecUpperCase: changeCase(CaseChange::Upper, false); return;
    case ecLowerCase: changeCase(CaseChange::Lower, false); return;
    case ecToggleCase: changeCase(CaseChange::Toggle, false); return;
    case ecTitleCase: changeCase(CaseChange::Title, false); return;
    // The block variants change the selected text and do nothing without a selection, whereas the
    // four above work on the word at the caret.
    case ecUpperCaseBlock: changeCase(CaseChange::Upper, true); return;
    case ecLowerCaseBlock: changeCase(CaseChange::Lower, true); return;
    case ecToggleCaseBlock: changeCase(CaseChange::Toggle, true); return;
    case ecGotoMarker0: case ecGotoMarker1: case ecGotoMarker2: case ecGotoMarker3: case ecGotoMarker4:
    case ecGotoMarker5: case ecGotoMarker6: case ecGotoMarker7: case ecGotoMarker8: case ecGotoMarker9:
        bookmark(goTo, false);
        return;
    case ecSetMarker0: case ecSetMarker1: case ecSetMarker2: case ecSetMarker3: case ecSetMarker4:
    case ecSetMarker5: case ecSetMarker6: case ecSetMarker7: case ecSetMarker8: case ecSetMarker9:
        bookmark(set, true);
        return;
    // Typed text is Scintilla's; help, completion and the program's own commands have no action here.
    case ecNone: case ecChar: case ecImeStr: case ecString: case ecContextHelp: case ecAutoCompletion:
    case ecUserFirst:
        return;
    }
}

} // namespace mf
