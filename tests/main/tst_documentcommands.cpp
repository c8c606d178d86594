// The document commands never lose work: the save question can cancel the
// command that asked, Save on a new document asks for a name, Close leaves
// no way back to the closed text, and the preview writes only its own file.
#include "common/Error.h"
#include "common/FileReplacer.h"
#include "editor/CodeEditor.h"
#include "main/CommandSet.h"
#include "main/DocumentController.h"
#include "main/MainWindow.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

using namespace mf;

class PreviewCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

namespace {

struct Seen
{
    bool seen = false;
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
};

// Answers the next save question by `how`: a button's text, "Escape" or
// "close button"; records what it showed.
std::shared_ptr<Seen> answerSaveQuestion(const QString &how)
{
    auto seen = std::make_shared<Seen>();
    mft::onNextModal([seen, how](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) {
            w->close();
            return;
        }
        seen->seen = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        for (QAbstractButton *b : box->buttons())
            seen->buttons << b->text();
        seen->buttons.sort();
        seen->defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (how == "Escape") {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (how == "close button") {
            box->close();
        } else {
            for (QAbstractButton *b : box->buttons())
                if (b->text() == how)
                    b->click();
        }
    });
    return seen;
}

// Chooses `path` in the next file dialog, or cancels it when path is empty.
void chooseInFileDialog(const QString &path);
void chooseInFileDialog(const QString &path)
{
    mft::onNextModal([path](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog) { // the question that leads to it is still closing
            chooseInFileDialog(path);
            return;
        }
        if (path.isEmpty()) {
            static_cast<QDialog *>(dialog)->reject();
            return;
        }
        dialog->setDirectory(QFileInfo(path).path());
        dialog->selectFile(QFileInfo(path).fileName());
        // The name box is what the user types into; selectFile alone may lose
        // a name that does not exist yet while the folder is being read.
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(QFileInfo(path).fileName());
        static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
    });
}

} // namespace

class TstDocumentCommands : public QObject
{
    Q_OBJECT

