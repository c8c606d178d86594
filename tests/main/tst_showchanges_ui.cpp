// "Show changes before replacing": Run tidy shows what it would change and
// waits. Apply (Enter) gives exactly the text, undo step and Modified flag a
// run without the question gives; Cancel (Escape) leaves the document as it
// was and lists the run's messages. Texts that tidy leaves the same ask nothing.
#include "editor/CodeEditor.h"
#include "main/CommandSet.h"
#include "main/MainWindow.h"
#include "main/TidyController.h"
#include "tidy/ChangesDialog.h"
#include "tidy/ChangesModel.h"
#include "tidy/ChangesPreview.h"
#include "tidy/LineDiff.h"
#include "tidy/MessageList.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTableView>

using namespace mf;

using mft::messageTexts;

namespace {

const QByteArray Page = "<!DOCTYPE html>\n<html><head><title>t</title></head>\n"
                        "<body><p>one<p>two<img src=\"a.png\"></body></html>\n";

// Passes the page through unchanged, with one warning.
const QByteArray SameTextTidy = "#!/bin/sh\nprintf 'line 1 column 1 - Warning: w\\n' > \"$6\"\ncp \"$7\" \"$4\"\n";


void showChanges(const mft::TempAppDir &app, bool on)
{
    mft::writeFile(app.settingsPath("marrowfane.ini"),
                   QByteArray("[Main]\nCheckAsYouType=0\nShowChanges=") + (on ? "1" : "0") + "\n");
}

// What a run left: the text, its flag, and the text one undo step takes back to.
struct Outcome
{
    QByteArray text;
    bool modified = false;
    QByteArray undone;
    bool moreUndo = false;
    QStringList messages;
    QString status;
    bool asked = false;
    QString summary;
    bool listHasFocus = false;
    int rows = 0;
};

} // namespace

class TstShowChanges : public QObject
{
    Q_OBJECT

    mft::DocFolder m_docs;

    // Runs tidy over `page` (edited first when asked) in a window of its own;
    // `key` answers the question, if one comes.
    Outcome run(bool show, bool edited, Qt::Key key)
    {
        Outcome outcome;
        mft::TempAppDir app;
        showChanges(app, show);
        MainWindow w(app.folders(), {m_docs.document("changes.htm", Page)});
        w.show();
        if (!QTest::qWaitForWindowActive(&w))
            return outcome;
        if (edited) {
            w.editor()->setCursorPosition(1, 0);
            QTest::keyClicks(w.editor(), "<!-- x -->");
        }
        // Only a run that asks gets an answer: a helper left waiting would answer the next window.
        if (show)
            mft::onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<ChangesDialog *>(modal);
            if (!dialog)
                return;
            outcome.asked = true;
            outcome.summary = dialog->summaryLabel()->text();
            // The list has the dialog's focus; the keys go to it (Enter and Escape reach the dialog from there).
            outcome.listHasFocus = dialog->focusWidget() == dialog->view();
            outcome.rows = dialog->model()->rowCount();
            QTest::keyClick(dialog->view(), key);
        });
        w.runCommand(CommandId::RunTidy1);
        if (!QTest::qWaitFor([&] { return !w.tidy()->isRunning(); }, 30000))
            return outcome;
        outcome.text = mft::editorBytes(w.editor());
        outcome.modified = w.editor()->isDocumentModified();
        outcome.messages = messageTexts(w);
        outcome.status = w.statusPanel(2)->text();
        if (QDir(app.workingFolder()).entryList(QDir::Files | QDir::Hidden).size() > 0)
            outcome.status += " (working files left)";
        w.editor()->undo();
        outcome.undone = mft::editorBytes(w.editor());
        outcome.moreUndo = w.editor()->isUndoAvailable();
        w.editor()->setDocumentModified(false); // no save question at the end
        return outcome;
    }

