// Run tidy in the main window with tidy running in the background: the window
// answers meanwhile, nothing reaches the document, a run can be stopped (also
// one that never ends, and by closing the window), and unsaved or never-saved
// text is what gets checked.
#include "editor/CodeEditor.h"
#include "main/CommandSet.h"
#include "main/MainWindow.h"
#include "main/TidyController.h"
#include "tidy/MessageList.h"
#include "tidy/MessageMarkers.h"
#include "tidy/TidyRun.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <csignal>

using namespace mf;

using mft::messageTexts;
using mft::processGone;

namespace {

// A tidy that notes its process id in tidy.pids, waits until the file
// tidy.go exists, and then acts as a tidy whose pass 2 reports one warning
// and appends a mark to the text. Each pass also keeps a copy of its input.
QByteArray slowTidy()
{
    return "#!/bin/sh\n"
           "echo $$ >> \"$0.pids\"\n"
           "while [ ! -e \"$0.go\" ]; do sleep 0.02; done\n"
           "case \"$6\" in\n"
           "  *errsx1.txt) cp \"$7\" \"$0.input1\"; : > \"$6\"; cp \"$7\" \"$4\" ;;\n"
           "  *) printf 'line 2 column 1 - Warning: something\\n' > \"$6\"; { cat \"$7\"; printf '<!-- tidied -->\\n'; } > \"$4\" ;;\n"
           "esac\n";
}

// A tidy that never ends by itself.
const QByteArray EndlessTidy = "#!/bin/sh\necho $$ >> \"$0.pids\"\nexec sleep 100000\n";



QStringList workFiles(const mft::TempAppDir &app)
{
    return QDir(app.workingFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}


} // namespace

class TstBackgroundTidy : public QObject
{
    Q_OBJECT

    mft::DocFolder m_docs;

    QString document(const QString &name, const QByteArray &bytes) { return m_docs.document(name, bytes); }

    // Starts a run and waits until tidy's first pass is there.
    static void startRun(MainWindow &w, const mft::TempAppDir &app)
    {
        w.runCommand(CommandId::RunTidy1);
        QVERIFY(w.tidy()->isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!mft::fakeTidyPids(app).isEmpty(), 20000);
    }

    static void letTidyGo(const mft::TempAppDir &app) { mft::writeFile(app.filePath("tidy.go"), ""); }

    static void waitForEnd(MainWindow &w) { QTRY_VERIFY_WITH_TIMEOUT(!w.tidy()->isRunning(), 30000); }

private slots:
    // While tidy works the window handles events (a repaint, a timer) and
    // shows that tidy is running; the run's result is the one a run has
    // always had: messages, status, tidied text as one undo step, Modified,
    // no working file left.
    void windowAnswersDuringRun()
    {
        mft::TempAppDir app;
        app.installFakeTidy(slowTidy());
        const QByteArray text = "<p>one</p>\n<p>two</p>\n";
        MainWindow w(app.folders(), {document("page.htm", text)});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.statusPanel(2)->setText("3 warnings"); // an earlier run's
        startRun(w, app);

        QCOMPARE(w.statusPanel(2)->text(), TidyController::runningText());
        QCOMPARE(w.commands()->item(CommandId::RunTidy1)->text(), QStringLiteral("&Stop tidy"));
        QCOMPARE(w.commands()->item(CommandId::RunTidy1)->iconText(), QStringLiteral("Stop tidy"));
        QVERIFY(w.commands()->item(CommandId::RunTidy1)->isEnabled());
        QVERIFY(w.editor()->isReadOnly());
        int paints = 0;
        struct PaintCounter : QObject {
            int &count;
            explicit PaintCounter(int &c) : count(c) {}
            bool eventFilter(QObject *, QEvent *e) override { count += e->type() == QEvent::Paint; return false; }
        } counter(paints);
        w.editor()->viewport()->installEventFilter(&counter);
        w.editor()->viewport()->update();
        bool timerRan = false;
        QTimer::singleShot(0, this, [&] { timerRan = true; });
        QTRY_VERIFY(timerRan && paints > 0);
        QVERIFY(w.tidy()->isRunning());
        QVERIFY(!QFile::exists(app.filePath("tidy.go")));

        QSignalSpy finished(w.tidy(), &TidyController::finished);
        letTidyGo(app);
        QVERIFY(finished.wait(30000));
        QCOMPARE(messageTexts(w), QStringList{"line 2 column 1 - Warning: something"});
        QCOMPARE(w.statusPanel(2)->text(), QStringLiteral("1 warning"));
        QCOMPARE(mft::editorBytes(w.editor()), text + "<!-- tidied -->\n");
        QVERIFY(w.editor()->isDocumentModified());
        QVERIFY(!w.editor()->isReadOnly());
        QCOMPARE(w.commands()->item(CommandId::RunTidy1)->text(), QStringLiteral("&Run tidy"));
        QCOMPARE(w.commands()->item(CommandId::RunTidy1)->iconText(), QStringLiteral("Run tidy"));
        QCOMPARE(workFiles(app), QStringList());
        w.runCommand(CommandId::EditUndo1);
        QCOMPARE(mft::editorBytes(w.editor()), text);
    }

