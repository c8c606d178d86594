// The editor's keys through the key bindings: each editor command on its
// key, moved bindings, two-key sequences, the switches that change what a
// command does, the caret shapes and the gutter's numbers.
#include "editor/CaretPainter.h"
#include "editor/CodeEditor.h"
#include "editor/EditorCommands.h"
#include "editor/EditorKeyDispatcher.h"
#include "settings/EditorPropertyApplier.h"
#include "editor/GutterNumbering.h"
#include "settings/ShortcutCode.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace mf;
using enum EditorCommand;

namespace {

// The key most tests bind their command to. It matches Qt::Key_F2 in the simulated key presses.
constexpr int F2 = ShortcutCode::VkF1 + 1;

// An editor of a fixed size with the given bindings and switches.
struct Fixture
{
    CodeEditor editor;

    // Applies the bindings and switches before the editor is shown. The fixed size matters to the
    // tests that ask for lines on screen or for the point of a character.
    explicit Fixture(const QList<KeyStroke> &keys, EditorOptions options = EditorProperties::defaultOptions())
    {
        EditorProperties p;
        p.keystrokes = keys;
        p.options = options;
        EditorPropertyApplier::apply(editor, p);
        editor.resize(500, 300);
        editor.show();
    }
    // Caret and anchor are Scintilla positions, counted in bytes from the start of the text. With
    // the anchor left at -1 both ends are set to the caret, so nothing is selected.
    void setText(const QString &text, int caret, int anchor = -1)
    {
        editor.setText(text);
        editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor < 0 ? caret : anchor, caret);
        // Scintilla remembers a horizontal place for moves up and down. Setting it from the new
        // caret keeps Up and Down from aiming at a column left over from before: in "abc\ndef", Up
        // from 5 then goes to 1.
        editor.SendScintilla(QsciScintillaBase::SCI_CHOOSECARETX);
    }
    long caret() { return editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS); }
    long anchor() { return editor.SendScintilla(QsciScintillaBase::SCI_GETANCHOR); }
    // The selected text as Scintilla has it now (QScintilla's copy follows later).
    QString selection()
    {
        // The call with a null buffer returns the length to allocate. The extra zero byte makes
        // sure the text is terminated, which fromUtf8 needs because it is given a bare pointer.
        QByteArray bytes(int(editor.SendScintilla(QsciScintillaBase::SCI_GETSELTEXT, 0UL, static_cast<void *>(nullptr))) + 1, '\0');
        editor.SendScintilla(QsciScintillaBase::SCI_GETSELTEXT, 0UL, static_cast<void *>(bytes.data()));
        return QString::fromUtf8(bytes.constData());
    }
};

// The options come in by value, so the caller's set stays as it was.
EditorOptions withOut(EditorOptions options, EditorOption off)
{
    options.set(off, false);
    return options;
}

} // namespace

// Each test builds an editor, applies its properties, sends real key or mouse events and then
// reads text, caret and anchor back from Scintilla. Most go through Fixture; those that need
// another order of setup, or a parent window, build the editor themselves. Expected results
// therefore cover the way from the key through the binding to the command, and a changed default
// option can alter them too.
class TstEditorKeysUi : public QObject
{
    Q_OBJECT

private slots:
    void commandOnItsKey_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("anchor"); // -1: no selection
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter"); // -1: not compared
        QTest::addColumn<int>("anchorAfter"); // -1: the caret's

