// Another program changes the open document's file: an unmodified document
// follows it, a modified one asks, a save over the change asks first, and
// the program's own saves are never taken for someone else's.
#include "common/FileWatch.h"
#include "editor/CodeEditor.h"
#include "main/DiskChanges.h"
#include "main/DocumentController.h"
#include "main/TidyController.h"
#include "main/MainWindow.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <cstdio>

using namespace mf;

namespace {

QByteArray numberedLines(const char *word, int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += QByteArray(word) + ' ' + QByteArray::number(i) + '\n';
    return bytes;
}

// Writes the file as another program would: in place, or as a new file
// renamed over the name (editors, the batch).
void rewrite(const QString &path, const QByteArray &bytes, bool renameOver)
{
    if (!renameOver) {
        mft::writeFile(path, bytes);
        return;
    }
    const QString temp = path + QStringLiteral(".other-program");
    mft::writeFile(temp, bytes);
    QVERIFY(std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0);
}

// Whether a modal box came up within ms (it is answered with No / Cancel).
bool modalWithin(int ms)
{
    bool seen = false;
    mft::onNextModal(
        [&seen](QWidget *w) {
            seen = true;
            w->close();
        },
        ms);
    QTest::qWait(ms + 100);
    return seen;
}

// A shown main window with the document open, in a program folder of its own.
struct OpenDocument
{
    explicit OpenDocument(const QString &path) : w(app.folders(), {path}) { w.show(); }
    mft::TempAppDir app;
    MainWindow w;
};

QString note(const MainWindow &w)
{
    const QLabel *panel = w.documents()->diskChanges()->notePanel();
    return panel->isVisible() ? panel->text() : QString();
}

// Nothing was asked, reloaded or noted for a while.
bool quiet(const MainWindow &w)
{
    return !modalWithin(600) && note(w).isEmpty();
}

} // namespace

class TstDiskChanges : public QObject
{
    Q_OBJECT

    mft::DocFolder m_docs;

private slots:
    // Changed on disk under an unmodified document: reloaded at once, caret
    // line and scroll kept, and a second change is seen as well (the watch
    // follows a file renamed over the name).
    void unmodifiedDocumentReloads_data()
    {
        QTest::addColumn<bool>("renameOver");
        QTest::newRow("written in place") << false;
        QTest::newRow("new file renamed over it") << true;
    }

    void unmodifiedDocumentReloads()
    {
        QFETCH(bool, renameOver);
        const QString path = m_docs.document("page.htm", numberedLines("old", 300));
        OpenDocument open(path);
        MainWindow &w = open.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.editor()->moveCaretToLine(150);
        w.editor()->setTopLine(120);

        rewrite(path, numberedLines("new", 300), renameOver);
        QTRY_COMPARE(mft::editorBytes(w.editor()), numberedLines("new", 300));
        QCOMPARE(w.editor()->caretLine(), 150);
        QCOMPARE(w.editor()->topLine(), 120);
        QVERIFY(!w.editor()->isDocumentModified());
        QCOMPARE(note(w), QStringLiteral("page.htm was changed on disk and reloaded"));
        QCOMPARE(w.document().path(), path);

        rewrite(path, "third\n", renameOver);
        QTRY_COMPARE(mft::editorBytes(w.editor()), QByteArray("third\n"));
    }

