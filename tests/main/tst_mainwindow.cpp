// The main window's start, document load, tidy run, message clicks and close.
#include "editor/CodeEditor.h"
#include "editor/SchemeLexer.h"
#include <QFileDialog>
#include "main/CommandSet.h"
#include "main/DiskChanges.h"
#include "main/DocumentController.h"
#include "main/DocumentWindows.h"
#include "main/MainWindow.h"
#include "main/TidyController.h"
#include "settings/EditorOptionsDialog.h"
#include "tidy/MessageList.h"
#include "tidy/TidyRun.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace mf;

namespace {

// Every line, the last included, ends with a line feed, so an editor counts one more, empty line:
// numberedLines(105) shows as 106 lines and numberedLines(2000) as 2001. The margin and click
// tests rely on that extra line.
QByteArray numberedLines(int n)
{
    QByteArray text;
    for (int i = 1; i <= n; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    return text;
}

// The qualified call is needed: an unqualified editorBytes in here would find this function
// itself, which takes a window and not an editor.
QByteArray editorBytes(const MainWindow &w)
{
    return mft::editorBytes(w.editor());
}

// A fake tidy whose pass 2 reports one warning and appends a marker to the text.
const QByteArray WarningTidy =
    "#!/bin/sh\n"
    "case \"$6\" in\n"
    "  *errsx1.txt) : > \"$6\"; cp \"$7\" \"$4\" ;;\n"
    "  *) printf 'line 2 column 1 - Warning: something\\n' > \"$6\"; { cat \"$7\"; printf '<!-- tidied -->'; } > \"$4\" ;;\n"
    "esac\n";

} // namespace

// Takes the URL View in browser opens, so no browser starts.
class UrlSink : public QObject
{
    Q_OBJECT
public slots:
    // Must be a slot of a Q_OBJECT class, because QDesktopServices finds the method at run time by
    // the name given as a string in writePreview.
    void open(const QUrl &) {}
};

namespace {

// Writes the window's preview beside its document, as View in browser does
// for a modified document, and leaves the document unmodified.
void writePreview(MainWindow &w)
{
    // Sets the flag without touching the text, so the preview is written while the document's
    // bytes stay as they were loaded.
    w.editor()->setDocumentModified(true);
    UrlSink sink;
    // The handler is registered for the whole process and for the scheme "file", the one a local
    // preview is opened with.
    QDesktopServices::setUrlHandler("file", &sink, "open");
    w.ViewInBrowser1Execute();
    // Has to come before the function returns, as sink is a local object and the registration
    // refers to it.
    QDesktopServices::unsetUrlHandler("file");
    // With the flag cleared, a later load or close meets an unmodified document and has no reason
    // to ask about saving.
    w.editor()->setDocumentModified(false);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the same name plus _data supplies its
// rows. One object serves the whole run, so m_docs is a single folder shared by the tests: a file
// left by one is visible to the next, and startWithMissingFile needs a name that no other test
// writes there.
class TstMainWindow : public QObject
{
    Q_OBJECT

    mft::DocFolder m_docs;

    // Writes the bytes under the given name in the shared folder and returns the path to hand to a
    // window. The name may contain a subfolder, as in "gone/page.htm".
    QString document(const QString &name, const QByteArray &bytes) { return m_docs.document(name, bytes); }

private slots:
    void startWithoutDocument()
    {
        // Declared before the window, so it is destroyed after it and the folders outlive their
        // user. Each test makes its own, which lets this one expect an empty recent list.
        mft::TempAppDir app;
        MainWindow w(app.folders());
        QCOMPARE(w.windowTitle(), QStringLiteral("Marrowfane"));
        QVERIFY(w.document().path().isEmpty());
        QCOMPARE(w.messageList()->messages()->rowCount(), 0);
        QVERIFY(w.statusPanel(2)->text().isEmpty());
        QVERIFY(w.recentList().items().isEmpty());
        QCOMPARE(w.versionText(), QStringLiteral("2.2.0.10"));
        // Read before show(), because showing the window may move or shrink it to fit the screen.
        QCOMPARE(w.geometry().size(), QSize(676, 651));
        QVERIFY(!w.commands()->command("Close1")->isEnabled());
        // Shown for the first time, the built-in place lies wholly on the
        // small test screen (800 pixels wide: 369 + 676 would run off it).
        w.show();
        // Tests containment and not an exact place, so the check does not depend on where the
        // window is put.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(w.geometry()));
    }

    // A file named on the command line that does not exist is a new, empty
    // document of that name: the status bar says so, it joins the recent
    // list only once written, and the first Save writes it.
    void startWithMissingFile()
    {
        mft::TempAppDir app;
        const QString path = m_docs.filePath("new.css");
        MainWindow w(app.folders(), {path});
        QCOMPARE(w.windowTitle(), QStringLiteral("Marrowfane [new.css]"));
        QCOMPARE(w.document().path(), path);
        QVERIFY(w.editor()->isTextEmpty());
        QVERIFY(!w.editor()->isDocumentModified());
        QVERIFY(w.recentList().items().isEmpty());
        // The highlighter follows the name alone, as there is no content to look at yet. The cast
        // is there because QCOMPARE wants both sides to have the same type.
        QCOMPARE(w.editor()->lexer(), static_cast<QsciLexer *>(w.cssLexer()));
        QCOMPARE(w.documents()->diskChanges()->notePanel()->text(),
                 QStringLiteral("new.css is a new file: it is written at the first Save"));
        // Opening a missing name must not create the file; it appears only through the save below.
        QVERIFY(!QFile::exists(path));

        QTest::keyClicks(w.editor(), "p {}");
        w.btSaveClick();
        QCOMPARE(mft::readFile(path), QByteArray("p {}"));
        QVERIFY(!w.editor()->isDocumentModified());
        QVERIFY(w.documents()->diskChanges()->notePanel()->text().isEmpty());
    }

    // Each file named opens in a window of its own, in order.
    void everyFileNamedHasAWindow()
    {
        // The missing file stands between two existing ones, so a window that was skipped or
        // reordered would shift the indexes checked below.
        mft::TempAppDir app;
        const QString a = document("a.htm", "A");
        const QString missing = m_docs.filePath("missing.htm");
        const QString b = document("b.htm", "B");
        const auto windows = openDocumentWindows(app.folders(), {a, missing, b});
        QCOMPARE(windows.size(), size_t(3));
        QCOMPARE(windows[0]->document().path(), a);
        QCOMPARE(editorBytes(*windows[0]), QByteArray("A"));
        QCOMPARE(windows[1]->document().path(), missing);
        QVERIFY(windows[1]->editor()->isTextEmpty());
        QCOMPARE(windows[2]->document().path(), b);
        QCOMPARE(editorBytes(*windows[2]), QByteArray("B"));
        // The recent list every window shares holds both files that exist.
        QCOMPARE(windows[2]->recentList().items(), (QStringList{b, a}));

        // An empty list of names still yields one window, holding a document without a path.
        const auto single = openDocumentWindows(app.folders(), {});
        QCOMPARE(single.size(), size_t(1));
        QVERIFY(single[0]->document().path().isEmpty());
    }

    void startWithDocument()
    {
        mft::TempAppDir app;
        // The byte e9 followed by "<" is not valid UTF-8, so the file must be taken as a
        // single-byte encoding. The mixed content, a CRLF break and no break at the end, shows
        // whether loading or saving normalises anything.
        const QByteArray bytes = "<p>caf\xe9</p>\r\n<p>two</p>";
        const QString path = document("start.htm", bytes);
        // A window opens the first name it is given; the second leaves no trace in the title or
        // the recent list. Opening several names is the job of openDocumentWindows.
        MainWindow w(app.folders(), {path, "ignored.htm"});
        QCOMPARE(w.windowTitle(), QStringLiteral("Marrowfane [start.htm]"));
        QCOMPARE(w.document().path(), path);
        QCOMPARE(w.recentList().items(), QStringList{path});
        QCOMPARE(editorBytes(w), bytes);
        QVERIFY(!w.editor()->isUtf8());
        QVERIFY(!w.editor()->isDocumentModified());
        QCOMPARE(w.editor()->caretLine(), 1);
        // Saved unchanged, every byte comes back.
        w.btSaveClick();
        QCOMPARE(mft::readFile(path), bytes);
    }

    void relativeArgumentBecomesAbsolute()
    {
        mft::TempAppDir app;
        document("rel.htm", "<p>r</p>");
        const QString before = QDir::currentPath();
        // The current folder belongs to the process, so it is changed just for the construction
        // and then put back for the tests that follow. Comparing after the restore shows that the
        // path was made absolute while the window was being built.
        QDir::setCurrent(m_docs.path());
        MainWindow w(app.folders(), {"rel.htm"});
        QDir::setCurrent(before);
        QCOMPARE(w.document().path(), m_docs.filePath("rel.htm"));
    }

    void lexerByExtension_data()
    {
        // The number is an index into the expected array of lexerByExtension: 0 page, 1 CSS, 2
        // JavaScript. "a.CsS" checks that case is ignored, "a.json" that "js" is not matched as a
        // mere prefix, and "Makefile" that a name without extension falls back to the page lexer.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("which");
        QTest::newRow("css") << "a.CsS" << 1;
        QTest::newRow("js") << "a.js" << 2;
        QTest::newRow("htm") << "a.htm" << 0;
        QTest::newRow("json") << "a.json" << 0;
        QTest::newRow("none") << "Makefile" << 0;
    }

    void lexerByExtension()
    {
        QFETCH(QString, name);
        QFETCH(int, which);
        mft::TempAppDir app;
        MainWindow w(app.folders());
        w.LoadDocument(document(name, "x"));
        // The order must match the numbers in the which column.
        QsciLexer *expected[] = {w.pageLexer(), w.cssLexer(), w.javaScriptLexer()};
        QCOMPARE(w.editor()->lexer(), expected[which]);
    }

    void unreadableFileChangesNothingAfterHighlighter()
    {
        mft::TempAppDir app;
        const QString path = document("keep.htm", "<p>keep</p>");
        MainWindow w(app.folders(), {path});
        // Scintilla takes the byte count separately from the text, so 5 has to equal the length of
        // "typed". The edit makes the document modified, which the failed load must preserve.
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 5ul, "typed");
        w.messageList()->messages()->append({{"line 1 - Warning: x", mkWarning}});
        try {
            w.LoadDocument(m_docs.path()); // a folder cannot be read as a document
            // QFAIL records the failure and returns from the test, so the catch below does not
            // hide it.
            QFAIL("no error");
        } catch (const std::exception &) {
        }
        QCOMPARE(editorBytes(w), QByteArray("<p>keep</p>typed"));
        QVERIFY(w.editor()->isDocumentModified());
        QCOMPARE(w.document().path(), path);
        QCOMPARE(w.windowTitle(), QStringLiteral("Marrowfane [keep.htm]"));
        QCOMPARE(w.recentList().count(), 1);
        QCOMPARE(w.messageList()->messages()->rowCount(), 1); // still about the text kept
        // A single undo removes just the appended text, which shows that the failed load also left
        // the undo history intact.
        w.editor()->undo();
        QCOMPARE(editorBytes(w), QByteArray("<p>keep</p>"));
    }

    void loadDeletesOldPreviewOnly()
    {
        mft::TempAppDir app;
        QTemporaryDir other;
        const QString first = document("first.htm", "a");
        MainWindow w(app.folders(), {first});
        writePreview(w);
        // Without this check the later one for its absence would pass even if no preview had ever
        // been written.
        QVERIFY(QFile::exists(m_docs.filePath("~temp.htm")));
        // Has the same name as a preview but lies in the folder of the document about to be
        // loaded. It must survive, since the window has written no preview there.
        mft::writeFile(other.filePath("~temp.htm"), "elsewhere");
        mft::writeFile(other.filePath("second.htm"), "b");
        w.LoadDocument(other.filePath("second.htm"));
        QVERIFY(!QFile::exists(m_docs.filePath("~temp.htm")));
        QVERIFY(QFile::exists(other.filePath("~temp.htm")));
        QCOMPARE(w.openDialog()->directory().absolutePath(), other.path());
        QCOMPARE(w.saveAsDialog()->directory().absolutePath(), other.path());
    }

    void fileDialogsShowTheDocumentsFolder_data()
    {
        // The two rows cover two paths to the same result: a dialog first made after the load has
        // to start in the current document's folder, and one that already exists has to be moved
        // there by the load.
        QTest::addColumn<bool>("madeBeforeTheLoad");
        QTest::newRow("made when first wanted") << false;
        QTest::newRow("made before the load") << true;
    }

    void fileDialogsShowTheDocumentsFolder()
    {
        // The dialogs are made when first wanted: a file dialog lists and
        // watches its folder, which a start need not wait for.
        QFETCH(bool, madeBeforeTheLoad);
        mft::TempAppDir app;
        QTemporaryDir other;
        MainWindow w(app.folders(), {document("first.htm", "a")});
        // findChildren searches the window's descendants at any depth, so an empty result means
        // that construction made no such dialog as a child of the window.
        QVERIFY(w.findChildren<QFileDialog *>().isEmpty());
        QVERIFY(w.findChildren<EditorOptionsDialog *>().isEmpty());
        if (madeBeforeTheLoad) {
            QCOMPARE(w.openDialog()->directory().absolutePath(), m_docs.path());
            QCOMPARE(w.saveAsDialog()->directory().absolutePath(), m_docs.path());
        }
        mft::writeFile(other.filePath("second.htm"), "b");
        w.LoadDocument(other.filePath("second.htm"));
        QCOMPARE(w.openDialog()->directory().absolutePath(), other.path());
        QCOMPARE(w.saveAsDialog()->directory().absolutePath(), other.path());
        QCOMPARE(w.openDialog()->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(w.saveAsDialog()->acceptMode(), QFileDialog::AcceptSave);
        // Still two after repeated calls of both getters, so each getter returns the dialog it
        // made before instead of making another.
        QCOMPARE(w.findChildren<QFileDialog *>().size(), 2);
        QVERIFY(w.optionsDialog());
        QCOMPARE(w.optionsDialog(), w.findChild<EditorOptionsDialog *>());
    }

    void ctrlRRunsTidyAndUndoBringsTextBack()
    {
        mft::TempAppDir app;
        // The script picks its branch by the name of the message file, its sixth argument. For a
        // name ending in errsx1.txt it leaves the messages empty and copies the input, so the
        // marker is added by the other pass alone and appears once in the result.
        app.installFakeTidy(WarningTidy);
        const QString path = document("tidy.htm", "<p>one</p>\n<p>two</p>\n");
        MainWindow w(app.folders(), {path});
        w.show();
        // Key presses trigger shortcuts only in the active window, so Ctrl+R sent too early would
        // be lost.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.editor()->setFocus();
        // The caret is at the start of a freshly loaded document, so the X lands before the first
        // tag.
        QTest::keyClicks(w.editor(), "X"); // an unsaved edit
        const QByteArray beforeRun = editorBytes(w);
        QTest::keyClick(w.editor(), Qt::Key_R, Qt::ControlModifier);
        // The run goes on while events are processed, so the test polls and lets the event loop
        // turn, for at most 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!w.tidy()->isRunning(), 30000);
        QCOMPARE(w.messageList()->messages()->rowCount(), 1);
        QCOMPARE(w.messageList()->messages()->entry(0).Kind, qint32(mkWarning));
        QCOMPARE(w.statusPanel(2)->text(), QStringLiteral("1 warning"));
        // The unsaved edit was part of what tidy checked.
        QCOMPARE(editorBytes(w), QByteArray("X<p>one</p>\n<p>two</p>\n<!-- tidied -->"));
        QVERIFY(w.editor()->isDocumentModified());
        QCOMPARE(w.editor()->caretLine(), 1);
        QCOMPARE(w.editor()->caretColumn(), 1);
        // The run is one undo step: the unsaved edit comes back whole.
        QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
        // beforeRun contains the X, so the undo must take back the run and stop before the typing.
        QCOMPARE(editorBytes(w), beforeRun);
    }

    void clickOnMessage_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("caret");
        QTest::newRow("line 1") << 1 << 1 << 1;
        QTest::newRow("line 9") << 9 << 4 << 9;
        QTest::newRow("line 1234") << 1234 << 1229 << 1234;
        QTest::newRow("beyond the end") << 5000 << -1 << 2001;
    }

    void clickOnMessage()
    {
        QFETCH(int, line);
        QFETCH(int, top);
        QFETCH(int, caret);
        mft::TempAppDir app;
        MainWindow w(app.folders(), {document("long.htm", numberedLines(2000))});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The summary takes row 0, so the warning to be clicked is row 1.
        w.messageList()->messages()->append({{TidyRun::summaryText(), mkErrorSummary},
                                     {QStringLiteral("line %1 column 3 - Warning: x").arg(line), mkWarning}});
        // Focus starts in the list, so finding it in the editor at the end proves that the click
        // moved it.
        w.messageList()->setFocus();
        // visualRect gives viewport coordinates, which is why the click below goes to the viewport
        // and not to the list itself.
        const QRect rect = w.messageList()->visualRect(w.messageList()->messages()->index(1));
        QTest::mouseClick(w.messageList()->viewport(), Qt::LeftButton, {}, rect.center());
        if (top > 0)
            QCOMPARE(w.editor()->topLine(), top);
        QCOMPARE(w.editor()->caretLine(), caret);
        // A valid colour means that the target line is highlighted; the next test expects an
        // invalid one when a click leads nowhere.
        QVERIFY(w.editor()->activeLineColor().isValid());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.editor()));
    }