        // From here on, a row gives the command, the text, caret and anchor before the key, then
        // the text, caret and anchor expected after it.
        QTest::newRow("ecLeft") << int(ecLeft) << "abc" << 2 << -1 << "abc" << 1 << -1;
        QTest::newRow("ecRight") << int(ecRight) << "abc" << 1 << -1 << "abc" << 2 << -1;
        QTest::newRow("ecUp") << int(ecUp) << "abc\ndef" << 5 << -1 << "abc\ndef" << 1 << -1;
        QTest::newRow("ecDown") << int(ecDown) << "abc\ndef" << 1 << -1 << "abc\ndef" << 5 << -1;
        QTest::newRow("ecWordLeft") << int(ecWordLeft) << "one two" << 7 << -1 << "one two" << 4 << -1;
        QTest::newRow("ecWordRight") << int(ecWordRight) << "one two" << 0 << -1 << "one two" << 4 << -1;
        // The default options leave the enhanced Home key off, so the caret goes to 0 and not to
        // the "a" at 2.
        QTest::newRow("ecLineStart") << int(ecLineStart) << "  ab" << 4 << -1 << "  ab" << 0 << -1;
        // The first press stops at 2, after "ab" and before the trailing blanks. The next row
        // starts there and goes on to 4.
        QTest::newRow("ecLineEnd (enhanced: after the text first)") << int(ecLineEnd) << "ab  \ncd" << 0 << -1
                                                                    << "ab  \ncd" << 2 << -1;
        QTest::newRow("ecLineEnd again: the line's end") << int(ecLineEnd) << "ab  \ncd" << 2 << -1 << "ab  \ncd"
                                                         << 4 << -1;
        // The three lines fit on one page, so the caret stops on the last line, whose start is
        // position 4.
        QTest::newRow("ecPageDown") << int(ecPageDown) << "a\nb\nc" << 0 << -1 << "a\nb\nc" << 4 << -1;
        QTest::newRow("ecPageUp") << int(ecPageUp) << "a\nb\nc" << 4 << -1 << "a\nb\nc" << 0 << -1;
        QTest::newRow("ecPageTop") << int(ecPageTop) << "a\nb\nc" << 4 << -1 << "a\nb\nc" << 0 << -1;
        // The last line starts at 5 and the caret was in column 1, so it lands on 6: the column is
        // kept.
        QTest::newRow("ecPageBottom") << int(ecPageBottom) << "ab\nb\ncd" << 1 << -1 << "ab\nb\ncd" << 6 << -1;
        QTest::newRow("ecEditorTop") << int(ecEditorTop) << "a\nb\nc" << 2 << -1 << "a\nb\nc" << 0 << -1;
        QTest::newRow("ecEditorBottom") << int(ecEditorBottom) << "a\nb\nc" << 2 << -1 << "a\nb\nc" << 5 << -1;
        // The selecting moves leave the anchor where the caret was, here 2, and move the caret
        // alone.
        QTest::newRow("ecSelLeft") << int(ecSelLeft) << "abc" << 2 << -1 << "abc" << 1 << 2;
        QTest::newRow("ecSelRight extends a selection") << int(ecSelRight) << "abc" << 1 << 0 << "abc" << 2 << 0;
        QTest::newRow("ecSelDown") << int(ecSelDown) << "abc\ndef" << 1 << -1 << "abc\ndef" << 5 << 1;
        QTest::newRow("ecSelWordRight") << int(ecSelWordRight) << "one two" << 0 << -1 << "one two" << 4 << 0;
        QTest::newRow("ecSelLineStart") << int(ecSelLineStart) << "abc" << 2 << -1 << "abc" << 0 << 2;
        QTest::newRow("ecSelPageTop") << int(ecSelPageTop) << "a\nb\nc" << 4 << -1 << "a\nb\nc" << 0 << 4;
        QTest::newRow("ecSelEditorBottom") << int(ecSelEditorBottom) << "a\nb" << 0 << -1 << "a\nb" << 3 << 0;
        // The caret ends up at the start and the anchor at the end, the reverse of a selection
        // made by moving forwards.
        QTest::newRow("ecSelectAll") << int(ecSelectAll) << "abc" << 1 << -1 << "abc" << 0 << 3;
        QTest::newRow("ecDeleteLastChar") << int(ecDeleteLastChar) << "abc" << 3 << -1 << "ab" << 2 << -1;
        QTest::newRow("ecDeleteChar") << int(ecDeleteChar) << "abc" << 0 << -1 << "bc" << 0 << -1;
        // Deletes up to the end of the word and leaves the blank after it, while ecWordRight above
        // jumps past that blank to 4.
        QTest::newRow("ecDeleteWord") << int(ecDeleteWord) << "one two" << 0 << -1 << " two" << 0 << -1;
        QTest::newRow("ecDeleteLastWord") << int(ecDeleteLastWord) << "one two" << 7 << -1 << "one " << 4 << -1;
        QTest::newRow("ecDeleteBOL") << int(ecDeleteBOL) << "abcd" << 2 << -1 << "cd" << 0 << -1;
        QTest::newRow("ecDeleteEOL") << int(ecDeleteEOL) << "abcd" << 2 << -1 << "ab" << 2 << -1;
        // Where the caret goes isn't fixed here; -1 leaves it out of the comparison.
        QTest::newRow("ecDeleteLine") << int(ecDeleteLine) << "a\nb\nc" << 2 << -1 << "a\nc" << -1 << -1;
        QTest::newRow("ecClearAll") << int(ecClearAll) << "a\nb" << 1 << -1 << "" << 0 << -1;
        QTest::newRow("ecLineBreak") << int(ecLineBreak) << "ab" << 1 << -1 << "a\nb" << 2 << -1;
        // The text comes out as with ecLineBreak, but the caret stays at 1, before the new line
        // end.
        QTest::newRow("ecInsertLine: the caret stays") << int(ecInsertLine) << "ab" << 1 << -1 << "a\nb" << 1 << -1;
        QTest::newRow("ecCut") << int(ecCut) << "abc" << 1 << 0 << "bc" << 0 << -1;
        // The selection reaches from 0 to 3 and so touches both lines. Both get the eight blanks.
        QTest::newRow("ecBlockIndent") << int(ecBlockIndent) << "a\nb" << 3 << 0 << "        a\n        b" << -1 << -1;
        // Without a selection the caret's line alone is moved back, so "  b" keeps its two blanks.
        QTest::newRow("ecBlockUnindent") << int(ecBlockUnindent) << "        a\n  b" << 0 << -1 << "a\n  b" << -1 << -1;
        QTest::newRow("ecTab") << int(ecTab) << "ab" << 0 << -1 << "        ab" << 8 << -1;
        // Position 10 is the start of the empty second line. The "x" above stands after four
        // blanks, so the tab goes in as four blanks instead of eight and the caret ends at 14.
        QTest::newRow("ecTab, smart: under the next word above") << int(ecTab) << "    x = 1\n" << 10 << -1
                                                                 << "    x = 1\n    " << 14 << -1;
        QTest::newRow("ecShiftTab") << int(ecShiftTab) << "        ab" << 8 << -1 << "ab" << 0 << -1;
        // Ten blanks go back to the stop at 8, not by a full eight to 2.
        QTest::newRow("ecShiftTab back to a tab stop") << int(ecShiftTab) << "          ab" << 10 << -1
                                                       << "        ab" << 8 << -1;
        QTest::newRow("ecShiftTab after text moves nothing") << int(ecShiftTab) << "abc" << 3 << -1 << "abc" << 3
                                                             << -1;
        // The inner pair is skipped: the partner of the bracket at 0 is the one at 5, not the one
        // at 4.
        QTest::newRow("ecMatchBracket") << int(ecMatchBracket) << "(a[b])" << 0 << -1 << "(a[b])" << 5 << -1;
        // The caret at 3 has no bracket to its right, so the one just before it is matched.
        QTest::newRow("ecMatchBracket after a bracket") << int(ecMatchBracket) << "(a)" << 3 << -1 << "(a)" << 0
                                                        << -1;
        QTest::newRow("ecCommentBlock") << int(ecCommentBlock) << "<p>" << 1 << -1 << "<!--<p>-->" << -1 << -1;
        // The selection covers all ten characters of the comment. The same command then takes the
        // marks off again.
        QTest::newRow("ecCommentBlock undone") << int(ecCommentBlock) << "<!--<p>-->" << 10 << 0 << "<p>" << -1 << -1;
        // The case commands without "Block" work on the whole word around the caret and leave the
        // caret in place, even when it stands inside the word.
        QTest::newRow("ecUpperCase") << int(ecUpperCase) << "hello world" << 2 << -1 << "HELLO world" << 2 << -1;
        QTest::newRow("ecLowerCase") << int(ecLowerCase) << "HELLO world" << 0 << -1 << "hello world" << 0 << -1;
        QTest::newRow("ecToggleCase") << int(ecToggleCase) << "HeLLo" << 1 << -1 << "hEllO" << 1 << -1;
        QTest::newRow("ecTitleCase") << int(ecTitleCase) << "hELLO" << 1 << -1 << "Hello" << 1 << -1;
        // The block commands change what is selected and no more. Positions 0 to 5 cover "abc d",
        // so "ef" stays in lower case, and the selection is kept.
        QTest::newRow("ecUpperCaseBlock") << int(ecUpperCaseBlock) << "abc def" << 5 << 0 << "ABC De" "f" << 5 << 0;
        QTest::newRow("ecLowerCaseBlock") << int(ecLowerCaseBlock) << "ABC" << 2 << 0 << "abC" << 2 << 0;
        QTest::newRow("ecToggleCaseBlock") << int(ecToggleCaseBlock) << "aB" << 2 << 0 << "Ab" << 2 << 0;
        QTest::newRow("ecUpperCaseBlock without a selection") << int(ecUpperCaseBlock) << "abc" << 1 << -1 << "abc"
                                                              << 1 << -1;
        // Commands with nothing to do here take the key and leave the text alone.
        for (int quiet : {int(ecNone), int(ecChar), int(ecImeStr), int(ecString), int(ecContextHelp),
                          int(ecAutoCompletion), int(ecUserFirst), 1500, 65535})
            QTest::addRow("quiet %d", quiet) << quiet << "abc" << 1 << -1 << "abc" << 1 << -1;
    }

    void commandOnItsKey()
    {
        QFETCH(int, command);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, anchor);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        QFETCH(int, anchorAfter);
        // A second key of 0 makes this a single-key binding. It is the editor's whole key table,
        // so F2 can run nothing but the command under test.
        Fixture f({{command, F2, 0}});
        f.setText(text, caret, anchor);
        QTest::keyClick(&f.editor, Qt::Key_F2);
        QCOMPARE(f.editor.text(), after);
        if (caretAfter >= 0) {
            QCOMPARE(f.caret(), long(caretAfter));
            // Without an anchor of its own a row expects the anchor at the caret, which also shows
            // that the command left no selection behind.
            QCOMPARE(f.anchor(), long(anchorAfter >= 0 ? anchorAfter : caretAfter));
        }
    }

    void everyTableCommandRunsOnAKey()
    {
        // Each of the hundred commands on one key, on the same document: none
        // may fail, and the editor stays usable.
        for (const EditorCommands::Entry &entry : EditorCommands::table()) {
            Fixture f({{entry.number, F2, 0}});
            // This text has no "x", so the one looked for below must come from the typing after
            // the command. Position 5 lies inside the word "one", which gives the word commands
            // something to work on.
            f.setText(QStringLiteral("<p>one (two)</p>\n  three\n"), 5);
            QTest::keyClick(&f.editor, Qt::Key_F2);
            QTest::keyClicks(&f.editor, QStringLiteral("x"));
            QVERIFY2(f.editor.text().contains(QLatin1Char('x')), entry.name);
        }
    }

    void copyAndPaste()
    {
        Fixture f({{ecCopy, F2, 0}, {ecPaste, ShortcutCode::VkF1 + 2, 0}});
        f.setText(QStringLiteral("abc "), 3, 0);
        QTest::keyClick(&f.editor, Qt::Key_F2);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("abc"));
        // Drops the selection and puts the caret at the end of "abc ". With "abc" still selected
        // the paste would replace it by itself and the text would not change.
        f.editor.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 4);
        QTest::keyClick(&f.editor, Qt::Key_F3);
        QCOMPARE(f.editor.text(), QStringLiteral("abc abc"));
    }

    void undoRedoAndGroupUndo_data()
    {
        QTest::addColumn<bool>("group");
        QTest::newRow("group undo: one step for the word") << true;
        QTest::newRow("no group undo: one step per character") << false;
    }

    void undoRedoAndGroupUndo()
    {
        QFETCH(bool, group);
        EditorOptions options = EditorProperties::defaultOptions();
        options.set(EditorOption::eoGroupUndo, group);
        Fixture f(EditorProperties::standardKeystrokes(), options);
        f.setText(QString(), 0);
        // Filling the editor may not count as a step to undo, so the history is cleared. One undo
        // then meets the typed characters first.
        f.editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        QTest::keyClicks(&f.editor, QStringLiteral("abc"));
        QTest::keyClick(&f.editor, Qt::Key_Backspace, Qt::AltModifier); // ecUndo
        // With grouping, the three typed letters are one step and the text is empty again. Without
        // it the step is the last letter, which leaves "ab". A single redo gives "abc" either way.
        QCOMPARE(f.editor.text(), group ? QString() : QStringLiteral("ab"));
        QTest::keyClick(&f.editor, Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier); // ecRedo
        QCOMPARE(f.editor.text(), QStringLiteral("abc"));
    }

    void scrollingLeavesTheCaret()
    {
        Fixture f({{ecScrollDown, F2, 0}, {ecScrollUp, ShortcutCode::VkF1 + 2, 0}});
        QString text;
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("line\n");
        f.setText(text, 0);
        QTest::keyClick(&f.editor, Qt::Key_F2);
        QTest::keyClick(&f.editor, Qt::Key_F2);
        QCOMPARE(f.editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 2L);
        QCOMPARE(f.caret(), 0L);
        QTest::keyClick(&f.editor, Qt::Key_F3);
        QCOMPARE(f.editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 1L);
    }

    void pageKeysFollowTheScrollSwitches_data()
    {
        QTest::addColumn<bool>("half");
        QTest::addColumn<bool>("oneLess");
        QTest::newRow("a page") << false << false;
        QTest::newRow("half a page") << true << false;
        QTest::newRow("one less") << false << true;
    }

    void pageKeysFollowTheScrollSwitches()
    {
        QFETCH(bool, half);
        QFETCH(bool, oneLess);
        EditorOptions options = EditorProperties::defaultOptions();
        options.set(EditorOption::eoHalfPageScroll, half);
        options.set(EditorOption::eoScrollByOneLess, oneLess);
        Fixture f(EditorProperties::standardKeystrokes(), options);
        QString text;
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("line\n");
        f.setText(text, 0);
        int page = int(f.editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        // With very few lines the three distances would run together: at 2 lines, half a page and
        // one less are both 1.
        QVERIFY(page > 4);
        // The expected step. With 16 lines on screen it is 8, 15 or 16; an odd page is halved
        // downwards.
        page = half ? page / 2 : oneLess ? page - 1 : page;
        QTest::keyClick(&f.editor, Qt::Key_PageDown);
        // caretLine counts from 1 and the caret started on the first line.
        QCOMPARE(f.editor.caretLine(), 1 + page);
    }

    void selectionModes()
    {
        // Column mode: Shift+Down and Shift+Right select a rectangle.
        Fixture f(EditorProperties::standardKeystrokes());
        // The caret starts before the "b". Down and Right stretch the rectangle to two lines and
        // one column, which covers "b" and "f".
        f.setText(QStringLiteral("abcd\nefgh\nijkl"), 1);
        QTest::keyClick(&f.editor, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); // ecColumnSelect
        QTest::keyClick(&f.editor, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&f.editor, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(f.editor.SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE));
        QCOMPARE(f.selection(), QStringLiteral("b\nf\n")); // a rectangle ends each line
        // Line mode: whole lines.
        QTest::keyClick(&f.editor, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier); // ecLineSelect
        // The mode is chosen first and the text set afterwards, so the move below starts from a
        // caret without a selection, with the line mode still on.
        f.setText(QStringLiteral("abcd\nefgh\nijkl"), 1);
        QTest::keyClick(&f.editor, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(f.editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONMODE), long(QsciScintillaBase::SC_SEL_LINES));
        // A plain move afterwards selects nothing.
        QTest::keyClick(&f.editor, Qt::Key_Down);
        QVERIFY(f.selection().isEmpty());
        // Back to normal.
        QTest::keyClick(&f.editor, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier); // ecNormalSelect
        f.setText(QStringLiteral("abcd\nefgh"), 1);
        QTest::keyClick(&f.editor, Qt::Key_Down, Qt::ShiftModifier);
        // A normal selection runs on through the text, from 1 to the same column one line down:
        // "bcd", the line end and "e".
        QCOMPARE(f.selection(), QStringLiteral("bcd\ne"));
    }

    void aMovedBindingLeavesItsOldKey()
    {
        QList<KeyStroke> keys = EditorProperties::standardKeystrokes();
        // Changes the key in the copied table. The command keeps its number, so the editor gets
        // the same command on Ctrl+F7 and nothing on Ctrl+Y.
        for (KeyStroke &k : keys)
            if (k.command == number(ecDeleteLine))
                k.shortCut = ShortcutCode::make(ShortcutCode::VkF1 + 6, false, true); // Ctrl+F7
        Fixture f(keys);
        f.setText(QStringLiteral("a\nb\nc"), 0);
        QTest::keyClick(&f.editor, Qt::Key_Y, Qt::ControlModifier); // the old key: nothing
        QCOMPARE(f.editor.text(), QStringLiteral("a\nb\nc"));
        QTest::keyClick(&f.editor, Qt::Key_F7, Qt::ControlModifier);
        QCOMPARE(f.editor.text(), QStringLiteral("b\nc"));
        // A QScintilla key that no binding has does nothing either (Ctrl+D duplicates a line there).
        QTest::keyClick(&f.editor, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(f.editor.text(), QStringLiteral("b\nc"));
        // An unbound Ctrl or Alt key types nothing.
        f.editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
        QTest::keyClick(&f.editor, Qt::Key_7, Qt::ControlModifier);
        QTest::keyClick(&f.editor, Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(f.editor.text(), QStringLiteral("b\nc"));
    }

    void twoKeySequence()
    {
        QList<KeyStroke> keys = EditorProperties::standardKeystrokes();
        // The pair is added to the standard keys, so B is both the second key here and a letter to
        // type. Which one applies depends on whether Ctrl+K is held.
        keys.append({ecDeleteLine, ShortcutCode::make(ShortcutCode::VkA + 'K' - 'A', false, true),
                     ShortcutCode::VkA + 'B' - 'A'});
        Fixture f(keys);
        f.setText(QStringLiteral("a\nb"), 0);
        QTest::keyClick(&f.editor, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(f.editor.keys().isWaiting());
        QCOMPARE(f.editor.text(), QStringLiteral("a\nb"));
        QTest::keyClick(&f.editor, Qt::Key_Shift); // a modifier alone keeps the first key
        // B completes the pair and must not be typed as well: line "a" goes and "b" alone is left.
        QTest::keyClick(&f.editor, Qt::Key_B);
        QCOMPARE(f.editor.text(), QStringLiteral("b"));
        // B on its own types a b; Ctrl+K then another key types that key.
        QTest::keyClick(&f.editor, Qt::Key_B);
        // The B before this made "bb" with the caret between the letters. X doesn't complete the
        // pair, so the held key is dropped and X is typed, giving "bxb".
        QTest::keyClick(&f.editor, Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(&f.editor, Qt::Key_X);
        QCOMPARE(f.editor.text(), QStringLiteral("bxb"));
        QVERIFY(!f.editor.keys().isWaiting());
    }

    void trimTrailingSpacesOnALineBreak_data()
    {
        QTest::addColumn<bool>("trim");
        QTest::newRow("trim") << true;
        QTest::newRow("keep") << false;
    }

    void trimTrailingSpacesOnALineBreak()
    {
        QFETCH(bool, trim);
        EditorOptions options = EditorProperties::defaultOptions();
        options.set(EditorOption::eoTrimTrailingSpaces, trim);
        // Auto indent is switched off so that the trimming is the one thing that decides about
        // blanks here.
        options.set(EditorOption::eoAutoIndent, false);
        Fixture f(EditorProperties::standardKeystrokes(), options);
        f.setText(QStringLiteral("ab  "), 4);
        QTest::keyClick(&f.editor, Qt::Key_Return);
        QCOMPARE(f.editor.text(), trim ? QStringLiteral("ab\n") : QStringLiteral("ab  \n"));
    }

    // Enter with "Auto indent": the new line starts with the blanks the line
    // above starts with (up to the caret), as they are; with "Tabs to spaces"
    // as spaces. Tab width 4.
    void autoIndentOnEnter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("anchor"); // -1: no selection
        QTest::addColumn<bool>("autoIndent");
        QTest::addColumn<bool>("tabsToSpaces");
        QTest::addColumn<bool>("trim");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QString>("after");
        // The caret of 7 is the end of the line. The indent is copied as it stands; keeping tabs
        // doesn't turn four blanks into one tab.
        QTest::newRow("four spaces, tabs kept: four spaces")
            << "    foo" << 7 << -1 << true << false << false << false << "    foo\n    ";
        QTest::newRow("four spaces, tabs to spaces") << "    foo" << 7 << -1 << true << true << false << false
                                                      << "    foo\n    ";
        QTest::newRow("a tab, tabs kept: a tab") << "\tfoo" << 4 << -1 << true << false << false << false
                                                 << "\tfoo\n\t";
        QTest::newRow("a tab, tabs to spaces: its width") << "\tfoo" << 4 << -1 << true << true << false << false
                                                          << "\tfoo\n    ";
        // Two blanks reach column 2, the tab goes on to the stop at 4 and one more blank makes 5.
        // The new line therefore gets five blanks, not the seven that counting the tab as four
        // would give.
        QTest::newRow("mixed, tabs to spaces: to the tab stop") << "  \t x" << 5 << -1 << true << true << false
                                                                << false << "  \t x\n     ";
        QTest::newRow("mixed, tabs kept: as they are") << "  \t x" << 5 << -1 << true << false << false << false
                                                       << "  \t x\n  \t ";
        // Two of the four blanks are before the caret. The new line gets those two plus the two
        // that move down with "foo", so "foo" keeps its column.
        QTest::newRow("caret in the indent: its part only") << "    foo" << 2 << -1 << true << false << false
                                                            << false << "  \n    foo";
        QTest::newRow("no indent") << "foo" << 3 << -1 << true << false << false << false << "foo\n";
        QTest::newRow("auto indent off") << "    foo" << 7 << -1 << false << false << false << false
                                         << "    foo\n";
        // Positions 8 to 11 hold "bar", which goes away. The indent is still read from the start
        // of the line.
        QTest::newRow("a selection is replaced") << "    foo bar" << 11 << 8 << true << false << false << false
                                                 << "    foo \n    ";
        // The second line is nothing but blanks and is emptied by the trimming. Its indent has to
        // be taken before that, or the third line would start without one.
        QTest::newRow("trimmed blank line keeps its indent for the next")
            << "    foo\n    " << 12 << -1 << true << false << true << false << "    foo\n\n    ";
        // The line end put in follows the document's mode. It adds two characters here, which the
        // caret check below must allow for.
        QTest::newRow("CR LF document") << "    foo" << 7 << -1 << true << false << false << true
                                        << "    foo\r\n    ";
    }

    void autoIndentOnEnter()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, anchor);
        QFETCH(bool, autoIndent);
        QFETCH(bool, tabsToSpaces);
        QFETCH(bool, trim);
        QFETCH(bool, crlf);
        CodeEditor editor;
        EditorProperties p;
        p.tabWidth = 4;
        p.options.set(EditorOption::eoAutoIndent, autoIndent);
        p.options.set(EditorOption::eoTabsToSpaces, tabsToSpaces);
        p.options.set(EditorOption::eoTrimTrailingSpaces, trim);
        EditorPropertyApplier::apply(editor, p);
        editor.resize(500, 300);
        editor.show();
        // The line end mode is set before the key press, because that is when the new line end is
        // written.
        editor.setEolMode(crlf ? QsciScintilla::EolWindows : QsciScintilla::EolUnix);
        editor.setText(text);
        editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor < 0 ? caret : anchor, caret);
        QTest::keyClick(&editor, Qt::Key_Return);
        QTEST(editor.text(), "after");
        // The caret is after what went in, and one Undo takes it all back.
        QFETCH(QString, after);
        // A selection may run either way, so the text goes in at the smaller of the two positions.
        const int start = anchor < 0 ? caret : qMin(caret, anchor);
        const int selected = anchor < 0 ? 0 : qAbs(caret - anchor);
        // The caret should have moved by the number of characters put in, which is the growth of
        // the text plus what the selection lost. For "    foo bar" with "bar" selected that is 8 +
        // (13 - 11) + 3 = 13. The texts are plain ASCII, so string lengths and byte positions
        // agree.
        QCOMPARE(int(editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)),
                 start + int(after.size() - text.size()) + selected);
        // One undo has to bring back the line end, the indent, the trimmed blanks and a replaced
        // selection together. If they were separate steps, part of the change would remain.
        editor.undo();
        QCOMPARE(editor.text(), text);
    }

    void homeKey_data()
    {
        QTest::addColumn<bool>("enhanced");
        QTest::newRow("plain: the line's start") << false;
        QTest::newRow("enhanced: the first character") << true;
    }

    void homeKey()
    {
        QFETCH(bool, enhanced);
        EditorOptions options = EditorProperties::defaultOptions();
        options.set(EditorOption::eoEnhanceHomeKey, enhanced);
        Fixture f(EditorProperties::standardKeystrokes(), options);
        f.setText(QStringLiteral("    ab"), 6);
        QTest::keyClick(&f.editor, Qt::Key_Home);
        // The four blanks come before "a", so the enhanced key stops at 4 and the plain one goes
        // to 0.
        QCOMPARE(f.caret(), enhanced ? 4L : 0L);
    }

    void caretColumnOnShortLines_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("maintain caret column") << true;
        QTest::newRow("column of the short line") << false;
    }

    void caretColumnOnShortLines()
    {
        QFETCH(bool, keep);
        EditorOptions options = EditorProperties::defaultOptions();
        options.set(EditorOption::eoKeepCaretX, keep);
        Fixture f(EditorProperties::standardKeystrokes(), options);
        f.setText(QStringLiteral("abcdef\nab\nabcdef"), 0);
        // End puts the caret after six characters. The first Down reaches the two-character line
        // and can't keep that column; the second shows whether it was remembered.
        QTest::keyClick(&f.editor, Qt::Key_End);
        QTest::keyClick(&f.editor, Qt::Key_Down);
        QTest::keyClick(&f.editor, Qt::Key_Down);
        // Columns count from 1: 7 is the end of "abcdef" again, while 3 is the place after "ab"
        // carried down from the short line.
        QCOMPARE(f.editor.caretColumn(), keep ? 7 : 3);
    }

    void pastEndOfLine()
    {
        EditorOptions options = EditorProperties::defaultOptions();
        options.set(EditorOption::eoScrollPastEol, true);
        Fixture f(EditorProperties::standardKeystrokes(), options);
        f.setText(QStringLiteral("ab\ncd"), 2);
        QTest::keyClick(&f.editor, Qt::Key_Right);
        QCOMPARE(f.caret(), 2L); // still on the first line, in the blank space past it
        // Scintilla counts the blank space past a line's end apart from the position, so the caret
        // stays at 2 with one virtual column added.
        QCOMPARE(f.editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL), 1L);
        // The same key under the default options, for comparison: the caret crosses the line end
        // to 3, the start of "cd".
        Fixture plain(EditorProperties::standardKeystrokes());
        plain.setText(QStringLiteral("ab\ncd"), 2);
        QTest::keyClick(&plain.editor, Qt::Key_Right);
        QCOMPARE(plain.caret(), 3L);
    }

    void noSelection()
    {
        EditorOptions options = EditorProperties::defaultOptions();
        options.set(EditorOption::eoNoSelection, true);
        Fixture f(EditorProperties::standardKeystrokes(), options);
        f.setText(QStringLiteral("abc"), 0);
        QTest::keyClick(&f.editor, Qt::Key_Right, Qt::ShiftModifier);
        // Lets queued work finish, so that the selection is judged in its final state. The move
        // itself must remain: Shift+Right takes the caret to 1 even though nothing is selected.
        QCoreApplication::processEvents();
        QVERIFY(f.selection().isEmpty());
        QCOMPARE(f.caret(), 1L);
    }

    void rightMouseMovesCursor_data()
    {
        QTest::addColumn<bool>("moves");
        QTest::newRow("moves") << true;
        QTest::newRow("stays") << false;
    }

    void rightMouseMovesCursor()
    {
        QFETCH(bool, moves);
        EditorOptions options = EditorProperties::defaultOptions();
        options.set(EditorOption::eoRightMouseMovesCursor, moves);
        Fixture f(EditorProperties::standardKeystrokes(), options);
        f.setText(QStringLiteral("abc\ndef\nghi"), 0);
        // The first two lines take four positions each, so 9 is the "h" on the third line.
        const long target = 9;
        // The point asked for is the top left corner of the character. A pixel or two further in,
        // the click falls inside that character and not on its border with the next.
        const QPoint at(int(f.editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, target)) + 1,
                        int(f.editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, target)) + 2);
        // The mouse events go to the viewport, the child widget in which a scroll area receives
        // them.
        QTest::mousePress(f.editor.viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(f.editor.viewport(), Qt::RightButton, {}, at);
        QCOMPARE(f.caret(), moves ? target : 0L);
    }

    void clickInASelectionWithoutDragAndDrop()
    {
        Fixture f(EditorProperties::standardKeystrokes(), withOut(EditorProperties::defaultOptions(),
                                                                  EditorOption::eoDragDropEditing));
        f.setText(QStringLiteral("abcdef"), 5, 0);
        // Position 2 lies inside the selection from 0 to 5, where a press could otherwise be the
        // start of a drag.
        const QPoint at(int(f.editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 2L)) + 1,
                        int(f.editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, 2L)) + 2);
        QTest::mousePress(f.editor.viewport(), Qt::LeftButton, {}, at);
        // Checked while the button is still down. With dragging on, Scintilla waits for the
        // release before it gives up the selection, so a check after the release would not tell
        // the two cases apart.
        QVERIFY(f.selection().isEmpty());
        QTest::mouseRelease(f.editor.viewport(), Qt::LeftButton, {}, at);
    }

    void caretShapes_data()
    {
        QTest::addColumn<int>("insert");
        QTest::addColumn<int>("overwrite");
        QTest::addColumn<bool>("overwriteMode");
        QTest::addColumn<long>("scintillaStyle");
        QTest::addColumn<bool>("drawn");

        using S = QsciScintillaBase;
        // Shapes are stored as numbers: 0 is the vertical line, 1 the horizontal line, 2 the half
        // block and 3 the block. Where Scintilla has the shape it draws it. Where it hasn't, its
        // caret is made invisible and CaretPainter draws instead, so the last two columns must
        // agree or there would be two carets or none.
        QTest::newRow("insert: vertical line") << 0 << 3 << false << long(S::CARETSTYLE_LINE) << false;
        QTest::newRow("insert: block") << 3 << 3 << false << long(S::CARETSTYLE_BLOCK) << false;
        QTest::newRow("insert: horizontal line") << 1 << 3 << false << long(S::CARETSTYLE_INVISIBLE) << true;
        QTest::newRow("insert: half block") << 2 << 3 << false << long(S::CARETSTYLE_INVISIBLE) << true;
        QTest::newRow("overwrite: block") << 0 << 3 << true << long(S::CARETSTYLE_BLOCK) << false;
        // In overwrite mode Scintilla shows its line style as a bar under the character, so the
        // horizontal line needs no drawing of ours. The vertical line does, the other way round
        // from insert mode.
        QTest::newRow("overwrite: horizontal line") << 0 << 1 << true << long(S::CARETSTYLE_LINE) << false;
        QTest::newRow("overwrite: vertical line") << 0 << 0 << true << long(S::CARETSTYLE_INVISIBLE) << true;
        QTest::newRow("overwrite: half block") << 0 << 2 << true << long(S::CARETSTYLE_INVISIBLE) << true;
    }

    void caretShapes()
    {
        QFETCH(int, insert);
        QFETCH(int, overwrite);
        QFETCH(bool, overwriteMode);
        QFETCH(long, scintillaStyle);
        QFETCH(bool, drawn);
        QWidget window;
        // The window is the parent and deletes the editor, so there is no delete here.
        auto *editor = new CodeEditor(&window);
        editor->resize(300, 200);
        EditorProperties p;
        p.insertCaret = CaretType(insert);
        p.overwriteCaret = CaretType(overwrite);
        EditorPropertyApplier::apply(*editor, p);
        editor->setText(QStringLiteral("abc\ndef"));
        editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1);
        // A blinking caret could be in its dark phase when the picture is taken below.
        editor->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0); // no blinking
        window.show();
        QApplication::setActiveWindow(&window);
        // The caret is shown while the editor has the keyboard focus, and a widget gets that once
        // its window is active. Both are waited for, as the window system may take a while.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        if (overwriteMode)
            QTest::keyClick(editor, Qt::Key_Insert); // ecToggleMode
        QCOMPARE(editor->overwriteMode(), overwriteMode);
        CaretPainter &caret = editor->caretPainter();
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETCARETSTYLE), scintillaStyle);
        QCOMPARE(caret.drawsCaret(), drawn);
        // The checks from here on ask CaretPainter for its rectangle, which matters for the shapes
        // it draws itself.
        if (!drawn)
            return;
        // The drawn shape: inverted pixels inside the character cell of "b".
        const QRect r = caret.caretRect();
        const int cellHeight = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
        const CaretPainter::Shape shape = caret.currentShape();
        // The half block may be one pixel off, because a cell of odd height can't be halved
        // evenly: 15 / 2 gives 7, and 8 is as good.
        if (shape == CaretPainter::VerticalLine)
            QVERIFY(r.width() <= 2 && r.height() == cellHeight);
        else if (shape == CaretPainter::HorizontalLine)
            QVERIFY(r.height() == 2);
        else
            QVERIFY(qAbs(r.height() - cellHeight / 2) <= 1);
        const QImage shot = editor->grab().toImage();
        // A pixel on the same row, 40 to the right of the caret, serves as the background to
        // compare with.
        const QColor paper = shot.pixelColor(r.right() + 40, r.bottom());
        // The lower left corner belongs to the vertical line, the horizontal line and the half
        // block alike, so one pixel does for the three shapes.
        QVERIFY2(shot.pixelColor(r.left(), r.bottom()) != paper, "no caret drawn");
    }

    void noCaret()
    {
        CodeEditor editor;
        EditorProperties p;
        // The half block is a shape CaretPainter would draw. An invisible Scintilla caret alone
        // would prove nothing here, since this shape has that anyway; the painter must be silent
        // too.
        p.insertCaret = CaretType::ctHalfBlock;
        p.options.set(EditorOption::eoNoCaret, true);
        EditorPropertyApplier::apply(editor, p);
        QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_GETCARETSTYLE), long(QsciScintillaBase::CARETSTYLE_INVISIBLE));
        QVERIFY(!editor.caretPainter().drawsCaret());
    }

    void gutterNumbersOfOurOwn()
    {
        CodeEditor editor;
        editor.resize(400, 300);
        editor.show();
        QString text;
        // 150 line ends make 151 lines, numbered 0 to 150 below. That needs three digits, so the
        // fourth comes from the leading zeros.
        for (int i = 0; i < 150; ++i)
            text += QStringLiteral("x\n");
        editor.setText(text);
        EditorProperties p;
        p.gutter.leadingZeros = true;
        p.gutter.zeroStart = true;
        EditorPropertyApplier::apply(editor, p);
        GutterNumbering &numbers = editor.gutterNumbering();
        QVERIFY(numbers.writesNumbers());
        QCOMPARE(numbers.textOf(0), QStringLiteral("0000"));
        QCOMPARE(numbers.textOf(9), QStringLiteral("0009"));
        // Never cut: the margin holds four digits whatever the stored 20 pixels say.
        const int needed = int(editor.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                    QsciScintillaBase::STYLE_LINENUMBER, "9999"));
        // Four nines in the line number style stand for the widest number, in the font the margin
        // really uses.
        QVERIFY(editor.marginWidth(0) >= needed);
        // Scrolled: the lines now shown get their numbers.
        editor.setFirstVisibleLine(140);
        QCoreApplication::processEvents();
        QTRY_COMPARE(numbers.textOf(145), QStringLiteral("0145"));
        // Back to plain numbers: Scintilla's own.
        EditorPropertyApplier::apply(editor, EditorProperties());
        // Default properties need neither zeros nor another start, so our own texts have to be
        // gone as well. Left in place, they would be out of date after the next change of
        // settings.
        QVERIFY(!numbers.writesNumbers());
        QVERIFY(editor.marginLineNumbers(0));
        QCOMPARE(numbers.textOf(0), QString());
    }
};

// The tests create widgets and use the clipboard, so they need a full QApplication.
QTEST_MAIN(TstEditorKeysUi)
#include "tst_editorkeys_ui.moc"