    // Changed on disk under unsaved changes: the question, and what each
    // answer leaves; keeping the text makes the next Save ask before it
    // overwrites the other program's change.
    void modifiedDocumentAsks_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QMessageBox::StandardButton>("saveAnswer");
        QTest::addColumn<QByteArray>("editorAfter");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::newRow("reload") << QMessageBox::Yes << QMessageBox::NoButton << QByteArray("theirs\n")
                                << QByteArray("theirs\n");
        QTest::newRow("keep mine, save: cancel") << QMessageBox::No << QMessageBox::Cancel
                                                 << QByteArray("mine\nedit") << QByteArray("theirs\n");
        QTest::newRow("keep mine, save: overwrite") << QMessageBox::No << QMessageBox::Yes
                                                    << QByteArray("mine\nedit") << QByteArray("mine\nedit");
    }

    void modifiedDocumentAsks()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QMessageBox::StandardButton, saveAnswer);
        QFETCH(QByteArray, editorAfter);
        QFETCH(QByteArray, fileAfter);
        const QString path = m_docs.document("page.htm", "mine\n");
        OpenDocument open(path);
        MainWindow &w = open.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 4ul, "edit");

        mft::ModalAnswer question(answer);
        rewrite(path, "theirs\n", true);
        QTRY_VERIFY(question.seen().seen);
        QCOMPARE(question.seen().title, QStringLiteral("File changed on disk"));
        QCOMPARE(question.seen().text, QStringLiteral("The file \"page.htm\" has been changed by another program, "
                                                      "and your text has unsaved changes."));
        QCOMPARE(question.seen().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.seen().defaultButton, QMessageBox::No);
        QTRY_COMPARE(mft::editorBytes(w.editor()), editorAfter);
        QCOMPARE(w.editor()->isDocumentModified(), answer == QMessageBox::No);

        if (saveAnswer != QMessageBox::NoButton) {
            QVERIFY(!modalWithin(400)); // the same change is not asked about twice
            mft::ModalAnswer overwrite(saveAnswer);
            w.btSaveClick();
            QVERIFY(overwrite.seen().seen);
            QCOMPARE(overwrite.seen().title, QStringLiteral("File changed on disk"));
            QCOMPARE(overwrite.seen().text,
                     QStringLiteral("The file \"page.htm\" has been changed by another program since it was "
                                    "loaded. Overwrite it with your text?"));
            QCOMPARE(overwrite.seen().buttons, QMessageBox::Yes | QMessageBox::Cancel);
            QCOMPARE(overwrite.seen().defaultButton, QMessageBox::Cancel);
            QCOMPARE(w.editor()->isDocumentModified(), saveAnswer == QMessageBox::Cancel);
        }
        QCOMPARE(mft::readFile(path), fileAfter);
    }

    // The program's own saves (Save, Save As, the save question's) change the
    // file too: none of them is taken for another program's change, and the
    // save after them asks nothing.
    void ownSavesAreNotChanges()
    {
        const QString path = m_docs.document("own.htm", "one\n");
        OpenDocument open(path);
        MainWindow &w = open.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int round = 0; round < 2; ++round) {
            w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "x");
            w.btSaveClick();
            QVERIFY(!w.editor()->isDocumentModified());
            QVERIFY(quiet(w));
        }
        QCOMPARE(mft::readFile(path), QByteArray("one\nxx"));
        const QString other = m_docs.filePath("renamed.htm");
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "y");
        QVERIFY(w.FileSaveAsAccept(other));
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "z");
        QVERIFY(!modalWithin(600));
        w.btSaveClick();
        QCOMPARE(mft::readFile(other), QByteArray("one\nxxyz"));
        QVERIFY(!w.editor()->isDocumentModified());
        QCOMPARE(note(w), QString());
    }

    // A tidy run reads the file and replaces the editor's text: nothing on
    // disk changes, and nothing is asked or reloaded.
    void tidyRunIsNotAChange()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        const QByteArray page = "<title>t</title><p>x";
        const QString path = m_docs.document("tidied.htm", page);
        OpenDocument open(path);
        MainWindow &w = open.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.RunTidy1Execute();
        QTRY_VERIFY_WITH_TIMEOUT(!w.tidy()->isRunning(), 30000);
        QVERIFY(w.editor()->isDocumentModified());
        QVERIFY(mft::editorBytes(w.editor()) != page);
        QVERIFY(quiet(w));
        QCOMPARE(mft::readFile(path), page);
    }

    // The file removed on disk: the text is all there is, so the document
    // counts as modified, and Save puts the file back without a question.
    void removedFileMarksModified()
    {
        const QString path = m_docs.document("gone.htm", "text\n");
        OpenDocument open(path);
        MainWindow &w = open.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(QFile::remove(path));
        QTRY_VERIFY(w.editor()->isDocumentModified());
        QCOMPARE(note(w), QStringLiteral("gone.htm was removed from disk"));
        QCOMPARE(mft::editorBytes(w.editor()), QByteArray("text\n"));
        QVERIFY(!modalWithin(100));
        w.btSaveClick();
        QCOMPARE(mft::readFile(path), QByteArray("text\n"));
        QVERIFY(!w.editor()->isDocumentModified());
    }

    // Another program changing only the file's access bits changes no text:
    // unsaved changes are not questioned.
    void permissionChangeIsNotAChange()
    {
        const QString path = m_docs.document("mode.htm", "a\n");
        OpenDocument open(path);
        MainWindow &w = open.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "b");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(quiet(w));
        QCOMPARE(mft::editorBytes(w.editor()), QByteArray("a\nb"));
    }

    // After Close nothing is watched: a change to the closed file does nothing.
    void closedDocumentIsNotWatched()
    {
        const QString path = m_docs.document("closed.htm", "a\n");
        OpenDocument open(path);
        MainWindow &w = open.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Close1Execute();
        rewrite(path, "b\n", false);
        QVERIFY(!modalWithin(600));
        QVERIFY(w.editor()->isTextEmpty());
        QVERIFY(!w.editor()->isDocumentModified());
    }
};

QTEST_MAIN(TstDiskChanges)
#include "tst_diskchanges.moc"