private slots:
    void applyAndCancel_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("saved page, Enter applies") << false << Qt::Key_Return;
        QTest::newRow("edited page, Enter applies") << true << Qt::Key_Return;
        QTest::newRow("saved page, Escape cancels") << false << Qt::Key_Escape;
        QTest::newRow("edited page, Escape cancels") << true << Qt::Key_Escape;
    }

    void applyAndCancel()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        QFETCH(bool, edited);
        QFETCH(Qt::Key, key);
        const Outcome today = run(false, edited, key);
        QVERIFY(!today.asked);
        QVERIFY(today.text != today.undone); // tidy changed the page
        const Outcome asked = run(true, edited, key);
        QVERIFY(asked.asked);
        QVERIFY2(asked.summary.startsWith("Tidy changes "), qPrintable(asked.summary));
        QVERIFY(asked.listHasFocus);
        QVERIFY(asked.rows > 0);
        QCOMPARE(asked.messages, today.messages);
        QCOMPARE(asked.status, today.status);
        if (key == Qt::Key_Return) {
            QCOMPARE(asked.text, today.text);
            QCOMPARE(asked.modified, today.modified);
            QCOMPARE(asked.undone, today.undone);
            QCOMPARE(asked.moreUndo, today.moreUndo);
        } else {
            // The page as it was before the run: the text, its flag, its undo steps.
            QCOMPARE(asked.text, today.undone);
            QCOMPARE(asked.modified, edited);
            // Its only undo step is the typing, if any: one undo gives the file's page.
            QCOMPARE(asked.undone, Page);
            QVERIFY(!asked.moreUndo);
        }
    }

    // A tidy that changes no line asks nothing and replaces the text as always.
    void noChangeAsksNothing()
    {
        mft::TempAppDir app;
        showChanges(app, true);
        app.installFakeTidy(SameTextTidy);
        MainWindow w(app.folders(), {m_docs.document("same.htm", Page)});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        bool asked = false;
        mft::onNextModal([&](QWidget *modal) {
            asked = true;
            static_cast<QDialog *>(modal)->reject();
        }, 3000);
        w.runCommand(CommandId::RunTidy1);
        QTRY_VERIFY_WITH_TIMEOUT(!w.tidy()->isRunning(), 30000);
        QVERIFY(!asked);
        QCOMPARE(mft::editorBytes(w.editor()), Page);
        QVERIFY(w.editor()->isDocumentModified());
        QCOMPARE(messageTexts(w), QStringList{"line 1 column 1 - Warning: w"});
        w.editor()->setDocumentModified(false);
    }

    // The comparison on its thread: a stop gives up at once, with no dialog
    // afterwards; tidy's output gone gives a failure naming the file.
    void theComparisonEnds_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped while comparing") << true;
        QTest::newRow("tidy's output gone") << false;
    }

    void theComparisonEnds()
    {
        QFETCH(bool, stop);
        QWidget window;
        ChangesPreview preview(&window);
        const QString tidied = m_docs.filePath(stop ? "tidied.htm" : "gone.htm");
        if (stop)
            mft::writeFile(tidied, QByteArray(200000, 'y').replace("yy", "y\n"));
        QList<ChangesPreview::Answer> answers;
        QString failure;
        preview.start(QByteArray(200000, 'x').replace("xx", "x\n"), tidied, true,
                      [&](ChangesPreview::Answer answer, const QString &text) {
                          answers << answer;
                          failure = text;
                      });
        QVERIFY(preview.isWaiting());
        if (stop) {
            preview.stop();
            QCOMPARE(answers, QList<ChangesPreview::Answer>{ChangesPreview::Answer::Stopped});
            QTest::qWait(300);
            QVERIFY(!preview.dialog());
            QCOMPARE(answers.size(), 1);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(answers, QList<ChangesPreview::Answer>{ChangesPreview::Answer::Failed}, 10000);
            QVERIFY2(failure.contains(tidied), qPrintable(failure));
        }
        QVERIFY(!preview.isWaiting());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Tab leaves the list for the buttons (Apply first), and comes back.
    void tabLeavesTheList()
    {
        auto diff = std::make_shared<const LineDiff>(QByteArray("a\nb\n"), QByteArray("a\nc\nd\n"));
        ChangesDialog dialog(diff, true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(dialog.view()));
        QTest::keyClick(dialog.view(), Qt::Key_Tab);
        QCOMPARE(dialog.focusWidget()->objectName(), QStringLiteral("btApply"));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Backtab);
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(dialog.view()));
        QCOMPARE(dialog.summaryLabel()->text(), QStringLiteral("Tidy changes 1 line, adds 1 line and removes 0 lines."));
    }

    // The View menu item is a check box kept in marrowfane.ini.
    void theSwitchIsKept()
    {
        mft::TempAppDir app(mft::TempAppDir::Settings::AsShipped);
        {
            MainWindow w(app.folders());
            QAction *item = w.commands()->item(CommandId::ShowChanges1);
            QVERIFY(item->isChecked());
            QVERIFY(w.tidy()->showsChanges());
            item->trigger();
            QVERIFY(!item->isChecked());
            QVERIFY(!w.tidy()->showsChanges());
        }
        QVERIFY(mft::readFile(app.settingsPath("marrowfane.ini")).contains("ShowChanges=0"));
    }
};

QTEST_MAIN(TstShowChanges)
#include "tst_showchanges_ui.moc"
