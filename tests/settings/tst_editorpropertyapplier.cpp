// The stored editor properties applied to the editor control and read back.
#include "TestSupport.h"
#include "editor/CaretPainter.h"
#include "editor/CodeEditor.h"
#include "editor/EditorBookmarks.h"
#include "editor/EditorCommands.h"
#include "settings/EditorPropertyApplier.h"
#include "editor/GutterNumbering.h"
#include "settings/ShortcutCode.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace mf;

namespace {

// Every member away from its default.
EditorProperties changedProperties()
{
    EditorProperties p;
    p.gutter.autoSize = true;
    p.gutter.borderStyle = GutterBorderStyle::gbsRight;
    p.gutter.color = Colour::rgb(10, 20, 30);
    p.gutter.borderColor = Colour::system(13);
    p.gutter.cursor = -3;
    p.gutter.digitCount = 6;
    p.gutter.font.name = QStringLiteral("DejaVu Sans Mono");
    // A negative height is a size in pixels; the one of -15 set for the text font below is later
    // expected back as a pixel size of 15.
    p.gutter.font.height = -14;
    p.gutter.leadingZeros = true;
    p.gutter.leftOffset = 7;
    p.gutter.rightOffset = 5;
    p.gutter.useFontStyle = false;
    p.gutter.width = 44;
    p.gutter.zeroStart = true;
    p.gutter.lineNumberStart = 3;
    p.gutter.gradient = true;
    p.gutter.gradientSteps = 12;
    p.rightEdge = 100;
    p.rightEdgeColor = Colour::rgb(255, 0, 0);
    p.tabWidth = 4;
    p.extraLineSpacing = 5;
    // Filled by position, so the values depend on the order in which the struct declares its
    // members.
    p.bookMarkOptions = {false, false, false, 4, 9};
    p.font.name = QStringLiteral("DejaVu Sans Mono");
    p.font.height = -15;
    p.font.style = fsItalic | fsUnderline;
    p.font.charset = 238;
    p.font.color = Colour::rgb(1, 2, 3);
    p.font.pitch = FontPitch::fpFixed;
    // This set replaces the default options as a whole. What it leaves out counts too: without
    // eoTabsToSpaces the editor is later expected to indent with tabs.
    p.options = EditorOptions{EditorOption::eoAltSetsColumnMode, EditorOption::eoShowSpecialChars,
                              EditorOption::eoScrollPastEof, EditorOption::eoTabIndent,
                              EditorOption::eoHideShowScrollbars, EditorOption::eoTrimTrailingSpaces};
    p.overwriteCaret = CaretType::ctHorizontalLine;
    p.insertCaret = CaretType::ctHalfBlock;
    // The default key table is replaced by these two entries, one with a second key code and one
    // with zero there, so the round trip covers both forms.
    p.keystrokes = {KeyStroke{1, 0x4000 + 'K', 0x4000 + 'B'}, KeyStroke{2, 0x27, 0}};
    p.wantTabs = true;
    p.wordWrap = true;
    return p;
}

// Asks Scintilla itself which caret style is active. The result is a long, so callers cast the
// CARETSTYLE constants to long, as QCOMPARE wants both sides of one type.
long caretStyle(CodeEditor &e)
{
    return e.SendScintilla(QsciScintillaBase::SCI_GETCARETSTYLE);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests build their own editors and share no members, so they don't
// depend on the order in which they run.
class TstEditorPropertyApplier : public QObject
{
    Q_OBJECT

private slots:
    void readGivesBackWhatWasApplied_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("defaults") << false;
        QTest::newRow("every member changed") << true;
    }

    // Applies a set of properties to a fresh editor and expects read to return an equal set, once
    // for the defaults and once for changedProperties.
    void readGivesBackWhatWasApplied()
    {
        QFETCH(bool, changed);
        const EditorProperties p = changed ? changedProperties() : EditorProperties();
        CodeEditor editor;
        EditorPropertyApplier::apply(editor, p);
        const EditorProperties back = EditorPropertyApplier::read(editor);
        // QCOMPARE leaves the test at the first mismatch, so font, gutter and options are compared
        // on their own first to narrow down a failure. The comparison of the whole set then covers
        // the rest, such as carets and keystrokes.
        QCOMPARE(back.font, p.font);
        QCOMPARE(back.gutter, p.gutter);
        QCOMPARE(back.options.bits(), p.options.bits());
        QVERIFY(back == p);
    }

    void appliedPropertiesShowInTheEditor()
    {
        CodeEditor editor;
        const EditorProperties p = changedProperties();
        EditorPropertyApplier::apply(editor, p);
        QCOMPARE(editor.edgeMode(), QsciScintilla::EdgeLine);
        QCOMPARE(editor.edgeColumn(), 100);
        QCOMPARE(editor.edgeColor(), QColor(255, 0, 0));
        QCOMPARE(editor.tabWidth(), 4);
        // Scintilla has no single line spacing value. The extra pixels are divided between ascent
        // and descent, and only their sum has to equal extraLineSpacing.
        QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_GETEXTRAASCENT)
                     + editor.SendScintilla(QsciScintillaBase::SCI_GETEXTRADESCENT),
                 5L);
        QCOMPARE(editor.wrapMode(), QsciScintilla::WrapWord);
        // Auto size: as wide as six digits (DigitCount) need, numbers from zero with leading zeros.
        const int sixDigits = int(editor.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                       QsciScintillaBase::STYLE_LINENUMBER, "999999"));
        // Both sides are in pixels: the measured text plus 6 pixels of room. With autoSize on, the
        // stored width of 44 doesn't decide the result.
        QCOMPARE(editor.marginWidth(0), sixDigits + 6);
        QCOMPARE(editor.gutterNumbering().textOf(0), QStringLiteral("000000"));
        // Needs this face on the machine, or as the system's fixed-width font, because toQFont
        // replaces a missing face with that one.
        QCOMPARE(editor.font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(editor.font().pixelSize(), 15);
        QVERIFY(editor.font().italic() && editor.font().underline() && !editor.font().bold());
        QCOMPARE(editor.whitespaceVisibility(), QsciScintilla::WsVisible);
        QVERIFY(editor.tabIndents());
        QVERIFY(editor.indentationsUseTabs()); // eoTabsToSpaces is off
        // Zero means that the view may scroll beyond the last line, which is what eoScrollPastEof
        // asks for.
        QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_GETENDATLASTLINE), 0L);
        // A half block is drawn over the text, Scintilla's caret hidden.
        QCOMPARE(caretStyle(editor), long(QsciScintillaBase::CARETSTYLE_INVISIBLE));
        QVERIFY(editor.caretPainter().drawsCaret());
    }

    void gutterHiddenAndRightEdgeOff()
    {
        CodeEditor editor;
        EditorProperties p;
        p.gutter.visible = false;
        p.rightEdge = 0;
        EditorPropertyApplier::apply(editor, p);
        QCOMPARE(editor.marginWidth(0), 0);
        QCOMPARE(editor.edgeMode(), QsciScintilla::EdgeNone);
        // A margin width of 0 and a switched-off edge must still read back as visible = false and
        // rightEdge = 0, with the other members at their defaults.
        QVERIFY(EditorPropertyApplier::read(editor) == p);
    }

    void lineNumbersAreNeverCut()
    {
        CodeEditor editor;
        QString text;
        // 1200 lines, each ended by a newline, make the highest line number four digits long,
        // hence the measurement of "9999" below.
        for (int i = 1; i <= 1200; ++i)
            text += QString::number(i) + QLatin1Char('\n');
        editor.setText(text);
        EditorProperties p; // a 20-pixel gutter
        EditorPropertyApplier::apply(editor, p);
        const int needed = int(editor.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                    QsciScintillaBase::STYLE_LINENUMBER, "9999"));
        // Strictly greater, so that the digits don't fill the margin from edge to edge. The actual
        // width is printed on failure.
        QVERIFY2(editor.marginWidth(0) > needed, qPrintable(QString::number(editor.marginWidth(0))));
        // The stored width stays what it was.
        QCOMPARE(EditorPropertyApplier::read(editor).gutter.width, 20);
    }

    void caretFollowsInsertAndOverwriteMode()
    {
        CodeEditor editor;
        EditorProperties p; // insert: vertical line, overwrite: block
        EditorPropertyApplier::apply(editor, p);
        QCOMPARE(caretStyle(editor), long(QsciScintillaBase::CARETSTYLE_LINE));
        // The key event is delivered straight to the editor, so the window needs neither to be
        // shown nor to have the focus.
        QTest::keyClick(&editor, Qt::Key_Insert);
        QVERIFY(editor.overwriteMode());
        QCOMPARE(caretStyle(editor), long(QsciScintillaBase::CARETSTYLE_BLOCK));
        QTest::keyClick(&editor, Qt::Key_Insert);
        QCOMPARE(caretStyle(editor), long(QsciScintillaBase::CARETSTYLE_LINE));

        // Insert was pressed twice, so the editor is back in insert mode and the second apply has
        // to show the new insert caret at once.
        p.insertCaret = CaretType::ctBlock;
        p.overwriteCaret = CaretType::ctHorizontalLine; // a bar under the character
        EditorPropertyApplier::apply(editor, p);
        QCOMPARE(caretStyle(editor), long(QsciScintillaBase::CARETSTYLE_BLOCK));
        QTest::keyClick(&editor, Qt::Key_Insert);
        // In overwrite mode Scintilla draws its line style as a bar under the character, so the
        // horizontal line is expected as CARETSTYLE_LINE too.
        QCOMPARE(caretStyle(editor), long(QsciScintillaBase::CARETSTYLE_LINE));
    }

    void wantTabs_data()
    {
        QTest::addColumn<bool>("want");
        QTest::newRow("off: Tab moves the focus") << false;
        QTest::newRow("on: Tab goes into the text") << true;
    }

    void wantTabs()
    {
        QFETCH(bool, want);
        // The window is on the stack and owns the layout and both children, which are deleted with
        // it. The line edit is created after the editor and so follows it in the tab order.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *editor = new CodeEditor(&window);
        auto *next = new QLineEdit(&window);
        layout->addWidget(editor);
        layout->addWidget(next);
        EditorProperties p;
        p.wantTabs = want;
        EditorPropertyApplier::apply(*editor, p);
        window.show();
        QApplication::setActiveWindow(&window);
        // hasFocus is true only in the active window, so activation has to be awaited before the
        // focus is set and checked.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(next->hasFocus(), !want);
        // Tabs become spaces (eoTabsToSpaces is on by default).
        QCOMPARE(editor->text(), want ? QString(8, QLatin1Char(' ')) : QString());
        if (!want) {
            // Shift+Tab reaches a Qt widget as Key_Backtab. It must lead back into the editor, so
            // that the focus can travel both ways.
            QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(editor->hasFocus());
        }
    }

    void bookmarkKeys_data()
    {
        QTest::addColumn<bool>("enableKeys");
        QTest::addColumn<bool>("moved"); // "set bookmark 3" moved to Ctrl+Shift+F5
        QTest::newRow("standard keys") << true << false;
        QTest::newRow("set key moved") << true << true;
        QTest::newRow("keys disabled") << false << false;
    }

    void bookmarkKeys()
    {
        QFETCH(bool, enableKeys);
        QFETCH(bool, moved);
        CodeEditor editor;
        editor.setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n"));
        EditorProperties p;
        p.bookMarkOptions.enableKeys = enableKeys;
        // The set commands are numbered in sequence, so ecSetMarker0 + 3 is the one for bookmark
        // 3, and VkF1 + 4 is F5. The table has to be changed before apply hands it to the editor.
        if (moved)
            for (KeyStroke &k : p.keystrokes)
                if (k.command == number(EditorCommand::ecSetMarker0) + 3)
                    k.shortCut = ShortcutCode::make(ShortcutCode::VkF1 + 4, true, true);
        EditorPropertyApplier::apply(editor, p);
        EditorBookmarks &bookmarks = editor.bookmarks();
        QCOMPARE(editor.marginWidth(EditorBookmarks::Margin), EditorBookmarks::GlyphWidth);

        editor.moveCaretToLine(3);
        QTest::keyClick(&editor, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(bookmarks.line(3), enableKeys && !moved ? 2 : -1);
        if (moved) {
            QTest::keyClick(&editor, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(bookmarks.line(3), 2);
        }
        editor.moveCaretToLine(8);
        QTest::keyClick(&editor, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(editor.caretLine(), enableKeys ? 3 : 8);
        if (!enableKeys)
            return;
        // Set again on its own line: removed.
        QTest::keyClick(&editor, moved ? Qt::Key_F5 : Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(bookmarks.line(3), -1);
    }

    void bookmarkMovesToTheCaretLine()
    {
        CodeEditor editor;
        editor.setText(QStringLiteral("a\nb\nc\n"));
        EditorProperties p;
        // Hiding the glyphs only takes the margin away; bookmarks can still be set and moved.
        p.bookMarkOptions.glyphsVisible = false;
        EditorPropertyApplier::apply(editor, p);
        QCOMPARE(editor.marginWidth(EditorBookmarks::Margin), 0);
        EditorBookmarks &bookmarks = editor.bookmarks();
        editor.moveCaretToLine(1);
        bookmarks.toggle(5);
        editor.moveCaretToLine(3);
        // Toggling removes a bookmark only on its own line. From another line it moves: bookmark 5
        // goes from index 0 to index 2 and leaves no marker behind.
        bookmarks.toggle(5);
        QCOMPARE(bookmarks.line(5), 2);
        QCOMPARE(editor.markersAtLine(0), 0u);
        // Bookmark 6 was never set, so the jump reports false.
        QVERIFY(!bookmarks.jump(6));
    }

    void missingFaceGetsAFixedPitchStandIn()
    {
        EditorFont stored;
        stored.name = QStringLiteral("Nonesuch Mono");
        const QFont font = EditorPropertyApplier::toQFont(stored);
        // Shown in the desktop's fixed-width face; read back, the stored name is kept.
        QCOMPARE(font.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        // Every character as wide as the next (the font system's own flag is unreliable).
        const QFontMetrics metrics(font);
        // Narrow and wide letters take the same room only in a fixed-pitch face. The message names
        // the face that was really used.
        QVERIFY2(metrics.horizontalAdvance(QStringLiteral("iiii")) == metrics.horizontalAdvance(QStringLiteral("WWWW")),
                 qPrintable(QFontInfo(font).family()));
        // The font alone no longer carries the missing name, so the stored font is passed along
        // for fromQFont to take it from.
        QCOMPARE(EditorPropertyApplier::fromQFont(font, stored), stored);
    }
};

// Supplies main with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstEditorPropertyApplier)
#include "tst_editorpropertyapplier.moc"
