// Check as you type: a pause in typing, or a load, runs one check in the
// background that leaves the text alone and never gets in the way; a change
// during a check kills its tidy; a big page waits until it is asked for; the
// user's own run comes first; the switch is kept in marrowfane.ini.
#include "editor/CodeEditor.h"
#include "main/CheckAsYouType.h"
#include "main/CommandSet.h"
#include "main/MainWindow.h"
#include "main/TidyController.h"
#include "settings/ProfileFile.h"
#include "tidy/MessageList.h"
#include "tidy/MessageMarkers.h"
#include "tidy/TidyRun.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <csignal>

using namespace mf;

using mft::messageTexts;
using mft::processGone;

namespace {

// Notes its process id in tidy.pids, waits until tidy.go exists, then passes
// the page through with one warning at line 2.
const QByteArray GatedTidy = "#!/bin/sh\n"
                             "echo $$ >> \"$0.pids\"\n"
                             "while [ ! -e \"$0.go\" ]; do sleep 0.02; done\n"
                             "printf 'line 2 column 1 - Warning: something\\n' > \"$6\"\n"
                             "cp \"$7\" \"$4\"\n";

// A tidy that crashes.
const QByteArray CrashingTidy = "#!/bin/sh\necho $$ >> \"$0.pids\"\nkill -SEGV $$\n";

const QByteArray Page = "<!DOCTYPE html>\n<html><head><title>t</title></head>\n<body><p>one</p></body></html>\n";




QStringList workFiles(const mft::TempAppDir &app)
{
    return QDir(app.workingFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

void switchOn(const mft::TempAppDir &app)
{
    mft::writeFile(app.settingsPath("marrowfane.ini"), "[Main]\nCheckAsYouType=1\nShowChanges=0\n");
}

void letTidyGo(const mft::TempAppDir &app)
{
    mft::writeFile(app.filePath("tidy.go"), "");
}

} // namespace

class TstCheckAsYouType : public QObject
{
    Q_OBJECT

    mft::DocFolder m_docs;

    static void waitForChecks(MainWindow &w, QSignalSpy &ended, int count)
    {
        QTRY_VERIFY_WITH_TIMEOUT(ended.size() >= count, 20000);
        QVERIFY(!w.checkAsYouType()->isRunning());
    }

private slots:
    // A load checks the page; keys typed in a row, then a pause, check it
    // once more: one check, whose warning and marker show, and which leaves
    // the text, its Modified flag and undo alone, and no working file behind.
    // The editor stays editable with no busy pointer while it runs.
    void aPauseStartsOneCheck_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved page") << true;
        QTest::newRow("never saved") << false;
    }

    void aPauseStartsOneCheck()
    {
        QFETCH(bool, saved);
        mft::TempAppDir app;
        switchOn(app);
        app.installFakeTidy(GatedTidy);
        MainWindow w(app.folders(), saved ? QStringList{m_docs.document("page.htm", Page)} : QStringList{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy ended(w.checkAsYouType(), &CheckAsYouType::checkEnded);
        if (saved) {
            // The load's own check: tidy waits for its go, and the user may type meanwhile.
            QTRY_VERIFY_WITH_TIMEOUT(mft::fakeTidyPids(app).size() == 1, 20000);
            QVERIFY(!w.editor()->isReadOnly());
            QVERIFY(!QApplication::overrideCursor());
            QVERIFY(w.commands()->item(CommandId::RunTidy1)->isEnabled());
            letTidyGo(app);
            waitForChecks(w, ended, 1);
            QCOMPARE(messageTexts(w), QStringList{"line 2 column 1 - Warning: something"});
            QCOMPARE(w.markers()->markerCount(), 1);
            QFile::remove(app.filePath("tidy.pids"));
        } else {
            letTidyGo(app);
            w.editor()->setText(QString::fromLatin1(Page));
        }
        w.editor()->setCursorPosition(2, 0);
        QTest::keyClicks(w.editor(), "<p>two</p>");
        const QByteArray typed = mft::editorBytes(w.editor());
        const int endedBefore = int(ended.size());
        waitForChecks(w, ended, endedBefore + 1);
        QTest::qWait(2 * CheckAsYouType::PauseMs);
        QCOMPARE(ended.size(), endedBefore + 1);
        QCOMPARE(mft::fakeTidyPids(app).size(), 1); // one check: one pass over the text
        QCOMPARE(messageTexts(w), QStringList{"line 2 column 1 - Warning: something"});
        QCOMPARE(w.statusPanel(2)->text(), QStringLiteral("1 warning"));
        QCOMPARE(w.markers()->markerCount(), 1);
        QVERIFY(!w.markers()->isOutdated());
        QCOMPARE(mft::editorBytes(w.editor()), typed);
        QVERIFY(w.editor()->isDocumentModified());
        w.editor()->undo();
        QVERIFY(mft::editorBytes(w.editor()) != typed);
        QCOMPARE(workFiles(app), QStringList{});
    }

    // A key typed while a check runs kills its tidy at once and removes its
    // working files; the list keeps the last check's entries (its markers
    // faded), and after the next pause a new check of the new text shows.
    void typingDuringACheckStopsIt()
    {
        mft::TempAppDir app;
        switchOn(app);
        app.installFakeTidy(GatedTidy);
        letTidyGo(app);
        MainWindow w(app.folders(), {m_docs.document("typing.htm", Page)});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy ended(w.checkAsYouType(), &CheckAsYouType::checkEnded);
        waitForChecks(w, ended, 1);
        QCOMPARE(w.markers()->markerCount(), 1);
        QFile::remove(app.filePath("tidy.go"));
        QFile::remove(app.filePath("tidy.pids"));

        QTest::keyClicks(w.editor(), "a");
        QVERIFY(w.markers()->isOutdated());
        QTRY_VERIFY_WITH_TIMEOUT(mft::fakeTidyPids(app).size() == 1, 20000);
        const qint64 pid = mft::fakeTidyPids(app).constFirst();
        QVERIFY(!processGone(pid));
        QTest::keyClicks(w.editor(), "b");
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 10000);
        // The stopped check shows nothing: the last result stays, faded.
        QCOMPARE(messageTexts(w), QStringList{"line 2 column 1 - Warning: something"});
        QVERIFY(w.markers()->isOutdated());
        QCOMPARE(workFiles(app), QStringList{});

        letTidyGo(app);
        waitForChecks(w, ended, 3);
        QVERIFY(!w.markers()->isOutdated());
        QCOMPARE(mft::readFile(app.filePath("tidy.pids")).count('\n'), 2); // the stopped check, then the new one
        QCOMPARE(mft::editorBytes(w.editor()), "ab" + Page);
    }

    // Style sheets and scripts are not checked as you type: tidy reads HTML.
    void onlyPagesAreChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("checked");
        QTest::newRow("page") << "page.htm" << true;
        QTest::newRow("style sheet") << "style.css" << false;
        QTest::newRow("script") << "code.JS" << false;
    }

    void onlyPagesAreChecked()
    {
        QFETCH(QString, name);
        QFETCH(bool, checked);
        mft::TempAppDir app;
        switchOn(app);
        app.installFakeTidy(GatedTidy);
        letTidyGo(app);
        MainWindow w(app.folders(), {m_docs.document(name, "p { color: red }\n")});
        QTest::keyClicks(w.editor(), "x");
        QTRY_VERIFY_WITH_TIMEOUT(!w.checkAsYouType()->isWaiting(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!w.checkAsYouType()->isRunning(), 10000);
        QCOMPARE(!mft::fakeTidyPids(app).isEmpty(), checked);
        w.editor()->setDocumentModified(false);
    }

    // A page over the limit is not checked as you type: the status bar says
    // how to check it, and Check does.
    void aBigPageWaitsUntilAsked()
    {
        mft::TempAppDir app;
        switchOn(app);
        app.installFakeTidy(GatedTidy);
        letTidyGo(app);
        QByteArray big = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n";
        const QByteArray line = "<p>" + QByteArray(90, 'x') + "</p>\n";
        while (big.size() <= CheckAsYouType::SizeLimit)
            big += line;
        big += "</body></html>\n";
        MainWindow w(app.folders(), {m_docs.document("big.htm", big)});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClicks(w.editor(), "x");
        QTRY_VERIFY_WITH_TIMEOUT(!w.checkAsYouType()->isWaiting(), 5000);
        QTest::qWait(200);
        QVERIFY(!w.checkAsYouType()->isRunning());
        QVERIFY(!QFile::exists(app.filePath("tidy.pids")));
        QVERIFY2(w.statusPanel(2)->text().contains("Ctrl+Shift+R"), qPrintable(w.statusPanel(2)->text()));

        QTest::keyClick(w.editor(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!w.tidy()->isRunning(), 30000);
        QCOMPARE(mft::fakeTidyPids(app).size(), 1);
        QCOMPARE(messageTexts(w), QStringList{"line 2 column 1 - Warning: something"});
    }

    // Run tidy or Check by the user stops a check going at once; the user's
    // run shows its own result.
    void theUsersRunComesFirst_data()
    {
        QTest::addColumn<CommandId>("command");
        QTest::newRow("Run tidy") << CommandId::RunTidy1;
        QTest::newRow("Check") << CommandId::CheckTidy1;
    }

    void theUsersRunComesFirst()
    {
        QFETCH(CommandId, command);
        mft::TempAppDir app;
        switchOn(app);
        app.installFakeTidy(GatedTidy);
        MainWindow w(app.folders(), {m_docs.document("first.htm", Page)});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY_WITH_TIMEOUT(mft::fakeTidyPids(app).size() == 1, 20000);
        const qint64 automatic = mft::fakeTidyPids(app).constFirst();
        w.runCommand(command);
        QVERIFY(processGone(automatic));
        QVERIFY(!w.checkAsYouType()->isRunning());
        QVERIFY(w.tidy()->isRunning());
        letTidyGo(app);
        QTRY_VERIFY_WITH_TIMEOUT(!w.tidy()->isRunning(), 30000);
        QCOMPARE(messageTexts(w), QStringList{"line 2 column 1 - Warning: something"});
        QCOMPARE(w.editor()->isDocumentModified(), command == CommandId::RunTidy1);
        // The user's result stands: no check follows the run's own replacement.
        QTest::qWait(2 * CheckAsYouType::PauseMs);
        QVERIFY(!w.checkAsYouType()->isRunning());
        QCOMPARE(mft::fakeTidyPids(app).size(), command == CommandId::RunTidy1 ? 3 : 2);
    }

    // A check that fails says so in the status bar, not in a box, and leaves
    // the list as it was.
    void aFailureIsANote()
    {
        mft::TempAppDir app;
        switchOn(app);
        app.installFakeTidy(CrashingTidy);
        mft::ModalAnswer answer(QMessageBox::Ok);
        MainWindow w(app.folders());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy ended(w.checkAsYouType(), &CheckAsYouType::checkEnded);
        QTest::keyClicks(w.editor(), "<p>x</p>");
        waitForChecks(w, ended, 1);
        QVERIFY(!answer.seen().seen);
        QVERIFY(messageTexts(w).isEmpty());
        QVERIFY2(w.statusPanel(2)->text().startsWith("Check as you type failed: The program tidy ended abnormally"),
                 qPrintable(w.statusPanel(2)->text()));
    }

    // The View menu's switch: on when the file says nothing, kept at exit;
    // off, nothing runs.
    void theSwitchIsKept_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("on");
        QTest::newRow("no file") << QByteArray() << true;
        QTest::newRow("on") << QByteArray("[Main]\nCheckAsYouType=1\n") << true;
        QTest::newRow("off") << QByteArray("[Main]\nCheckAsYouType=0\n") << false;
        QTest::newRow("not a number") << QByteArray("[Main]\nCheckAsYouType=no\n") << true;
    }

    void theSwitchIsKept()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, on);
        mft::TempAppDir app(mft::TempAppDir::Settings::AsShipped);
        if (!ini.isEmpty())
            mft::writeFile(app.settingsPath("marrowfane.ini"), ini);
        app.installFakeTidy(GatedTidy);
        letTidyGo(app);
        {
            MainWindow w(app.folders(), {m_docs.document("switch.htm", Page)});
            QAction *item = w.commands()->item(CommandId::CheckAsYouType1);
            QVERIFY(item->isCheckable());
            QCOMPARE(item->isChecked(), on);
            QCOMPARE(w.checkAsYouType()->isEnabled(), on);
            QTest::qWait(CheckAsYouType::PauseMs + 300);
            QCOMPARE(QFile::exists(app.filePath("tidy.pids")), on);
            item->trigger();
            QCOMPARE(item->isChecked(), !on);
            QCOMPARE(w.checkAsYouType()->isEnabled(), !on);
        }
        QCOMPARE(ProfileFile(app.settingsPath("marrowfane.ini")).readString("Main", "CheckAsYouType"),
                 on ? QStringLiteral("0") : QStringLiteral("1"));
    }
};

QTEST_MAIN(TstCheckAsYouType)
#include "tst_checkasyoutype.moc"
