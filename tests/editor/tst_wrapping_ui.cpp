// Word wrap in the main window's editor: the lines shown are wrapped (and
// coloured) at once, the rest while the program is idle, also when the caret
// jumps far ahead before the rest is done.
#include "editor/CaretPainter.h"
#include "editor/CodeEditor.h"
#include "editor/ScintillaExtensions.h"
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
    void aKeyWrapsOnlyTheLinesItChanged_data();
    void aKeyWrapsOnlyTheLinesItChanged();
    void aKeyAboveTheWaitingLinesLeavesThemWaiting_data();
    void aKeyAboveTheWaitingLinesLeavesThemWaiting();
};

namespace {

constexpr int Lines = 20000;
constexpr long FarLine = Lines / 2;

// A page of long lines, each wrapping into several display lines in a narrow window.
QByteArray longLinePage(int lines = Lines)
{
    QByteArray page;
    for (int i = 0; i < lines; ++i)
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

// The lines word wrap still has to lay out, [first, end); {-1, -1} when none.
QPair<long, long> wrapPending(CodeEditor *editor)
{
    return {editor->SendScintilla(sci::WrapPending, 0UL), editor->SendScintilla(sci::WrapPending, 1UL)};
}

// A narrow main window, shown, and a page of long lines for it to open.
struct NarrowWindow
{
    mft::TempAppDir app;
    QString path = app.filePath(QStringLiteral("long.htm"));
    MainWindow w{app.folders()};

    explicit NarrowWindow(int lines)
    {
        mft::writeFile(path, longLinePage(lines));
        w.resize(420, 500);
        w.show();
    }
};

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
    NarrowWindow window(Lines);
    MainWindow &w = window.w;
    const QString &path = window.path;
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

void TestWrappingUi::aKeyWrapsOnlyTheLinesItChanged_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("insertShape");
    QTest::addColumn<int>("overwriteShape");
    // The shapes Scintilla draws (a line, a block) and one drawn by the
    // editor over a hidden Scintilla caret.
    QTest::newRow("a character") << int(Qt::Key_X) << int(CaretPainter::VerticalLine) << int(CaretPainter::Block);
    QTest::newRow("a character, own caret") << int(Qt::Key_X) << int(CaretPainter::HalfBlock)
                                            << int(CaretPainter::HalfBlock);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(CaretPainter::Block) << int(CaretPainter::Block);
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(CaretPainter::VerticalLine) << int(CaretPainter::Block);
    QTest::newRow("Insert, the same shape") << int(Qt::Key_Insert) << int(CaretPainter::Block)
                                            << int(CaretPainter::Block);
    // A new caret shape changes no line's layout either.
    QTest::newRow("Insert, another shape") << int(Qt::Key_Insert) << int(CaretPainter::VerticalLine)
                                           << int(CaretPainter::Block);
    QTest::newRow("Down") << int(Qt::Key_Down) << int(CaretPainter::VerticalLine) << int(CaretPainter::Block);
}

void TestWrappingUi::aKeyWrapsOnlyTheLinesItChanged()
{
    // With word wrap on, a key that made Scintilla take every line for
    // changed (a style, a margin or the caret's look sent again) restarted
    // the wrapping of the whole page: seconds of work per key on a big one.
    QFETCH(int, key);
    QFETCH(int, insertShape);
    QFETCH(int, overwriteShape);
    NarrowWindow window(3000);
    MainWindow &w = window.w;
    const QString &path = window.path;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    CodeEditor *editor = w.editor();
    editor->caretPainter().setShapes(CaretPainter::Shape(insertShape), CaretPainter::Shape(overwriteShape));
    w.LoadDocument(path);
    w.Wordwrap1Execute();
    editor->repaint();
    QVERIFY(wrapCount(editor, 1) > 1);
    QTRY_COMPARE_WITH_TIMEOUT(wrapPending(editor), qMakePair(-1L, -1L), 30000);
    // A line well inside the page, so that a re-wrap of all would start above it.
    const long line = 1500;
    editor->SendScintilla(B::SCI_GOTOLINE, static_cast<unsigned long>(line));
    editor->SendScintilla(B::SCI_LINEEND);
    QCoreApplication::processEvents();
    QCOMPARE(wrapPending(editor), qMakePair(-1L, -1L));

    editor->setFocus();
    QTest::keyClick(editor, Qt::Key(key));
    QCoreApplication::processEvents(); // what follows the key (the window's state, the status bar)
    const QPair<long, long> pending = wrapPending(editor);
    if (pending.first != -1) {
        QVERIFY2(pending.first >= line && pending.second <= line + 3,
                 qPrintable(QStringLiteral("lines %1 to %2 wait").arg(pending.first).arg(pending.second)));
    }
    editor->repaint();
    QCOMPARE(wrapPending(editor), qMakePair(-1L, -1L));
    if (key == Qt::Key_Insert)
        QVERIFY(editor->SendScintilla(B::SCI_GETOVERTYPE) != 0);
    w.editor()->setDocumentModified(false);
}

void TestWrappingUi::aKeyAboveTheWaitingLinesLeavesThemWaiting_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<long>("linesAdded");
    QTest::newRow("a character") << int(Qt::Key_X) << 0L;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 1L;
    QTest::newRow("Backspace at a line's start") << int(Qt::Key_Backspace) << -1L;
}

void TestWrappingUi::aKeyAboveTheWaitingLinesLeavesThemWaiting()
{
    // While the background wrapping has not reached the rest of the page, a
    // key above it made the wrapping start again from the key's line (the
    // whole page, for a key at its top).
    QFETCH(int, key);
    QFETCH(long, linesAdded);
    NarrowWindow window(3000);
    MainWindow &w = window.w;
    const QString &path = window.path;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    CodeEditor *editor = w.editor();
    w.LoadDocument(path);
    w.Wordwrap1Execute();
    editor->repaint();
    const long perLine = wrapCount(editor, 1);
    QVERIFY(perLine > 1);
    // Every line waits again (as after a change of the wrap settings); the
    // first screen is wrapped at once, the rest would be while idle.
    editor->SendScintilla(B::SCI_SETWRAPVISUALFLAGS, static_cast<unsigned long>(B::SC_WRAPVISUALFLAG_END));
    editor->repaint();
    editor->setFocus();
    editor->SendScintilla(B::SCI_GOTOLINE, 3UL);
    const long waitingFrom = wrapPending(editor).first;
    QVERIFY2(waitingFrom > 5 && waitingFrom < 1000, qPrintable(QString::number(waitingFrom)));

    QTest::keyClick(editor, Qt::Key(key));
    QCOMPARE(wrapPending(editor).first, waitingFrom + linesAdded);
    editor->repaint(); // it may wrap a waiting line that comes into view
    QVERIFY(wrapPending(editor).first >= waitingFrom + linesAdded);
    // The changed line is wrapped (it holds line 3's text, now longer or
    // moved), and so is the line below it, as before.
    QCOMPARE(editor->SendScintilla(sci::WrapPending, 2UL), -1L);
    const long textLine = 3 + linesAdded;
    QVERIFY(wrapCount(editor, textLine) >= perLine);
    QCOMPARE(wrapCount(editor, textLine + 1), perLine);
    editor->setDocumentModified(false);
}

QTEST_MAIN(TestWrappingUi)
#include "tst_wrapping_ui.moc"
