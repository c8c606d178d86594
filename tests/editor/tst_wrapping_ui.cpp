// Word wrap in the main window's editor: the lines shown are wrapped (and
// coloured) at once, the rest while the program is idle, also when the caret
// jumps far ahead before the rest is done.
#include "editor/CodeEditor.h"
#include "main/MainWindow.h"
#include "settings/EditorPropertyApplier.h"

#include "TestSupport.h"

#include <QtTest>

using namespace mf;
using B = QsciScintillaBase;

class TestWrappingUi : public QObject
{
    Q_OBJECT
private slots:
    void farLinesWaitWhileTheShownOnesAreWrapped_data();
    void farLinesWaitWhileTheShownOnesAreWrapped();
    void wrapKeepsTheLayoutsOfTheShownLinesOnly();
};

namespace {

constexpr int Lines = 20000;
constexpr long FarLine = Lines / 2;

// A page of long lines, each wrapping into several display lines in a narrow window.
QByteArray longLinePage()
{
    QByteArray page;
    for (int i = 0; i < Lines; ++i)
        page += "<p class=\"note\">" + QByteArray::number(i % 10)
                + " some words that go on and on, far past the right edge of a narrow window</p>\n";
    return page;
}

// The display lines the line takes as the editor has it now (SCI_WRAPCOUNT
// would lay the line out anew to tell).
long wrapCount(CodeEditor *editor, long line)
{
    return editor->SendScintilla(B::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line + 1))
           - editor->SendScintilla(B::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line));
}

long styleAt(CodeEditor *editor, long pos)
{
    return editor->SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(pos));
}

} // namespace

void TestWrappingUi::farLinesWaitWhileTheShownOnesAreWrapped_data()
{
    QTest::addColumn<bool>("wrapBeforeLoad");
    QTest::addColumn<bool>("typeThenDown");
    QTest::newRow("switched on, Ctrl+End") << false << false;
    QTest::newRow("switched on, a key typed, Down") << false << true;
    QTest::newRow("on at the load (restored), Ctrl+End") << true << false;
}

void TestWrappingUi::farLinesWaitWhileTheShownOnesAreWrapped()
{
    QFETCH(bool, wrapBeforeLoad);
    QFETCH(bool, typeThenDown);
    mft::TempAppDir app;
    const QString path = app.filePath(QStringLiteral("long.htm"));
    mft::writeFile(path, longLinePage());
    MainWindow w(app.folders());
    w.resize(420, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    CodeEditor *editor = w.editor();
    // Lines far from the screen are wrapped before they are coloured; in
    // this font and width a coloured line (bold tags) and a plain one wrap
    // into as many display lines, which the counts below rely on.
    EditorProperties properties = EditorPropertyApplier::read(*editor);
    properties.font.name = QStringLiteral("DejaVu Sans Mono");
    properties.font.height = -13;
    EditorPropertyApplier::apply(*editor, properties);
    if (wrapBeforeLoad) {
        // As at a start-up: the window is shown, wrapped, before the file is opened.
        w.Wordwrap1Execute();
        editor->repaint();
    }
    w.LoadDocument(path);
    if (!wrapBeforeLoad)
        w.Wordwrap1Execute();
    editor->repaint();
    // The lines on screen are wrapped at once; every line wraps alike.
    const long perLine = wrapCount(editor, 1);
    QVERIFY2(perLine > 1, "the window must be narrow enough for the lines to wrap");

    // No event is processed from here on, so nothing is wrapped while idle.
    if (typeThenDown) {
        // Typing marks its line for wrapping again; Down moves a display
        // line at a time, so Page Down leaves the first line.
        QTest::keyClick(editor, Qt::Key_X);
        QTest::keyClick(editor, Qt::Key_PageDown);
    } else {
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    }
    editor->repaint();
    const long caretLine = editor->caretLine() - 1;
    if (typeThenDown)
        QVERIFY(caretLine > 0 && caretLine < 100);
    else
        QCOMPARE(caretLine, long(Lines)); // the empty last line
    // The caret's line and its neighbours are wrapped and shown, coloured...
    const long shown = caretLine == Lines ? caretLine - 1 : caretLine;
    QCOMPARE(wrapCount(editor, shown), perLine);
    const long first = editor->SendScintilla(B::SCI_GETFIRSTVISIBLELINE);
    const long caretDisplay = editor->SendScintilla(B::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(caretLine));
    QVERIFY(caretDisplay >= first);
    QVERIFY(caretDisplay < first + editor->SendScintilla(B::SCI_LINESONSCREEN));
    const long shownStart = editor->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(shown));
    const long lineOneStart = editor->SendScintilla(B::SCI_POSITIONFROMLINE, 1UL);
    QCOMPARE(styleAt(editor, shownStart + 1), styleAt(editor, lineOneStart + 1));    // the tag
    QCOMPARE(styleAt(editor, shownStart + 20), styleAt(editor, lineOneStart + 20));  // the text
    QVERIFY(styleAt(editor, lineOneStart + 1) != styleAt(editor, lineOneStart + 20));
    // ...while the lines far away wait: the jump did not wrap the whole page first.
    QCOMPARE(wrapCount(editor, FarLine), 1L);

    // While idle, the rest is wrapped, and the caret's line stays in view.
    QTRY_COMPARE_WITH_TIMEOUT(wrapCount(editor, FarLine), perLine, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(wrapCount(editor, Lines - 100), perLine, 60000);
    editor->repaint();
    const long firstAfter = editor->SendScintilla(B::SCI_GETFIRSTVISIBLELINE);
    const long caretDisplayAfter =
        editor->SendScintilla(B::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(caretLine));
    QVERIFY(caretDisplayAfter >= firstAfter);
    QVERIFY(caretDisplayAfter < firstAfter + editor->SendScintilla(B::SCI_LINESONSCREEN));
    // The idle wrapping goes in slices: the last lines may come a slice after line Lines - 100.
    QTRY_COMPARE_WITH_TIMEOUT(editor->SendScintilla(B::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(Lines)),
                              Lines * perLine, 60000);
    w.editor()->setDocumentModified(false);
}

void TestWrappingUi::wrapKeepsTheLayoutsOfTheShownLinesOnly()
{
    // QScintilla keeps the layout of every line of a wrapped document: about
    // 800 bytes a line, twelve times the size of a big page.
    CodeEditor editor;
    editor.setWrapMode(QsciScintilla::WrapWord);
    QCOMPARE(editor.SendScintilla(B::SCI_GETLAYOUTCACHE), long(B::SC_CACHE_PAGE));
    QCOMPARE(editor.wrapMode(), QsciScintilla::WrapWord);
    editor.setWrapMode(QsciScintilla::WrapNone);
    QCOMPARE(editor.SendScintilla(B::SCI_GETLAYOUTCACHE), long(B::SC_CACHE_CARET));
    QCOMPARE(editor.wrapMode(), QsciScintilla::WrapNone);
}

QTEST_MAIN(TestWrappingUi)
#include "tst_wrapping_ui.moc"