    mft::DocFolder m_docs;

private slots:
    // Cancel, Escape and the close button of the save question stop the
    // command: the edit, the document and the file stay as they were.
    void saveQuestionCancelsTheCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        for (const char *command : {"open", "drop", "recent file", "close", "exit"})
            for (const char *answer : {"Cancel", "Escape", "close button"})
                QTest::addRow("%s, %s", command, answer) << command << answer;
    }

    void saveQuestionCancelsTheCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        mft::TempAppDir app;
        const QString path = m_docs.document("edited.htm", "on disk");
        const QString other = m_docs.document("other.htm", "other");
        MainWindow w(app.folders(), {other});
        w.LoadDocument(path);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 6ul, " edit!");

        auto seen = answerSaveQuestion(answer);
        if (command == "open") {
            w.FileOpenAccept(other);
        } else if (command == "drop") {
            w.EditorDropFiles({other});
        } else if (command == "recent file") {
            w.MRUListClick(other);
        } else if (command == "close") {
            w.runCommand(CommandId::Close1);
        } else {
            QVERIFY(!w.close());
            QVERIFY(w.isVisible());
        }
        QTRY_VERIFY(seen->seen);
        QCOMPARE(seen->title, QStringLiteral("Save file"));
        QCOMPARE(seen->text, QStringLiteral("The file \"edited.htm\" has been modified, do you want to save it?"));
        QCOMPARE(seen->buttons, QStringList({"&Save", "Cancel", "Do&n't Save"}));
        QCOMPARE(seen->defaultButton, QStringLiteral("&Save"));
        QCOMPARE(mft::editorBytes(w.editor()), QByteArray("on disk edit!"));
        QCOMPARE(w.document().path(), path);
        QVERIFY(w.editor()->isDocumentModified());
        QCOMPARE(w.windowTitle(), QStringLiteral("Marrowfane [edited.htm]"));
        QCOMPARE(mft::readFile(path), QByteArray("on disk"));
        w.editor()->setDocumentModified(false);
    }

    void saveQuestionSavesOrDiscards_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::newRow("Save") << "&Save" << QByteArray("on disk edit!");
        QTest::newRow("Don't Save") << "Do&n't Save" << QByteArray("on disk");
    }

    void saveQuestionSavesOrDiscards()
    {
        QFETCH(QString, answer);
        QFETCH(QByteArray, onDisk);
        mft::TempAppDir app;
        const QString path = m_docs.document("answered.htm", "on disk");
        const QString other = m_docs.document("next.htm", "next");
        MainWindow w(app.folders(), {path});
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 6ul, " edit!");
        auto seen = answerSaveQuestion(answer);
        w.FileOpenAccept(other);
        QVERIFY(seen->seen);
        QCOMPARE(mft::readFile(path), onDisk);
        QCOMPARE(w.document().path(), other);
        QCOMPARE(mft::editorBytes(w.editor()), QByteArray("next"));
    }

    // Save on a document that was never saved asks for a name.
    void saveOfNewDocumentRunsSaveAs()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClicks(w.editor(), "typed");
        QTemporaryDir target; // an empty folder: the dialog can't pick another file
        const QString path = target.filePath("named.htm");
        chooseInFileDialog(path);
        QTest::keyClick(w.editor(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(w.document().path(), path);
        QCOMPARE(mft::readFile(path), QByteArray("typed"));
        QVERIFY(!w.editor()->isDocumentModified());
        QCOMPARE(w.windowTitle(), QStringLiteral("Marrowfane [named.htm]"));
    }

    // Exit with a new document: Save asks for a name; cancelling that dialog
    // keeps the program open with the text.
    void exitWithNewDocument_data()
    {
        QTest::addColumn<bool>("chooseName");
        QTest::newRow("name chosen") << true;
        QTest::newRow("name dialog cancelled") << false;
    }

    void exitWithNewDocument()
    {
        QFETCH(bool, chooseName);
        mft::TempAppDir app;
        MainWindow w(app.folders());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClicks(w.editor(), "unsaved");
        QTemporaryDir target;
        const QString path = target.filePath("exit.htm");
        bool asked = false;
        mft::onNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            asked = true;
            chooseInFileDialog(chooseName ? path : QString());
            box->button(QMessageBox::Save)->click();
        });
        const bool closed = w.close();
        QVERIFY(asked);
        QCOMPARE(closed, chooseName);
        QCOMPARE(QFileInfo::exists(path), chooseName);
        QCOMPARE(w.editor()->isDocumentModified(), !chooseName);
        QCOMPARE(mft::editorBytes(w.editor()), QByteArray("unsaved"));
        if (chooseName)
            QCOMPARE(mft::readFile(path), QByteArray("unsaved"));
        w.editor()->setDocumentModified(false);
    }

    // Close leaves no undo history: Ctrl+Z can't bring the closed text back.
    void closeLeavesNoUndo()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders(), {m_docs.document("undo.htm", "loaded")});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClicks(w.editor(), "typed ");
        auto seen = answerSaveQuestion("Do&n't Save");
        w.runCommand(CommandId::Close1);
        QVERIFY(seen->seen);
        QVERIFY(w.editor()->isTextEmpty());
        QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
        w.runCommand(CommandId::EditUndo1);
        QVERIFY(w.editor()->isTextEmpty());
        QVERIFY(!w.editor()->isDocumentModified());
    }

    // The preview replaces whatever "~temp.htm" is and writes nowhere else.
    void previewReplacesLinkBesideDocument_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("dangling link") << true;
        QTest::newRow("link to a file") << false;
    }

    void previewReplacesLinkBesideDocument()
    {
        QFETCH(bool, dangling);
        mft::TempAppDir app;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath("victim");
        if (!dangling)
            mft::writeFile(victim, "precious");
        mft::DocFolder docs;
        const QString path = docs.document("page.htm", "<p>page</p>");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const QString preview = docs.filePath("~temp.htm");
        QVERIFY(QFile::link(victim, preview));
        MainWindow w(app.folders(), {path});
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "!");
        PreviewCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        w.runCommand(CommandId::ViewInBrowser1);
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(preview)});
        QVERIFY(!QFileInfo(preview).isSymLink());
        QCOMPARE(mft::readFile(preview), QByteArray("<p>page</p>!"));
        QCOMPARE(QFile::permissions(preview), QFile::permissions(path)); // a private page's preview is private
        if (dangling)
            QVERIFY(!QFileInfo::exists(victim));
        else
            QCOMPARE(mft::readFile(victim), QByteArray("precious"));
        w.editor()->setDocumentModified(false);
    }

    // Closing, loading another document and leaving the program remove the
    // preview this window wrote beside the document, and only that: a
    // "~temp.htm" of the user's own stays, even when it took the preview's place.
    void previewRemovedOnlyWhenOurs_data()
    {
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("ending");
        for (const char *ending : {"close", "load another", "exit"}) {
            QTest::addRow("our preview, %s", ending) << "ours" << ending;
            QTest::addRow("the user's own, %s", ending) << "user's" << ending;
            QTest::addRow("the user's in place of ours, %s", ending) << "replaced" << ending;
        }
    }

    void previewRemovedOnlyWhenOurs()
    {
        QFETCH(QString, preview);
        QFETCH(QString, ending);
        mft::TempAppDir app;
        mft::DocFolder docs;
        const QString path = docs.document("page.htm", "<p>page</p>");
        const QString other = docs.document("other.htm", "<p>other</p>");
        const QString temp = docs.filePath("~temp.htm");
        MainWindow w(app.folders(), {path});
        w.show();
        if (preview == "user's") {
            mft::writeFile(temp, "mine");
        } else {
            w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "!");
            PreviewCatcher catcher;
            QDesktopServices::setUrlHandler("file", &catcher, "open");
            w.runCommand(CommandId::ViewInBrowser1);
            QDesktopServices::unsetUrlHandler("file");
            QCOMPARE(mft::readFile(temp), QByteArray("<p>page</p>!"));
            w.editor()->setDocumentModified(false);
            if (preview == "replaced") {
                // Written beside and renamed over ours, as editors save.
                mft::writeFile(temp + ".new", "mine");
                QVERIFY(::rename(QFile::encodeName(temp + ".new").constData(), QFile::encodeName(temp).constData()) == 0);
            }
        }
        if (ending == "close")
            w.documents()->Close1Execute();
        else if (ending == "load another")
            w.LoadDocument(other);
        else
            QVERIFY(w.close());
        QCOMPARE(mft::readFile(temp), preview == "ours" ? QByteArray("<missing>") : QByteArray("mine"));
    }

    // Only a regular file is opened as a document: a FIFO (whose open would
    // wait for ever) or a folder is refused by every way in, naming the file
    // and what it is, before the save question and before anything changes.
    void refusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");
        for (const char *command : {"open", "drop", "recent file", "command line"}) {
            QTest::addRow("%s, FIFO", command) << command << "fifo";
            QTest::addRow("%s, folder", command) << command << "folder";
        }
    }

    void refusesWhatIsNotARegularFile()
    {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        ::alarm(60); // should an open wait after all, the test fails instead of hanging
        mft::TempAppDir app;
        mft::DocFolder docs;
        const QString path = docs.document("edited.htm", "on disk");
        const QString odd = docs.filePath("odd.htm");
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(odd));
        const QString reason = kind == "fifo" ? "it is not a regular file (a FIFO)" : "Is a directory";

        if (command == "command line") {
            mft::ModalAnswer error(QMessageBox::Ok);
            MainWindow w(app.folders(), {odd});
            QVERIFY(error.seen().seen);
            QCOMPARE(error.seen().icon, QMessageBox::Critical);
            QVERIFY2(error.seen().text.contains("\"" + odd + "\": " + reason), qPrintable(error.seen().text));
            QVERIFY(w.document().path().isEmpty());
            QVERIFY(w.editor()->isTextEmpty());
            QVERIFY(w.recentList().items().isEmpty());
            ::alarm(0);
            return;
        }
        MainWindow w(app.folders(), {path});
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 6ul, " edit!");
        w.recentList().add(odd);
        mft::ModalAnswer question(QMessageBox::Cancel, 1000);
        try {
            if (command == "open")
                w.FileOpenAccept(odd);
            else if (command == "drop")
                w.EditorDropFiles({odd});
            else
                w.MRUListClick(odd);
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains("\"" + odd + "\": " + reason), qPrintable(e.message()));
        }
        QVERIFY(!question.seen().seen);
        QCOMPARE(mft::editorBytes(w.editor()), QByteArray("on disk edit!"));
        QCOMPARE(w.document().path(), path);
        QVERIFY(w.editor()->isDocumentModified());
        QVERIFY(w.recentList().items().contains(odd)); // it is there, only not a document
        w.editor()->setDocumentModified(false);
        ::alarm(0);
    }

    // A document without a name has its preview in a private folder of the
    // program's, not in the current folder, and Close removes it.
    void previewOfNewDocument()
    {
        mft::TempAppDir app;
        QTemporaryDir current;
        const QString oldCurrent = QDir::currentPath();
        QDir::setCurrent(current.path());
        MainWindow w(app.folders());
        w.editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 3ul, "new");
        PreviewCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        w.runCommand(CommandId::ViewInBrowser1);
        QDesktopServices::unsetUrlHandler("file");
        QDir::setCurrent(oldCurrent);
        QCOMPARE(catcher.urls.size(), 1);
        const QString preview = catcher.urls.first().toLocalFile();
        QVERIFY2(preview.startsWith(app.workingFolder() + "/"), qPrintable(preview));
        QCOMPARE(QFileInfo(preview).fileName(), QStringLiteral("~temp.htm"));
        QCOMPARE(mft::readFile(preview), QByteArray("new"));
        QCOMPARE(QFileInfo(QFileInfo(preview).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        QVERIFY(QDir(current.path()).isEmpty());
        auto seen = answerSaveQuestion("Do&n't Save");
        w.documents()->Close1Execute();
        QVERIFY(seen->seen);
        QCOMPARE(seen->text, QStringLiteral("The new document has been modified, do you want to save it?"));
        QVERIFY(!QFileInfo::exists(preview));
        QVERIFY(!QFileInfo::exists(QFileInfo(preview).path()));
    }
};

QTEST_MAIN(TstDocumentCommands)
#include "tst_documentcommands.moc"