    // An entry that names no line (a failure of the run) has nowhere to go:
    // a click on it changes nothing and reports nothing.
    void clickWithoutLineNumberDoesNothing()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders(), {document("short.htm", numberedLines(200))});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QString text = QStringLiteral("The program tidy could not be started");
        // Three kinds of entry without a line: a success note, a failure of the run, and the bare
        // word "line", which begins like a located message but has no number after it.
        w.messageList()->messages()->append({{TidyRun::okText(), mkOk}, {text, mkError}, {QStringLiteral("line"), mkWarning}});
        w.editor()->setTopLine(10);
        // setCursorPosition counts lines from 0 while caretLine counts from 1, so 12 here is the
        // 13 expected below.
        w.editor()->setCursorPosition(12, 0);
        // Prepared before the clicks, so that an unexpected message box would be noticed and not
        // block the test.
        mft::ModalAnswer answer(QMessageBox::Ok);
        answer.repeat();
        for (int row : {0, 1, 2})
            QTest::mouseClick(w.messageList()->viewport(), Qt::LeftButton, {},
                              w.messageList()->visualRect(w.messageList()->messages()->index(row)).center());
        QVERIFY(!answer.seen().seen);
        QCOMPARE(w.editor()->topLine(), 10);
        QCOMPARE(w.editor()->caretLine(), 13);
        QVERIFY(!w.editor()->activeLineColor().isValid());
    }

    // The line-number margin holds the largest line number whole: before any
    // load, after a load and after edits that add a digit.
    void lineNumberMarginFitsTheLargestNumber()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        using B = QsciScintillaBase;
        // Measures the number in the line-number style itself, so the needed width follows the
        // font in use. The 0UL picks margin 0, the one with the line numbers.
        const auto fits = [&](const char *number) {
            const long needed = w.editor()->SendScintilla(B::SCI_TEXTWIDTH, long(B::STYLE_LINENUMBER), number);
            // Scintilla keeps 3 pixels clear on the number's right.
            return w.editor()->SendScintilla(B::SCI_GETMARGINWIDTHN, 0UL) >= needed + 3;
        };
        const auto gutterFontSize = [&] {
            return w.editor()->SendScintilla(B::SCI_STYLEGETSIZE, static_cast<unsigned long>(B::STYLE_LINENUMBER));
        };
        QVERIFY(w.editor()->SendScintilla(B::SCI_GETMARGINWIDTHN, 0UL) >= 20);
        const long startSize = gutterFontSize();
        // The style reports points, and how many points 11 pixels make depends on the screen: 8.25
        // at 96 dots per inch. Hence a lower bound and not an exact size.
        QVERIFY2(startSize >= 7, qPrintable(QString::number(startSize))); // 11 pixels
        QVERIFY(fits("1"));

        w.LoadDocument(document("hundreds.htm", numberedLines(105)));
        QVERIFY(fits("106"));
        QCOMPARE(gutterFontSize(), startSize); // the same font before and after the first load
        const long threeDigits = w.editor()->SendScintilla(B::SCI_GETMARGINWIDTHN, 0UL);

        // Edits that add lines and digits widen the margin.
        const long length = w.editor()->SendScintilla(B::SCI_GETLENGTH);
        // SCI_ADDTEXT inserts at the caret, so the caret goes to the end first and the original
        // text stays in one piece in front of the additions.
        w.editor()->SendScintilla(B::SCI_DOCUMENTEND);
        // The editor announces a change once the event that made it is done.
        w.editor()->SendScintilla(B::SCI_ADDTEXT, 4000UL, QByteArray(4000, '\n').constData());
        QCoreApplication::processEvents();
        // 106 lines plus 4000 line feeds make 4106; the next insertion of 662570 brings the count
        // to 666676.
        QVERIFY(fits("4106"));
        QVERIFY(w.editor()->SendScintilla(B::SCI_GETMARGINWIDTHN, 0UL) > threeDigits);
        w.editor()->SendScintilla(B::SCI_ADDTEXT, 662570UL, QByteArray(662570, '\n').constData());
        QCoreApplication::processEvents();
        QVERIFY(fits("666676"));
        // and narrow it again when they go
        w.editor()->SendScintilla(B::SCI_DELETERANGE, static_cast<unsigned long>(length), 666570L);
        QCoreApplication::processEvents();
        QCOMPARE(w.editor()->SendScintilla(B::SCI_GETMARGINWIDTHN, 0UL), threeDigits);

        // A larger gutter font.
        QFont big = w.editor()->font();
        big.setPixelSize(30);
        // No events are processed before the check that follows, so the margin has to be refitted
        // within this call.
        w.editor()->setMarginsFont(big);
        QVERIFY(fits("106"));
    }

    // A new document, at start or after Close, is written with LF line breaks.
    void newDocumentUsesLineFeeds()
    {
        mft::TempAppDir app;
        // A document with CRLF breaks comes first, so that Close has a line-break mode to reset; a
        // window that kept it would write "x\r\ny".
        MainWindow w(app.folders(), {document("dos.htm", "a\r\nb\r\n")});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Close1Execute();
        MainWindow fresh(app.folders());
        fresh.show();
        for (MainWindow *window : {&w, &fresh}) {
            window->editor()->setFocus();
            QTest::keyClicks(window->editor(), "x");
            QTest::keyClick(window->editor(), Qt::Key_Return);
            QTest::keyClicks(window->editor(), "y");
            const QString path = m_docs.filePath(QStringLiteral("new.htm"));
            // Both rounds write to the same path, the second replacing the first, and each result
            // is read back before the next round.
            window->editor()->saveTo(path);
            QCOMPARE(mft::readFile(path), QByteArray("x\ny"));
        }
    }

    void closeModified_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }

    void closeModified()
    {
        QFETCH(bool, yes);
        mft::TempAppDir app;
        const QString path = document("close.htm", "old");
        MainWindow w(app.folders(), {path});
        w.show();
        // Must come before the edit: writePreview ends by clearing the modified flag, and called
        // afterwards it would make the close go through without a question.
        writePreview(w);
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 3ul, "new");
        // Set up before close(), because the question is modal and close() does not return until
        // it has been answered.
        mft::ModalAnswer answer(yes ? QMessageBox::Save : QMessageBox::Discard);
        QVERIFY(w.close());
        QVERIFY(answer.seen().seen);
        QCOMPARE(answer.seen().title, QStringLiteral("Save file"));
        QCOMPARE(answer.seen().text, QStringLiteral("The file \"close.htm\" has been modified, do you want to save it?"));
        QCOMPARE(answer.seen().icon, QMessageBox::Question);
        QCOMPARE(answer.seen().buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(mft::readFile(path), yes ? QByteArray("oldnew") : QByteArray("old"));
        // The preview goes whichever answer was given.
        QVERIFY(!QFile::exists(m_docs.filePath("~temp.htm")));
    }

    void closeWithFailingSaveStaysOpen()
    {
        mft::TempAppDir app;
        // The document gets a subfolder of its own, so that deleting it leaves the other tests'
        // files alone.
        const QString path = document("gone/page.htm", "x");
        MainWindow w(app.folders(), {path});
        w.show();
        QTest::keyClicks(w.editor(), "typed");
        // With its folder gone, the file can no longer be written and the save must fail.
        QDir(QFileInfo(path).path()).removeRecursively();
        // Two boxes are expected, so there are two answers: Save for the question and Ok for the
        // error that follows.
        mft::ModalAnswer answer(QMessageBox::Save);
        mft::ModalAnswer error(QMessageBox::Ok);
        QVERIFY(!w.close());
        // Polls because the error box may appear only after close() has returned.
        QTRY_VERIFY(error.seen().seen);
        QCOMPARE(error.seen().icon, QMessageBox::Critical);
        QVERIFY(w.isVisible());
        QVERIFY(w.editor()->isDocumentModified());
    }

    void closeUnmodifiedRemovesPreview()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders(), {document("pv.htm", "x")});
        w.show();
        // Leaves the document unmodified, so no answer is prepared here: the close is expected to
        // ask nothing.
        writePreview(w);
        QVERIFY(w.close());
        QVERIFY(!QFile::exists(m_docs.filePath("~temp.htm")));
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc output is included below
// because the Q_OBJECT classes are defined in this source file and not in a header.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