    // Keys, clicks, pastes and drops made during the run change nothing; the
    // commands that would change or replace the document are off, keys included.
    void inputDuringRunDoesNotReachDocument()
    {
        mft::TempAppDir app;
        app.installFakeTidy(slowTidy());
        const QByteArray text = "<p>one</p>\n<p>two</p>\n";
        const QString path = document("input.htm", text);
        MainWindow w(app.folders(), {path});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.editor()->setFocus();
        QApplication::clipboard()->setText("pasted");
        w.editor()->setCursorPosition(1, 2);
        startRun(w, app);

        QTest::keyClicks(w.editor(), "typed");
        QTest::keyClick(w.editor(), Qt::Key_Return);
        QTest::keyClick(w.editor(), Qt::Key_Delete);
        QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(w.editor(), Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
        QTest::mouseClick(w.editor()->viewport(), Qt::LeftButton, {}, QPoint(60, 20));
        QTest::mouseDClick(w.editor()->viewport(), Qt::LeftButton, {}, QPoint(60, 20));
        for (CommandId id : {CommandId::EditPaste1, CommandId::EditCut1, CommandId::EditUndo1, CommandId::Close1})
            w.runCommand(id);
        QCOMPARE(mft::editorBytes(w.editor()), text);
        QVERIFY(!w.editor()->isDocumentModified());
        QCOMPARE(w.document().path(), path);
        // Not even the caret moved.
        QCOMPARE(w.editor()->caretLine(), 2);
        QCOMPARE(w.editor()->caretColumn(), 3);
        for (CommandId id : {CommandId::FileOpen, CommandId::Close1, CommandId::EditUndo1, CommandId::EditCut1,
                             CommandId::EditPaste1, CommandId::Replace1})
            QVERIFY2(!w.commands()->item(id)->isEnabled(), qPrintable(CommandTable::spec(id).name));
        QVERIFY(!w.commands()->recentMenu()->isEnabled());
        for (CommandId id : {CommandId::EditCopy1, CommandId::FileSaveAs, CommandId::Find1})
            QVERIFY2(w.commands()->item(id)->isEnabled(), qPrintable(CommandTable::spec(id).name));

        letTidyGo(app);
        waitForEnd(w);
        // The run checked the file as it was and nothing typed got in afterwards.
        QCOMPARE(mft::editorBytes(w.editor()), text + "<!-- tidied -->\n");
        QVERIFY(w.commands()->item(CommandId::FileOpen)->isEnabled());
        QVERIFY(w.commands()->item(CommandId::Close1)->isEnabled());
        QVERIFY(w.commands()->recentMenu()->isEnabled());
        // The editor takes keys again.
        QTest::keyClicks(w.editor(), "k");
        QVERIFY(mft::editorBytes(w.editor()).startsWith("k<p>"));
    }

    // Check lists what tidy says about the text as it stands (the report of
    // tidy's pass over that text, so every line a message names is the
    // text's own and carries its marker) and leaves the text, its Modified
    // flag and its undo steps alone, with the real tidy and with one that
    // rewrites the page; no working file stays.
    void checkLeavesTheDocumentAlone_data()
    {
        QTest::addColumn<bool>("realTidy");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QByteArray>("text");
        const QByteArray page = "<!DOCTYPE html>\n<html><head><title>t</title></head>\n<body><p>one<p>two</body></html>\n";
        // tidy spreads the first lines over many: its warning about the image
        // names line 13 of the tidied text, line 5 of this one.
        const QByteArray spread = "<!DOCTYPE html>\n<html><head><title>t</title></head>\n<body>\n<p>one<p>two\n"
                                  "<img src=\"a.png\">\n</body></html>\n";
        QTest::newRow("fake tidy, saved page") << false << false << page;
        QTest::newRow("fake tidy, unsaved edit") << false << true << page;
        QTest::newRow("real tidy, saved page") << true << false << page;
        QTest::newRow("real tidy, unsaved edit") << true << true << page;
        QTest::newRow("real tidy, lines tidy spreads") << true << false << spread;
    }

    void checkLeavesTheDocumentAlone()
    {
        QFETCH(bool, realTidy);
        QFETCH(bool, edited);
        QFETCH(QByteArray, text);
        if (realTidy && !mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::TempAppDir app;
        if (!realTidy) {
            app.installFakeTidy(slowTidy());
            letTidyGo(app);
        }
        MainWindow w(app.folders(), {document("check.htm", text)});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (edited) {
            w.editor()->setCursorPosition(0, 0);
            QTest::keyClicks(w.editor(), "x");
        }
        const QByteArray before = mft::editorBytes(w.editor());
        QVERIFY(w.commands()->item(CommandId::CheckTidy1)->isEnabled());

        QTest::keyClick(w.editor(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        waitForEnd(w);
        const QStringList checked = messageTexts(w);
        QVERIFY(!checked.isEmpty());
        if (!realTidy) {
            // The fake's first pass reports nothing; its second (over the tidied text) a warning.
            QCOMPARE(checked, QStringList{TidyRun::okText()});
            QCOMPARE(w.statusPanel(2)->text(), QStringLiteral("0 warnings"));
        }
        int naming = 0;
        for (const QString &message : checked) {
            const QRegularExpressionMatch line = QRegularExpression("^line (\\d+) ").match(message);
            if (!line.hasMatch())
                continue;
            ++naming;
            QVERIFY2(line.captured(1).toInt() <= w.editor()->lines(), qPrintable(message));
        }
        QCOMPARE(w.markers()->markerCount(), naming);
        QCOMPARE(mft::editorBytes(w.editor()), before);
        QCOMPARE(w.editor()->isDocumentModified(), edited);
        QCOMPARE(w.editor()->isUndoAvailable(), edited);
        QCOMPARE(workFiles(app), QStringList());

        // Run tidy on the same text does replace it.
        w.runCommand(CommandId::RunTidy1);
        waitForEnd(w);
        QVERIFY(!messageTexts(w).isEmpty());
        QVERIFY(mft::editorBytes(w.editor()) != before);
    }

    // Caret, selection and page keys, clicks and zooming with the wheel made
    // during the run leave caret, selection, view and zoom as they were (a
    // character typed after the run lands where the caret was); afterwards
    // the same key acts.
    void moveKeysDuringRunChangeNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("mouse"); // "", "left", "right", "zoom"
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << QString();
        QTest::newRow("Right") << int(Qt::Key_Right) << none << QString();
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << ctrl << QString();
        QTest::newRow("Shift+Down") << int(Qt::Key_Down) << shift << QString();
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << QString();
        QTest::newRow("Ctrl+Shift+Home") << int(Qt::Key_Home) << ctrl + shift << QString();
        QTest::newRow("left click") << 0 << none << QStringLiteral("left");
        QTest::newRow("right click") << 0 << none << QStringLiteral("right");
        QTest::newRow("Ctrl+wheel") << 0 << ctrl << QStringLiteral("zoom");
    }

    void moveKeysDuringRunChangeNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, mouse);
        mft::TempAppDir app;
        app.installFakeTidy(slowTidy());
        QByteArray text;
        for (int i = 1; i <= 200; ++i)
            text += "<p>line " + QByteArray::number(i) + "</p>\n";
        MainWindow w(app.folders(), {document("long.htm", text)});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.editor()->setFocus();
        w.editor()->setCursorPosition(99, 4);
        w.editor()->setTopLine(90);
        const long zoom = w.editor()->SendScintilla(QsciScintillaBase::SCI_GETZOOM);
        startRun(w, app);

        auto act = [&] {
            QWidget *area = w.editor()->viewport();
            const QPoint far(area->width() / 2, area->height() - 10);
            if (mouse == QLatin1String("left"))
                QTest::mouseClick(area, Qt::LeftButton, {}, far);
            else if (mouse == QLatin1String("right"))
                QTest::mouseClick(area, Qt::RightButton, {}, far);
            else if (mouse == QLatin1String("zoom")) {
                QWheelEvent wheel(QPointF(far), QPointF(area->mapToGlobal(far)), QPoint(), QPoint(0, 120),
                                  Qt::NoButton, Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
                QApplication::sendEvent(area, &wheel);
            } else
                QTest::keyClick(w.editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        act();
        QCOMPARE(w.editor()->caretLine(), 100);
        QCOMPARE(w.editor()->caretColumn(), 5);
        QVERIFY(!w.editor()->hasSelectedText());
        QCOMPARE(w.editor()->topLine(), 90);
        QCOMPARE(w.editor()->SendScintilla(QsciScintillaBase::SCI_GETZOOM), zoom);

        letTidyGo(app);
        waitForEnd(w);
        w.editor()->setCursorPosition(99, 4);
        w.editor()->setTopLine(90);
        act();
        const bool moved = w.editor()->caretLine() != 100 || w.editor()->caretColumn() != 5
                           || w.editor()->hasSelectedText()
                           || w.editor()->SendScintilla(QsciScintillaBase::SCI_GETZOOM) != zoom;
        QVERIFY2(moved || mouse == QLatin1String("right"), "the same input acts after the run");
    }

    // Stop, by Escape or by the Run tidy button (reading "Stop tidy"): tidy is
    // killed, its working files go, and text, Modified and files are as before.
    void stopLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("modified");
        QTest::newRow("Escape, saved document") << true << false;
        QTest::newRow("button, unsaved changes") << false << true;
    }

    void stopLeavesEverythingAsItWas()
    {
        QFETCH(bool, escape);
        QFETCH(bool, modified);
        mft::TempAppDir app;
        app.installFakeTidy(slowTidy());
        const QByteArray onDisk = "<p>one</p>\r\n<p>two</p>\r\n";
        const QString path = document("stop.htm", onDisk);
        MainWindow w(app.folders(), {path});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.editor()->setFocus();
        if (modified)
            QTest::keyClicks(w.editor(), "edit ");
        const QByteArray before = mft::editorBytes(w.editor());
        w.statusPanel(2)->setText("2 warnings");
        startRun(w, app);
        const QList<qint64> pids = mft::fakeTidyPids(app);

        QSignalSpy finished(w.tidy(), &TidyController::finished);
        if (escape)
            QTest::keyClick(w.editor(), Qt::Key_Escape);
        else
            w.commands()->item(CommandId::RunTidy1)->trigger();
        QVERIFY(finished.count() == 1 || finished.wait(30000));

        QVERIFY(!w.tidy()->isRunning());
        for (qint64 pid : pids)
            QVERIFY2(processGone(pid), qPrintable(QString::number(pid)));
        QCOMPARE(mft::editorBytes(w.editor()), before);
        QCOMPARE(w.editor()->isDocumentModified(), modified);
        QCOMPARE(mft::readFile(path), onDisk);
        QCOMPARE(workFiles(app), QStringList());
        QCOMPARE(messageTexts(w), QStringList{TidyRun::stoppedText()});
        QCOMPARE(w.statusPanel(2)->text(), QStringLiteral("2 warnings"));
        QVERIFY(!w.editor()->isReadOnly());
        QCOMPARE(w.commands()->item(CommandId::RunTidy1)->text(), QStringLiteral("&Run tidy"));
        // Escape belongs to the editor again.
        QVERIFY(!w.commands()->command(CommandId::StopTidy1)->isEnabled());
        struct EscapeSeen : QObject {
            bool seen = false;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
                    seen = true;
                return false;
            }
        } escapeSeen;
        w.editor()->installEventFilter(&escapeSeen);
        QTest::keyClick(w.editor(), Qt::Key_Escape);
        QVERIFY(escapeSeen.seen);
    }

    // The tidied text goes into the editor over many turns of the event loop
    // (32 MiB here); a stop or a close meanwhile leaves text, Modified, undo
    // history and files as before.
    void stopWhileTheTextGoesIn_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("Stop tidy") << false;
        QTest::newRow("closing the window, Cancel") << true;
    }

    void stopWhileTheTextGoesIn()
    {
        QFETCH(bool, closing);
        mft::TempAppDir app;
        app.installFakeTidy("#!/bin/sh\n"
                            "case \"$6\" in\n"
                            "  *errsx1.txt) : > \"$6\"; cp \"$7\" \"$4\" ;;\n"
                            "  *) : > \"$6\"; yes '<p>a tidied line of text</p>' | head -c 33554432 > \"$4\" ;;\n"
                            "esac\n");
        const QByteArray onDisk = "<p>one</p>\r\n<p>two</p>\r\n";
        const QString path = document("big.htm", onDisk);
        auto w = std::make_unique<MainWindow>(app.folders(), QStringList{path});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 4ul, "edit");
        const QByteArray before = mft::editorBytes(w->editor());

        // Stopped from the event loop at the first turn after the text started to change.
        bool stopped = false;
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, [&] {
            if (stopped || !w->tidy()->isRunning() || mft::editorBytes(w->editor()) == before)
                return;
            stopped = true;
            mft::ModalAnswer answer(QMessageBox::Cancel);
            if (closing)
                QVERIFY(!w->close());
            else
                w->runCommand(CommandId::StopTidy1);
            QVERIFY(!w->tidy()->isRunning());
        });
        watcher.start();
        w->runCommand(CommandId::RunTidy1);
        QTRY_VERIFY_WITH_TIMEOUT(!w->tidy()->isRunning(), 60000);
        watcher.stop();
        if (!stopped)
            QSKIP("the text went in within one slice: nothing to stop");

