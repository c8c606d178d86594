// Opening a page bigger than the first slice in the main window: the top is
// there at once, the window's file, recent list and messages change only when
// the whole page is in, the commands that need the whole text are off
// meanwhile, and Close or another Open cancel the load without leaving
// anything half-loaded.
#include "editor/CodeEditor.h"
#include "editor/TextLoad.h"
#include "main/CommandSet.h"
#include "main/DocumentController.h"
#include "main/Document.h"
#include "main/MainWindow.h"
#include "main/TidyController.h"
#include "tidy/MessageList.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace mf;

namespace {

// A page that does not fit in the first slice.
QByteArray bigPage(char mark)
{
    QByteArray text = "<p>" + QByteArray(1, mark) + "</p>\n";
    const QByteArray line = "<p>a line of the page, long enough to be a line</p>\n";
    while (text.size() < TextLoad::FirstSlice + 2 * TextFile::ChunkSize)
        text += line;
    return text;
}

void finishLoad(MainWindow &w)
{
    QTRY_VERIFY_WITH_TIMEOUT(!w.documents()->isLoading(), 20000);
}

} // namespace

class TestDocumentLoad : public QObject
{
    Q_OBJECT
private:
    mft::DocFolder m_docs;
    const QByteArray m_big = bigPage('b');
    const QByteArray m_other = bigPage('c');

private slots:
    void topFirstThenTheWindowFollows();
    void closeDuringALoad();
    void secondOpenDuringALoad();
    void unreadableSecondOpenLetsTheLoadGoOn();
    void exitDuringALoad();
    void commandsDuringALoad_data();
    void commandsDuringALoad();
    void editDuringALoad();
    void fileChangedDuringItsLoad();
};

void TestDocumentLoad::topFirstThenTheWindowFollows()
{
    mft::TempAppDir app;
    const QString before = m_docs.document("before.htm", "<p>before</p>");
    const QString big = m_docs.document("big.htm", m_big);
    MainWindow w(app.folders(), {before});
    w.messageList()->messages()->append({{"line 1 - Warning: x", mkWarning}});
    w.LoadDocument(big);

    // The top is in; the window still belongs to the document before.
    QVERIFY(w.documents()->isLoading());
    QCOMPARE(QByteArray(w.editor()->characterPointer(), 9), QByteArray("<p>b</p>\n"));
    QCOMPARE(w.document().path(), before);
    QCOMPARE(w.windowTitle(), QStringLiteral("Marrowfane [before.htm]"));
    QCOMPARE(w.recentList().items(), QStringList{before});
    QCOMPARE(w.messageList()->messages()->rowCount(), 1);
    auto *progress = w.findChild<QLabel *>(QStringLiteral("LoadPanel"));
    QVERIFY(progress);
    QVERIFY(!progress->isHidden());
    QVERIFY2(progress->text().startsWith(QStringLiteral("Loading big.htm: ")), qPrintable(progress->text()));

    finishLoad(w);
    QCOMPARE(mft::editorBytes(w.editor()), m_big);
    QCOMPARE(w.document().path(), big);
    QCOMPARE(w.windowTitle(), QStringLiteral("Marrowfane [big.htm]"));
    QCOMPARE(w.recentList().items(), (QStringList{big, before}));
    QCOMPARE(w.messageList()->messages()->rowCount(), 0);
    QVERIFY(!w.editor()->isDocumentModified());
    QVERIFY(progress->isHidden());
    QVERIFY(w.commands()->item(CommandId::RunTidy1)->isEnabled());
}

void TestDocumentLoad::closeDuringALoad()
{
    mft::TempAppDir app;
    const QString before = m_docs.document("closed.htm", "<p>closed</p>");
    MainWindow w(app.folders(), {before});
    w.LoadDocument(m_docs.document("never.htm", m_big));
    QVERIFY(w.documents()->isLoading());
    QVERIFY(w.commands()->command(CommandId::Close1)->isEnabled());
    w.runCommand(CommandId::Close1);

    QVERIFY(!w.documents()->isLoading());
    QVERIFY(w.editor()->isTextEmpty());
    QVERIFY(w.document().path().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("Marrowfane"));
    QCOMPARE(w.recentList().items(), QStringList{before});
    QVERIFY(!w.editor()->isDocumentModified());
    QCOMPARE(w.editor()->SendScintilla(QsciScintillaBase::SCI_GETREADONLY), 0L);
    // Nothing of the cancelled page comes in afterwards.
    QTest::qWait(100);
    QVERIFY(w.editor()->isTextEmpty());
    QVERIFY(w.findChild<QLabel *>(QStringLiteral("LoadPanel"))->isHidden());
}

void TestDocumentLoad::secondOpenDuringALoad()
{
    mft::TempAppDir app;
    MainWindow w(app.folders());
    const QString first = m_docs.document("first.htm", m_big);
    const QString second = m_docs.document("second.htm", m_other);
    w.LoadDocument(first);
    QVERIFY(w.documents()->isLoading());
    w.FileOpenAccept(second);
    QVERIFY(w.documents()->isLoading());
    QCOMPARE(QByteArray(w.editor()->characterPointer(), 9), QByteArray("<p>c</p>\n"));
    finishLoad(w);
    QCOMPARE(mft::editorBytes(w.editor()), m_other);
    QCOMPARE(w.document().path(), second);
    QCOMPARE(w.recentList().items(), QStringList{second}); // the cancelled page never became the document
    QVERIFY(!w.editor()->isDocumentModified());
    QVERIFY(!w.editor()->isUndoAvailable());
}

void TestDocumentLoad::unreadableSecondOpenLetsTheLoadGoOn()
{
    mft::TempAppDir app;
    MainWindow w(app.folders());
    const QString big = m_docs.document("goes-on.htm", m_big);
    w.LoadDocument(big);
    try {
        w.FileOpenAccept(m_docs.filePath("missing.htm"));
        QFAIL("no error");
    } catch (const std::exception &) {
    }
    QVERIFY(w.documents()->isLoading());
    finishLoad(w);
    QCOMPARE(mft::editorBytes(w.editor()), m_big);
    QCOMPARE(w.document().path(), big);
}

void TestDocumentLoad::exitDuringALoad()
{
    // The document from before comes back first, so its unsaved changes are asked about.
    mft::TempAppDir app;
    MainWindow w(app.folders());
    w.show();
    w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 5ul, "typed");
    w.LoadDocument(m_docs.document("exit.htm", m_big));
    mft::ModalAnswer answer(QMessageBox::Cancel);
    QVERIFY(!w.close());
    QVERIFY(!w.documents()->isLoading());
    QCOMPARE(mft::editorBytes(w.editor()), QByteArray("typed"));
    QVERIFY(w.editor()->isDocumentModified());
}

void TestDocumentLoad::commandsDuringALoad_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("Run tidy") << int(CommandId::RunTidy1) << false;
    QTest::newRow("Check") << int(CommandId::CheckTidy1) << false;
    QTest::newRow("Save") << int(CommandId::FileSave) << false;
    QTest::newRow("Save As") << int(CommandId::FileSaveAs) << false;
    QTest::newRow("Select All") << int(CommandId::EditSelectAll1) << false;
    QTest::newRow("Paste") << int(CommandId::EditPaste1) << false;
    QTest::newRow("Find") << int(CommandId::Find1) << false;
    QTest::newRow("Replace") << int(CommandId::Replace1) << false;
    QTest::newRow("Find again") << int(CommandId::FindNext1) << false;
    QTest::newRow("View in browser") << int(CommandId::ViewInBrowser1) << false;
    QTest::newRow("next message") << int(CommandId::NextMessage1) << false;
    QTest::newRow("Copy") << int(CommandId::EditCopy1) << true;
    QTest::newRow("Wordwrap") << int(CommandId::Wordwrap1) << true;
    QTest::newRow("Open") << int(CommandId::FileOpen) << true;
}

void TestDocumentLoad::commandsDuringALoad()
{
    QFETCH(int, command);
    QFETCH(bool, allowed);
    const auto id = CommandId(command);
    mft::TempAppDir app;
    // A modified document with a name: Save, Save As and Run tidy are on before the load.
    const QString before = m_docs.document("saved.htm", "<p>saved</p>");
    MainWindow w(app.folders(), {before});
    w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 5ul, "typed");
    w.ApplicationEventsIdle();
    const bool enabledBefore = w.commands()->item(id)->isEnabled();
    QVERIFY(enabledBefore);
    // The question before the load: the changes are not saved.
    mft::ModalAnswer dontSave(QMessageBox::Discard);
    w.FileOpenAccept(m_docs.document("loading.htm", m_big));
    QVERIFY(w.documents()->isLoading());
    QCOMPARE(w.commands()->item(id)->isEnabled(), allowed);

    if (!allowed) {
        // Its key runs it no more than its item: nothing happens.
        w.runCommand(id);
        QVERIFY(w.documents()->isLoading());
        QVERIFY(!w.tidy()->isRunning());
        QCOMPARE(w.editor()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY), 1L);
        QVERIFY(!QApplication::activeModalWidget());
        QFile file(before);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("<p>saved</p>"));
    }
    finishLoad(w);
    QCOMPARE(mft::editorBytes(w.editor()), m_big);
    // Afterwards each item follows its own rule again.
    const bool afterLoad = id != CommandId::FileSave; // the new page is not modified
    QCOMPARE(w.commands()->item(id)->isEnabled(), afterLoad);
}

void TestDocumentLoad::editDuringALoad()
{
    mft::TempAppDir app;
    MainWindow w(app.folders());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.editor()->setFocus();
    w.LoadDocument(m_docs.document("edit.htm", m_big));
    QVERIFY(w.documents()->isLoading());
    QTest::keyClicks(w.editor(), QStringLiteral("typed"));
    QTest::keyClick(w.editor(), Qt::Key_Return);
    QTest::keyClick(w.editor(), Qt::Key_Backspace);
    QTest::keyClick(w.editor(), Qt::Key_Delete);
    QVERIFY(w.documents()->isLoading());
    finishLoad(w);
    QCOMPARE(mft::editorBytes(w.editor()), m_big);
    QVERIFY(!w.editor()->isDocumentModified());
}

void TestDocumentLoad::fileChangedDuringItsLoad()
{
    // The file is noted as it was when the reading began: a change while it
    // is read is seen once the load is complete, and the page is read again.
    mft::TempAppDir app;
    MainWindow w(app.folders());
    const QString path = m_docs.document("changing.htm", m_big);
    w.LoadDocument(path);
    QVERIFY(w.documents()->isLoading());
    const QByteArray changed = m_other + "<p>changed</p>\n";
    m_docs.document("changing.htm", changed);
    finishLoad(w);
    QTRY_COMPARE_WITH_TIMEOUT(mft::editorBytes(w.editor()), changed, 10000);
    QVERIFY(!w.editor()->isDocumentModified());
    QCOMPARE(w.document().path(), path);
}

QTEST_MAIN(TestDocumentLoad)
#include "tst_documentload_ui.moc"