        QCOMPARE(mft::editorBytes(w->editor()), before);
        QVERIFY(w->editor()->isDocumentModified());
        QCOMPARE(messageTexts(*w), QStringList{TidyRun::stoppedText()});
        QCOMPARE(workFiles(app), QStringList());
        QCOMPARE(mft::readFile(path), onDisk);
        QVERIFY(!w->editor()->isReadOnly());
        QVERIFY(!w->editor()->SendScintilla(QsciScintillaBase::SCI_CANREDO));
        w->runCommand(CommandId::EditUndo1);
        QCOMPARE(mft::editorBytes(w->editor()), onDisk);
        w->editor()->setDocumentModified(false);
    }

    // A tidy that would never end is killed when stopped.
    void endlessTidyCanBeStopped()
    {
        mft::TempAppDir app;
        app.installFakeTidy(EndlessTidy);
        MainWindow w(app.folders(), {document("endless.htm", "<p>x</p>\n")});
        w.show();
        startRun(w, app);
        const qint64 pid = mft::fakeTidyPids(app).constFirst();
        QVERIFY(!processGone(pid));
        w.runCommand(CommandId::StopTidy1);
        waitForEnd(w);
        QVERIFY(processGone(pid));
        QCOMPARE(messageTexts(w), QStringList{TidyRun::stoppedText()});
        QCOMPARE(mft::editorBytes(w.editor()), QByteArray("<p>x</p>\n"));
    }

    // Closing the window stops the run first; the window's own close rules
    // (the save question) follow.
    void closingDuringRun_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::newRow("saved document") << false;
        QTest::newRow("unsaved changes, Cancel") << true;
    }

    void closingDuringRun()
    {
        QFETCH(bool, modified);
        mft::TempAppDir app;
        app.installFakeTidy(EndlessTidy);
        const QString path = document("closing.htm", "<p>x</p>\n");
        auto *w = new MainWindow(app.folders(), {path});
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        if (modified)
            w->editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "y");
        startRun(*w, app);
        const qint64 pid = mft::fakeTidyPids(app).constFirst();
        mft::ModalAnswer answer(QMessageBox::Cancel);
        QCOMPARE(w->close(), !modified);
        QVERIFY(processGone(pid));
        QVERIFY(!w->tidy()->isRunning());
        QCOMPARE(answer.seen().seen, modified);
        QCOMPARE(messageTexts(*w), QStringList{TidyRun::stoppedText()});
        QCOMPARE(mft::readFile(path), QByteArray("<p>x</p>\n"));
        if (modified)
            QCOMPARE(mft::editorBytes(w->editor()), QByteArray("<p>x</p>\ny"));
        w->editor()->setDocumentModified(false);
        delete w;
        QCOMPARE(workFiles(app).filter(QRegularExpression("^~closing\\.htm(errsx[12]\\.txt|editor)?$")), QStringList());
    }

    // Destroying the window during a run (the program ending) leaves no tidy behind.
    void destroyingDuringRun()
    {
        mft::TempAppDir app;
        app.installFakeTidy(EndlessTidy);
        auto *w = new MainWindow(app.folders(), {document("gone.htm", "<p>x</p>\n")});
        w->show();
        startRun(*w, app);
        const qint64 pid = mft::fakeTidyPids(app).constFirst();
        delete w;
        QVERIFY(processGone(pid));
    }

    // Unsaved changes and never-saved documents: the editor's bytes go to tidy
    // as Save would write them (encoding and line breaks), the file on disk is
    // untouched, and the tidied text comes back with the document's line breaks.
    void checksTheTextInTheEditor_data()
    {
        QTest::addColumn<QByteArray>("onDisk");   // empty: never saved
        QTest::addColumn<QByteArray>("typed");    // typed at the start of the text
        QTest::addColumn<QByteArray>("expectedInput");
        QTest::addColumn<QByteArray>("expectedText");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("modified, LF") << QByteArray("<p>a</p>\n") << QByteArray("<b>new</b>")
                                      << QByteArray("<b>new</b><p>a</p>\n")
                                      << QByteArray("<b>new</b><p>a</p>\n<!-- tidied -->\n") << true;
        QTest::newRow("modified, CR LF") << QByteArray("<p>a</p>\r\n<p>b</p>\r\n") << QByteArray("x")
                                         << QByteArray("x<p>a</p>\r\n<p>b</p>\r\n")
                                         << QByteArray("x<p>a</p>\r\n<p>b</p>\r\n<!-- tidied -->\r\n") << true;
        QTest::newRow("modified, Latin-1 and CR LF")
            << QByteArray("<p>caf\xe9</p>\r\n") << QByteArray("y")
            << QByteArray("y<p>caf\xe9</p>\r\n") << QByteArray("y<p>caf\xe9</p>\r\n<!-- tidied -->\r\n") << false;
        QTest::newRow("never saved") << QByteArray() << QByteArray("<p>n</p>")
                                     << QByteArray("<p>n</p>") << QByteArray("<p>n</p><!-- tidied -->\n") << true;
        QTest::newRow("unmodified CR LF file: from the file, breaks kept")
            << QByteArray("<p>a</p>\r\n") << QByteArray() << QByteArray("<p>a</p>\r\n")
            << QByteArray("<p>a</p>\r\n<!-- tidied -->\r\n") << true;
    }

    void checksTheTextInTheEditor()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, expectedInput);
        QFETCH(QByteArray, expectedText);
        QFETCH(bool, utf8);
        mft::TempAppDir app;
        app.installFakeTidy(slowTidy());
        letTidyGo(app);
        const QString path = onDisk.isEmpty() ? QString() : document("mend.htm", onDisk);
        MainWindow w(app.folders(), path.isEmpty() ? QStringList() : QStringList{path});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.editor()->setFocus();
        for (char c : typed)
            QTest::keyClick(w.editor(), c);
        QCOMPARE(w.editor()->isDocumentModified(), !typed.isEmpty());
        w.runCommand(CommandId::RunTidy1);
        waitForEnd(w);
        QCOMPARE(mft::readFile(app.filePath("tidy.input1")), expectedInput);
        QCOMPARE(mft::editorBytes(w.editor()), expectedText);
        QCOMPARE(w.editor()->isUtf8(), utf8);
        QCOMPARE(messageTexts(w), QStringList{"line 2 column 1 - Warning: something"});
        QVERIFY(w.editor()->isDocumentModified());
        if (!path.isEmpty())
            QCOMPARE(mft::readFile(path), onDisk);
        QCOMPARE(workFiles(app).filter(QRegularExpression("^~(mend\\.htm)?(errsx[12]\\.txt|editor)?$")), QStringList());
        // Saved, the tidied text keeps the document's encoding and breaks.
        const QString saved = m_docs.filePath("saved.htm");
        w.editor()->saveTo(saved);
        QCOMPARE(mft::readFile(saved), expectedText);
        w.editor()->setDocumentModified(false);
    }

    // With the real tidy: the message line numbers of a modified document
    // are those of the text on screen, not of the file on disk.
    void realTidyLinesMatchTheScreen()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::TempAppDir app;
        const QString path = document("real.htm", "<html><head><title>t</title></head><body>\r\n<p>a</p>\r\n</body></html>\r\n");
        MainWindow w(app.folders(), {path});
        w.show();
        // Three new lines before the body's content, and an unknown element on line 5.
        w.editor()->setCursorPosition(1, 0);
        w.editor()->insert("\n\n\n<foo>x</foo>\n");
        w.runCommand(CommandId::RunTidy1);
        waitForEnd(w);
        QStringList texts = messageTexts(w);
        QVERIFY2(texts.size() >= 2, qPrintable(texts.join('\n')));
        QCOMPARE(texts.first(), TidyRun::summaryText());
        QVERIFY2(texts.at(1).startsWith("line 5 "), qPrintable(texts.at(1)));
        QVERIFY(mft::editorBytes(w.editor()).contains("<foo>"));
        w.editor()->setDocumentModified(false);
    }
};

QTEST_MAIN(TstBackgroundTidy)
#include "tst_backgroundtidy.moc"
