/*
 * Drives the batch window as a user would and checks what is left afterwards: the label, the
 * report, the enabled controls and the bytes of the pages. Tests that run a batch put a small
 * shell script in place of tidy and point the window at a temporary folder of pages. A click on
 * Run returns only when the run is over, with events handled meanwhile. So whatever a test wants
 * to see or answer during a run (a message box, a hanging tidy, a progress value) has to be armed
 * before the click, by a modal hook, a timer or a signal. The values caught there go into local
 * variables and are compared after the click has returned.
 */
#include "batch/BatchReportDialog.h"
#include "batch/BatchTreeLock.h"
#include "batch/FolderEdit.h"
#include "batch/BatchWindow.h"
#include "main/MainWindow.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <linux/capability.h>
#include <memory>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using mf::BatchWindow;

namespace {

const QByteArray Doc = "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>text</p></body></html>\n";

// A tidy that marks what it handled, so a test can tell processed files from untouched ones.
const QByteArray MarkingTidy = "#!/bin/sh\n{ cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"\n";

// MarkingTidy reads the page named by its seventh argument and writes to the file named by its
// fourth, adding one line. Comparing with this result therefore also shows that a page was handled
// exactly once: a second pass would leave two markers.
QByteArray marked(const QByteArray &doc)
{
    return doc + "<!-- tidied -->\n";
}

// Calls fn once, at the first moment the bar reaches `position` and the window processes its messages.
void atProgress(BatchWindow &w, int position, std::function<void()> fn)
{
    // The flag is shared because the lambda captures by value and its copies are const: a plain
    // bool could not be changed from inside. It keeps fn from running again should the bar come to
    // the same position a second time.
    auto done = std::make_shared<bool>(false);
    QObject::connect(w.ProgressBar, &QProgressBar::valueChanged, &w, [=](int value) {
        if (value == position && !*done) {
            *done = true;
            // The zero timer moves fn out of the bar's signal and into the event loop, so it does
            // not run in the middle of the code that set the value. fn is not tied to the window
            // here, so what it captures must outlive the run.
            QTimer::singleShot(0, fn);
        }
    });
}

// While it lives, the calling thread gives up the rights that let the
// superuser pass by permission bits, so a folder of mode 000 is closed to it.
// (Capabilities belong to a thread: the window's thread only.)
class ThreadWithoutFileRights
{
public:
    // If either system call fails, m_reduced stays false and the thread keeps the rights it had. A
    // caller can't tell from the object, so it has to test the effect itself, as folderCannotBeRun
    // does with canList.
    ThreadWithoutFileRights()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // Version 3 of the capability interface passes 64 bits as two structures of 32, so both
        // arrays need two elements; with one, the kernel would write past the end.
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_saved, sizeof reduced);
        // Both capabilities have numbers below 32 (1 and 2), so they sit in the first structure:
        // the mask is 2 | 4 = 6. Only the effective set is cut. The permitted set keeps them, and
        // without that the destructor could not raise them again.
        reduced[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        m_reduced = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~ThreadWithoutFileRights()
    {
        // Has to run on the thread that built the object, since the header names the calling
        // thread. Nothing is written back unless the constructor did change the rights.
        if (m_reduced)
            ::syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // The 0 is the process id field and stands for the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_reduced = false;
};

// Tries to open the folder instead of reading its mode, because the mode bits alone don't tell
// what a thread with extra capabilities may do.
bool canList(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir)
        ::closedir(dir);
    return dir != nullptr;
}

} // namespace

// Qt Test calls the private slots as tests. A slot whose name ends in _data fills a table, and its
// partner then runs once for each row. The class has no fields, so nothing passes from one test to
// the next: each builds its own objects.
class TestBatchWindow : public QObject
{
    Q_OBJECT
private slots:
    void initialState();
    void controls_data();
    void controls();
    void arrangement();
    void tabOrder();
    void missingConfiguration();
    void skippedFilesAreReported();
    void entriesThatAreNoPagesAreReported();
    void folderCannotBeRun_data();
    void folderCannotBeRun();
    void browseChoosesFolder();
    void runAndAbortEnabling_data();
    void runAndAbortEnabling();
    void tildeQuestion_data();
    void tildeQuestion();
    void emptyFolderBox();
    void secondRunStartsAfresh();
    void closeDuringRun();
    void ctrlF4_data();
    void ctrlF4();
    void openedByMainWindow();
    void escapeDuringRun_data();
    void escapeDuringRun();
    void enterInFolderBoxRuns_data();
    void enterInFolderBoxRuns();
    void reportShowsTheDetailsWhole();
};

void TestBatchWindow::initialState()
{
    mft::TempAppDir app(mft::TempAppDir::Settings::AsShipped);
    BatchWindow w(app.folders());
    QCOMPARE(w.windowTitle(), QStringLiteral("Marrowfane batch process"));
    // The designed size, or what the desktop's font needs beyond it.
    QVERIFY(w.width() >= 400 && w.height() >= 330);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Window types share bits: Qt::Tool contains those of Qt::Dialog and Qt::Popup. Testing for a
    // single flag could pass for the wrong type, so the whole type field is masked out and
    // compared.
    QCOMPARE(w.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(w.btRun->isEnabled());
    QVERIFY(!w.btAbort->isEnabled());
    QVERIFY(w.edRootFolder->text().isEmpty());
    QCOMPARE(w.outputOption(), 0);
    QVERIFY(w.rbOverwrite->isChecked());
    QVERIFY(!w.cbIterate->isChecked());
    QCOMPARE(w.ProgressBar->value(), 0);
    QVERIFY(w.Label1->text().isEmpty());
    QVERIFY(!w.Image1->pixmap().isNull());
    QVERIFY(w.FoundFiles.isEmpty());
    QCOMPARE(w.edRootFolder->dialogTitle(), QStringLiteral("Select root folder"));
    // Each run makes its own working folder; opening the window makes none.
    QCOMPARE(QDir(app.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"default.tidy"});
    QCOMPARE(w.AppDir, app.path());
}

void TestBatchWindow::controls_data()
{
    // The name column holds object names, which findChild looks up, so renaming a control's object
    // breaks its row even if the window looks the same.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Bevel1") << "Bevel1" << QString() << false;
    QTest::newRow("Bevel3") << "Bevel3" << QString() << false;
    QTest::newRow("Image1") << "Image1" << QString() << false;
    QTest::newRow("TBXLabel1") << "TBXLabel1" << "Select folder:" << true;
    QTest::newRow("edRootFolder") << "edRootFolder" << QString() << false;
    QTest::newRow("rgOutputOptions") << "rgOutputOptions" << "Output options" << true;
    QTest::newRow("cbIterate") << "cbIterate" << "Include subfolders" << true;
    // The ampersand marks the shortcut letter and is part of what text() returns, so it belongs in
    // the expected caption: Alt+R here, Alt+P for the report button.
    QTest::newRow("btRun") << "btRun" << "&Run batch" << true;
    QTest::newRow("btAbort") << "btAbort" << "Abort batch" << true;
    QTest::newRow("ProgressBar") << "ProgressBar" << QString() << false;
    QTest::newRow("btShowReport") << "btShowReport" << "Show re&port" << false;
}

void TestBatchWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, bold);
    mft::TempAppDir app;
    BatchWindow w(app.folders());
    auto *control = w.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->font().bold(), bold);
    QString text;
    // A control that is no label, button or group box leaves text empty, which is what the rows
    // without a caption expect. A label that shows a picture has an empty text as well.
    if (auto *label = qobject_cast<QLabel *>(control))
        text = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        text = button->text();
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        text = group->title();
    QCOMPARE(text, caption);
}

// The window is laid out, in the designed arrangement: the folder, the
// output options and the subfolder switch in a sunken panel at the top, the
// two buttons side by side below it, then the progress bar, then Show report.
void TestBatchWindow::arrangement()
{
    mft::TempAppDir app;
    BatchWindow w(app.folders());
    w.show();
    // Positions count only once the layout has been applied to a window on screen, so measuring
    // waits for that.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.width() >= 400 && w.height() >= 330);
    // Controls may be nested at different depths, so each position is mapped to the window before
    // two are compared. A name that isn't found gives a null rectangle, which contains() rejects.
    auto at = [&](const char *name) {
        auto *control = w.findChild<QWidget *>(QLatin1String(name));
        return control ? QRect(control->mapTo(&w, QPoint(0, 0)), control->size()) : QRect();
    };
    const QRect panel = at("Bevel1");
    QVERIFY(w.rect().contains(panel));
    for (const char *inside : {"Image1", "TBXLabel1", "edRootFolder", "rgOutputOptions", "cbIterate"})
        QVERIFY2(panel.contains(at(inside)), inside);
    // QRect::bottom() and right() are the last pixel inside the rectangle, so a strict comparison
    // allows controls that touch but none that overlap. With top 10 and height 5, bottom is 14 and
    // a neighbour starting at 15 passes.
    QVERIFY(at("Image1").bottom() < at("TBXLabel1").top());
    QVERIFY(at("TBXLabel1").right() < at("edRootFolder").left());
    QVERIFY(at("TBXLabel1").center().y() >= at("edRootFolder").top()
            && at("TBXLabel1").center().y() <= at("edRootFolder").bottom());
    QVERIFY(at("edRootFolder").bottom() < at("rgOutputOptions").top());
    QVERIFY(at("rgOutputOptions").bottom() < at("cbIterate").top());
    QVERIFY(panel.bottom() < at("btRun").top());
    QVERIFY(at("btRun").right() < at("btAbort").left());
    // One pixel of difference is allowed because center() rounds when a height is even.
    QVERIFY(qAbs(at("btRun").center().y() - at("btAbort").center().y()) <= 1);
    QVERIFY(at("btRun").bottom() < at("ProgressBar").top());
    QVERIFY(at("ProgressBar").bottom() < at("btShowReport").top());
    QVERIFY(w.rect().contains(at("btShowReport")));
    QVERIFY(w.rect().contains(at("ProgressBar")));
}

void TestBatchWindow::tabOrder()
{
    mft::TempAppDir app;
    BatchWindow w(app.folders());
    QCOMPARE(w.rbOverwrite->text(), QStringLiteral("Overwrite original files"));
    QCOMPARE(w.rbBackup->text(), QStringLiteral("Make backup copies of original ( prefix with ~)"));
    QVERIFY(!w.rbOverwrite->font().bold());
    // The browse button is no Tab stop.
    const QList<QWidget *> expected = {w.edRootFolder->lineEdit(), w.rbOverwrite, w.rbBackup, w.cbIterate,
                                       w.btAbort, w.btRun, w.btShowReport};
    // The chain of widgets that Tab can reach, from the folder box to "Show report".
    QList<QWidget *> chain;
    // The focus chain is a ring, so the loop counts collected stops instead of looking for an end.
    // If fewer than seven widgets took Tab, it would come round again and the comparison would
    // show a repeated entry. Only the focus policy counts, so btAbort and btShowReport are
    // collected though they are disabled at this point.
    for (QWidget *next = expected.first(); chain.size() < expected.size(); next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus)
            chain << next;
    }
    QCOMPARE(chain, expected);
}

void TestBatchWindow::missingConfiguration()
{
    mft::TempAppDir app;
    // With a working tidy in place, the missing configuration is the one thing that can stop the
    // run.
    app.installFakeTidy(MarkingTidy);
    QVERIFY(QFile::remove(app.filePath("default.tidy")));
    QTemporaryDir site;
    mft::writeFile(site.filePath("a.htm"), Doc);
    BatchWindow w(app.folders());
    w.edRootFolder->setText(site.path());
    // Must exist before the click: the message box is modal, and the click would not return until
    // something closed it.
    mft::ModalAnswer answer(QMessageBox::Ok);
    w.btRun->click();
    QVERIFY(answer.seen().seen);
    QCOMPARE(answer.seen().icon, QMessageBox::Critical);
    QCOMPARE(answer.seen().text,
             QStringLiteral("The tidy configuration is missing: neither \"%1\" nor \"%2\" exists.")
                 .arg(app.settingsFolder() + "/default.tidy", app.filePath("default.tidy")));
    QCOMPARE(mft::readFile(site.filePath("a.htm")), Doc);
    QVERIFY(w.Label1->text().isEmpty());
    QVERIFY(w.btRun->isEnabled());
    QVERIFY(!w.btAbort->isEnabled());
}

void TestBatchWindow::skippedFilesAreReported()
{
    mft::TempAppDir app;
    app.installFakeTidy(MarkingTidy);
    QTemporaryDir site;
    // Deletes by raw bytes, so it also reaches the file whose name has no QString form. Declared
    // after site, the guard runs before the temporary folder's own destructor.
    const auto cleanUp = qScopeGuard([&] { std::filesystem::remove_all(QFile::encodeName(site.path()).toStdString()); });
    mft::writeFile(site.filePath("a.htm"), Doc);
    mft::writeFile(site.filePath("b.htm"), Doc);
    // A name that is not UTF-8, and a dangling link where b.htm's backup goes.
    const QByteArray raw = QFile::encodeName(site.path()) + "/c\xff.htm";
    // The C functions take the name as bytes. Going through QString would lose the byte 0xFF,
    // which is never part of valid UTF-8, and name another file.
    FILE *f = std::fopen(raw.constData(), "wb");
    QVERIFY(f);
    std::fputs("original", f);
    std::fclose(f);
    QVERIFY(QFile::link(site.filePath("nowhere"), site.filePath("~b.htm")));
    BatchWindow w(app.folders());
    w.edRootFolder->setText(site.path());
    // Option 1 keeps a copy of the original under a "~" name, so for b.htm the copy would have to
    // go where the dangling link stands. No answer is prepared for the question about "~" names,
    // so the test also expects that this link does not raise it.
    w.setOutputOption(1);
    QVERIFY(!w.btShowReport->isEnabled());
    w.show();
    w.btRun->click();
    // The label says that files were skipped; the report says which and why,
    // those first, in the order found. The dangling link is no page itself either.
    QCOMPARE(w.Label1->text(), QStringLiteral("1 File processed (3 skipped)"));
    QVERIFY(w.btShowReport->isEnabled());
    const mf::BatchReport &report = w.lastReport();
    // One page processed and three entries skipped: the skipped ones stay in the report and are
    // not just counted.
    QCOMPARE(report.files.size(), 4);
    const QList<mf::BatchFileReport> first = report.attentionFirst();
    QCOMPARE(first[0].file, site.filePath("b.htm"));
    QVERIFY2(first[0].detail.contains("is a symbolic link"), qPrintable(first[0].detail));
    // This is the file with the undecodable name. Its path can't be compared as a QString, so it
    // is recognised by its outcome and reason.
    QCOMPARE(first[1].outcome, mf::BatchOutcome::Skipped);
    QCOMPARE(first[1].detail, mf::FileSearch::undecodableReason());
    QCOMPARE(first[2].file, site.filePath("~b.htm"));
    QCOMPARE(first[2].detail, "it is a symbolic link to \"" + site.filePath("nowhere") + "\", which does not exist");
    QCOMPARE(first[3].file, site.filePath("a.htm"));
    QCOMPARE(first[3].outcome, mf::BatchOutcome::TidiedWithBackup);
    // The button opens the report window with the same order.
    QString firstRow;
    int rows = 0;
    // Placed before the click, as the report window is modal too. Any other modal window would
    // also be closed, and then rows stays 0 and the test fails instead of hanging.
    mft::onNextModal([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<mf::BatchReportDialog *>(modal)) {
            rows = dialog->tvFiles->topLevelItemCount();
            firstRow = dialog->tvFiles->topLevelItem(0)->text(0) + "|" + dialog->tvFiles->topLevelItem(0)->text(1);
        }
        modal->close();
    });
    w.btShowReport->click();
    QCOMPARE(rows, 4);
    QCOMPARE(firstRow, "Skipped|" + site.filePath("b.htm"));
    QCOMPARE(mft::readFile(site.filePath("b.htm")), Doc);
    // Writing the backup through the dangling link would have created its target, so the absence
    // of that file shows that nothing went through it.
    QVERIFY(!QFileInfo::exists(site.filePath("nowhere")));
    FILE *in = std::fopen(raw.constData(), "rb");
    QVERIFY(in);
    // Reading at most 15 of the 16 zeroed bytes leaves a terminating zero, which the QByteArray
    // constructor needs to find the end.
    char buffer[16] = {};
    std::fread(buffer, 1, sizeof buffer - 1, in);
    std::fclose(in);
    QCOMPARE(QByteArray(buffer), QByteArray("original"));
}

void TestBatchWindow::entriesThatAreNoPagesAreReported()
{
    mft::TempAppDir app;
    app.installFakeTidy(MarkingTidy);
    QTemporaryDir site, outside;
    mft::writeFile(site.filePath("a.htm"), Doc);
    mft::writeFile(outside.filePath("b.htm"), Doc);
    // Opening a FIFO for reading waits until somebody writes to it, so a batch that took this
    // entry for a page would hang instead of finishing.
    QCOMPARE(::mkfifo(QFile::encodeName(site.filePath("fifo.htm")).constData(), 0644), 0);
    QVERIFY(QFile::link(outside.filePath("b.htm"), site.filePath("out.htm")));
    BatchWindow w(app.folders());
    w.edRootFolder->setText(site.path());
    w.btRun->click();
    // The window keeps to links inside the folder.
    QCOMPARE(w.Label1->text(), QStringLiteral("1 File processed (2 skipped)"));
    QStringList lines;
    // One line of text per entry lets a single comparison check the names, the order and the
    // reasons, and print the whole report when it fails.
    for (const mf::BatchFileReport &file : w.lastReport().files)
        lines << QFileInfo(file.file).fileName() + ": " + file.describe();
    QCOMPARE(lines, (QStringList{"a.htm: tidied, 0 warnings", "fifo.htm: skipped: it is a FIFO, not a regular file",
                                 QStringLiteral("out.htm: skipped: it is a symbolic link to \"%1/b.htm\", outside the "
                                                "folder being processed")
                                     .arg(QFileInfo(outside.path()).canonicalFilePath())}));
    // A link that was followed would have changed the page outside the chosen folder.
    QCOMPARE(mft::readFile(outside.filePath("b.htm")), Doc);
}

void TestBatchWindow::folderCannotBeRun_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("reason");
    // Both lock rows share this text: the message does not say whether the other batch holds the
    // folder itself or one above it.
    const QString busy = QStringLiteral(
        "another batch is running over this folder, over a folder inside it or over a folder that holds it");
    QTest::newRow("another batch over it") << "lock" << busy;
    QTest::newRow("another batch over the folder that holds it") << "lock above" << busy;
    // This reason and the next are the system's own error texts for EACCES and ENOENT, in their
    // English wording.
    QTest::newRow("it cannot be read") << "closed" << "Permission denied";
    QTest::newRow("it does not exist") << "missing" << "No such file or directory";
}

void TestBatchWindow::folderCannotBeRun()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, reason);
    mft::TempAppDir app;
    app.installFakeTidy(MarkingTidy);
    QTemporaryDir top;
    // Not const, because the "missing" row later points it at a path that does not exist. The page
    // is still written under the first path and is read there at the end.
    QString site = top.filePath("site");
    mft::writeFile(site + "/a.htm", Doc);
    std::unique_ptr<mf::BatchTreeLock> otherBatch;
    std::unique_ptr<ThreadWithoutFileRights> closed;
    // Gives the folder its permissions back before top is destroyed, which could not empty a
    // folder of mode 000. In the "missing" row site names nothing and the call simply fails.
    const auto reopen = qScopeGuard([&] { QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    // The lock objects play the other batch. They are made with the working folder from the same
    // app.folders() that the window gets, so both sides look for locks in one place.
    if (obstacle == "lock")
        otherBatch = std::make_unique<mf::BatchTreeLock>(site, app.folders().ensureWorkingFolder());
    else if (obstacle == "lock above")
        otherBatch = std::make_unique<mf::BatchTreeLock>(top.path(), app.folders().ensureWorkingFolder());
    else if (obstacle == "missing")
        site = top.filePath("nowhere");
    if (obstacle == "closed") {
        QVERIFY(QFile::setPermissions(site, {}));
        closed = std::make_unique<ThreadWithoutFileRights>();
        // Checks that the folder is really closed before relying on it. Where it can still be
        // listed, the expected error would not come up, so the row is skipped and not failed.
        if (canList(site))
            QSKIP("a folder of mode 000 cannot be closed to this process here");
    }
    BatchWindow w(app.folders());
    w.edRootFolder->setText(site);
    mft::ModalAnswer box(QMessageBox::Ok);
    w.btRun->click();
    closed.reset();
    QVERIFY(box.seen().seen);
    QCOMPARE(box.seen().icon, QMessageBox::Critical);
    QCOMPARE(box.seen().text, QStringLiteral("Cannot run the batch over \"%1\": %2").arg(site, reason));
    QCOMPARE(mft::readFile(top.filePath("site/a.htm")), Doc);
    QVERIFY(w.Label1->text().isEmpty());
    QVERIFY(w.btRun->isEnabled());
    QVERIFY(!w.btAbort->isEnabled());
    // Once the other batch has ended, the folder can be run.
    if (otherBatch) {
        // Destroying the lock object is what ends the other batch. The same window is then used
        // again, which shows that a refused run leaves it able to start another.
        otherBatch.reset();
        w.btRun->click();
        QCOMPARE(w.Label1->text(), QStringLiteral("1 File processed"));
        QCOMPARE(mft::readFile(site + "/a.htm"), marked(Doc));
    }
}

void TestBatchWindow::browseChoosesFolder()
{
    mft::TempAppDir app;
    QTemporaryDir site;
    BatchWindow w(app.folders());
    QString title;
    // The hook expects Qt's own file dialog. Any other window is closed at once, so title stays
    // empty and the test fails without blocking.
    mft::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        title = dialog->windowTitle();
        dialog->setDirectory(site.path());
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. It is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    w.edRootFolder->browseButton()->click();
    QCOMPARE(title, QStringLiteral("Select root folder"));
    // Canonical paths are compared because the temporary folder may itself be reached through a
    // symbolic link.
    QCOMPARE(QFileInfo(w.edRootFolder->text()).canonicalFilePath(), QFileInfo(site.path()).canonicalFilePath());
}

void TestBatchWindow::runAndAbortEnabling_data()
{
    QTest::addColumn<int>("workers");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("two workers") << 2;
    QTest::newRow("four workers") << 4;
}

void TestBatchWindow::runAndAbortEnabling()
{
    QFETCH(int, workers);
    mft::TempAppDir app;
    // The script appends its process number and then replaces itself with sleep by exec. The
    // number on file is thus that of the hanging process, with no child left to outlive it.
    const QString pids = app.filePath("pids");
    // Tidies f0 to f2 at once; from f3 on it notes its process and hangs
    // until it is killed.
    app.installFakeTidy("#!/bin/sh\ncase \"$7\" in *f[0-2].htm) { cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"; "
                        "exit 0;; esac\necho $$ >> '" + pids.toUtf8() + "'\nexec sleep 600\n");
    QTemporaryDir site;
    QStringList files;
    for (int i = 0; i < 10; ++i) {
        files << site.filePath(QStringLiteral("f%1.htm").arg(i));
        mft::writeFile(files.last(), Doc);
    }
    BatchWindow w(app.folders());
    w.setWorkers(workers);
    w.edRootFolder->setText(site.path());
    // Both start with the opposite of what is expected, so a timer that never got to its checks
    // makes the test fail.
    bool runDuring = true, abortDuring = false;
    QStringList enabledDuring;
    const QList<QWidget *> others = {w.edRootFolder->lineEdit(), w.edRootFolder->browseButton(), w.rbOverwrite,
                                     w.rbBackup, w.cbIterate};
    int maximumDuring = 0;
    // The window keeps handling its events while tidy works on a file: this
    // timer sees the hanging tidy, then presses Abort.
    QTimer during;
    during.setInterval(20);
    connect(&during, &QTimer::timeout, &w, [&] {
        // Waits for both conditions. With four workers f3 may already hang while f0 to f2 are
        // still being written; an abort at that moment would stop some of them and the count of 3
        // would not hold.
        if (w.ProgressBar->value() < 3 || mft::readFile(pids).count('\n') < 1)
            return;
        // Stopped before anything else, so no further tick can press Abort again. The inactive
        // timer later proves that the conditions were met.
        during.stop();
        // Collects names rather than a yes or no, so a failure tells which control was left
        // enabled.
        for (QWidget *control : others)
            if (control->isEnabled())
                enabledDuring << control->objectName() + control->metaObject()->className();
        runDuring = w.btRun->isEnabled();
        abortDuring = w.btAbort->isEnabled();
        maximumDuring = w.ProgressBar->maximum();
        w.btAbort->click();
    });
    during.start();
    w.btRun->click();
    QVERIFY(!during.isActive());
    QVERIFY(!runDuring);
    QVERIFY(abortDuring);
    QCOMPARE(enabledDuring, QStringList()); // every control but Abort
    QCOMPARE(maximumDuring, 10);
    // After the run.
    for (QWidget *control : others)
        QVERIFY(control->isEnabled());
    QVERIFY(w.btRun->isEnabled());
    QVERIFY(!w.btAbort->isEnabled());
    // The label says the run was aborted.
    QCOMPARE(w.Label1->text(), QStringLiteral("Aborted: 3 Files processed"));
    QCOMPARE(w.ProgressBar->value(), 0);
    // The files whose tidy was killed, and those never started, are untouched.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(mft::readFile(files[i]), i < 3 ? marked(Doc) : Doc);
    // The seven remaining files keep their places in the report, whether their tidy was killed or
    // never started; the index is thus the file's number.
    for (int i = 3; i < 10; ++i)
        QCOMPARE(w.lastReport().files[i].outcome, mf::BatchOutcome::Stopped);
    // No tidy is left running.
    const QList<QByteArray> started = mft::readFile(pids).trimmed().split('\n');
    // A hanging tidy never frees its worker, so no more than one process per worker can have been
    // noted: with four workers, at most those for f3 to f6. The lower bound comes from the timer,
    // which waited for the first one.
    QVERIFY(!started.isEmpty() && started.size() <= workers);
    // Signal 0 delivers nothing and only asks whether the process exists. A killed process that
    // nobody has waited for still counts as existing, so this also requires that the window
    // collected it.
    for (const QByteArray &pid : started)
        QVERIFY2(::kill(pid.toInt(), 0) != 0, pid.constData());
    // The run's private folder is gone from the working folder.
    QCOMPARE(QDir(app.workingFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestBatchWindow::tildeQuestion_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("label");
    QTest::newRow("No processes nothing") << QMessageBox::No << QString();
    QTest::newRow("Yes processes all") << QMessageBox::Yes << QStringLiteral("2 Files processed");
}

void TestBatchWindow::tildeQuestion()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, label);
    mft::TempAppDir app;
    app.installFakeTidy(MarkingTidy);
    QTemporaryDir site;
    mft::writeFile(site.filePath("a.htm"), Doc);
    // The "~" name raises the question. The c.txt below stays out of it altogether: it is neither
    // found nor changed, whatever the answer.
    mft::writeFile(site.filePath("~d.htm"), Doc);
    mft::writeFile(site.filePath("c.txt"), Doc);
    BatchWindow w(app.folders());
    w.edRootFolder->setText(site.path());
    mft::ModalAnswer box(answer);
    w.btRun->click();
    QVERIFY(box.seen().seen);
    QCOMPARE(box.seen().title, QStringLiteral("Files with prefix exists"));
    QCOMPARE(box.seen().text,
             QStringLiteral("There are files with prefix (~) in the folder,\nare you sure you want to continue?"));
    QCOMPARE(box.seen().icon, QMessageBox::Warning);
    QCOMPARE(box.seen().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.seen().defaultButton, QMessageBox::No);
    // Holds for both answers: the search is complete before the question is asked, and No does not
    // clear its result.
    QCOMPARE(w.FoundFiles, (QStringList{site.filePath("a.htm"), site.filePath("~d.htm")}));
    const QByteArray expected = answer == QMessageBox::Yes ? marked(Doc) : Doc;
    QCOMPARE(mft::readFile(site.filePath("a.htm")), expected);
    QCOMPARE(mft::readFile(site.filePath("~d.htm")), expected);
    QCOMPARE(mft::readFile(site.filePath("c.txt")), Doc);
    QCOMPARE(w.Label1->text(), label);
    QVERIFY(w.btRun->isEnabled());
    QVERIFY(!w.btAbort->isEnabled());
}

void TestBatchWindow::emptyFolderBox()
{
    mft::TempAppDir app;
    BatchWindow w(app.folders());
    mft::ModalAnswer box(QMessageBox::Ok);
    w.btRun->click();
    QVERIFY(box.seen().seen);
    QCOMPARE(box.seen().title, QStringLiteral("No folder specified"));
    QCOMPARE(box.seen().text, QStringLiteral("Please select folder to run batch process."));
    QCOMPARE(box.seen().icon, QMessageBox::Warning);
    // The cast turns the single button into the flags type, since QCOMPARE wants both sides to
    // have the same type.
    QCOMPARE(box.seen().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(w.Label1->text().isEmpty());
    QVERIFY(w.FoundFiles.isEmpty());
    QVERIFY(w.btRun->isEnabled());
    QVERIFY(!w.btAbort->isEnabled());
}

void TestBatchWindow::secondRunStartsAfresh()
{
    mft::TempAppDir app;
    app.installFakeTidy(MarkingTidy);
    QTemporaryDir first, second;
    mft::writeFile(first.filePath("one.htm"), Doc);
    mft::writeFile(second.filePath("two.htm"), Doc);
    // Lies in a subfolder. The first run has subfolders switched on and the second off, so this
    // page would be changed if the earlier setting still applied.
    mft::writeFile(second.filePath("sub/three.htm"), Doc);
    BatchWindow w(app.folders());
    w.cbIterate->setChecked(true);
    w.edRootFolder->setText(first.path());
    w.btRun->click();
    QCOMPARE(w.Label1->text(), QStringLiteral("1 File processed"));
    QVERIFY(w.btShowReport->isEnabled());
    w.cbIterate->setChecked(false);
    w.edRootFolder->setText(second.path());
    // During the second run (the question about "~" names comes in it) the
    // first run's result and report are gone.
    mft::writeFile(second.filePath("~four.htm"), Doc);
    // A text the window never shows, so a hook that did not run can't be mistaken for an empty
    // label.
    QString labelDuring = QStringLiteral("<not seen>");
    bool reportDuring = true;
    // The question halts the second run after it has started and before a page is handled, which
    // gives the test its chance to look at the window.
    mft::onNextModal([&](QWidget *modal) {
        labelDuring = w.Label1->text();
        reportDuring = w.btShowReport->isEnabled();
        static_cast<QMessageBox *>(modal)->button(QMessageBox::Yes)->click();
    });
    w.btRun->click();
    QCOMPARE(labelDuring, QString());
    QVERIFY(!reportDuring);
    // The list is replaced and not added to: one.htm of the first run is missing, and so is the
    // page in the subfolder.
    QCOMPARE(w.FoundFiles, (QStringList{second.filePath("two.htm"), second.filePath("~four.htm")}));
    QCOMPARE(w.Label1->text(), QStringLiteral("2 Files processed"));
    QVERIFY(w.btShowReport->isEnabled());
    QCOMPARE(mft::readFile(second.filePath("sub/three.htm")), Doc);
    QCOMPARE(mft::readFile(first.filePath("one.htm")), marked(Doc));
}

void TestBatchWindow::closeDuringRun()
{
    mft::TempAppDir app;
    app.installFakeTidy(MarkingTidy);
    QTemporaryDir site;
    for (int i = 0; i < 4; ++i)
        mft::writeFile(site.filePath(QStringLiteral("f%1.htm").arg(i)), Doc);
    BatchWindow w(app.folders());
    w.edRootFolder->setText(site.path());
    w.show();
    // The test compares visibility before and after, so the window must really be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bool visibleAfterRequest = false;
    // Asks for the close when one of the four pages is done. The request must not take effect at
    // once: visibility is read straight after it, while the run is still going on.
    atProgress(w, 1, [&] {
        w.FormCaptionButtonClick();
        visibleAfterRequest = w.isVisible();
    });
    w.btRun->click();
    QVERIFY(visibleAfterRequest);
    // The run went on to the end, then the window closed.
    QCOMPARE(w.Label1->text(), QStringLiteral("4 Files processed"));
    QVERIFY(!w.isVisible());
    // Closing put off until the end of the run still counts as a dismissed dialog, not an accepted
    // one.
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

void TestBatchWindow::ctrlF4_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closes");
    // A column of flags needs a value of exactly that type, so a single modifier is converted by
    // hand. In the rows below, the | operator already yields flags.
    QTest::newRow("Ctrl+F4") << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Shift+F4") << (Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Alt+F4") << (Qt::ControlModifier | Qt::AltModifier) << false;
    QTest::newRow("F4") << Qt::KeyboardModifiers() << false;
    QTest::newRow("Escape closes") << Qt::KeyboardModifiers() << true;
    QTest::newRow("Shift+Escape does not close") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
}

void TestBatchWindow::ctrlF4()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, closes);
    // The key is taken from the row's name, so a new row for Escape must have that word in its
    // name or it will send F4.
    const Qt::Key key = QByteArray(QTest::currentDataTag()).contains("Escape") ? Qt::Key_Escape : Qt::Key_F4;
    mft::TempAppDir app;
    BatchWindow w(app.folders());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Keys reach the window first, whichever control has the focus.
    QTest::keyClick(w.edRootFolder->lineEdit(), key, modifiers);
    QCOMPARE(w.isVisible(), !closes);
}

void TestBatchWindow::openedByMainWindow()
{
    mft::TempAppDir app;
    mf::MainWindow main(app.folders());
    // A QPointer turns null when its object is destroyed, so these show afterwards whether each
    // window was deleted or only hidden.
    QList<QPointer<BatchWindow>> seen;
    auto closeBatch = [&](QWidget *modal) {
        auto *batch = qobject_cast<BatchWindow *>(modal);
        seen << batch;
        if (batch) {
            QCOMPARE(batch->parent(), &main);
            QVERIFY(batch->isModal());
            // Left behind on purpose: if the second use got the same window, or one that
            // remembered the folder, the hook below would find this text.
            batch->edRootFolder->setText("typed in the first use");
        }
        modal->close();
    };
    mft::onNextModal(closeBatch);
    main.acBatchExecute();
    // Looks at the folder box before closeBatch runs, because closeBatch types into it.
    mft::onNextModal([&](QWidget *modal) {
        if (auto *batch = qobject_cast<BatchWindow *>(modal))
            QVERIFY(batch->edRootFolder->text().isEmpty());
        closeBatch(modal);
    });
    main.acBatchExecute();
    QCOMPARE(seen.size(), 2);
    // Each use had its own window, gone once closed.
    QVERIFY(seen[0].isNull());
    QVERIFY(seen[1].isNull());
}

void TestBatchWindow::escapeDuringRun_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("No goes on") << QMessageBox::No;
    QTest::newRow("Yes aborts") << QMessageBox::Yes;
}

void TestBatchWindow::escapeDuringRun()
{
    QFETCH(QMessageBox::StandardButton, answer);
    mft::TempAppDir app;
    // The script notes its number only when it is about to hang, so a line in this file tells the
    // timer that a page is stuck.
    const QString pids = app.filePath("pids");
    // Tidies f0 at once; from f1 on it notes its process and hangs until it is killed.
    app.installFakeTidy("#!/bin/sh\ncase \"$7\" in *f0.htm) { cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"; "
                        "exit 0;; esac\necho $$ >> '" + pids.toUtf8() + "'\nexec sleep 600\n");
    QTemporaryDir site;
    for (int i = 0; i < 3; ++i)
        mft::writeFile(site.filePath(QStringLiteral("f%1.htm").arg(i)), Doc);
    BatchWindow w(app.folders());
    // With one worker the order is fixed: f0 is finished, f1 hangs and f2 is never started. That
    // is why the label must say 1 File and entry 1 of the report is the stopped one.
    w.setWorkers(1);
    w.edRootFolder->setText(site.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    mft::ModalSeen seen;
    bool abortedByAnswer = false, visibleAfterAnswer = false;
    QTimer during;
    during.setInterval(20);
    connect(&during, &QTimer::timeout, &w, [&] {
        if (mft::readFile(pids).count('\n') < 1)
            return;
        during.stop();
        // Armed before the key press, since keyClick does not return until the question has been
        // answered.
        mft::ModalAnswer box(answer);
        QTest::keyClick(w.btAbort, Qt::Key_Escape);
        // Copied out because box ends with this callback and the checks come after the run.
        seen = box.seen();
        abortedByAnswer = w.AbortRequested;
        visibleAfterAnswer = w.isVisible();
        // After No the run goes on; end it as the user would.
        if (!abortedByAnswer) {
            // No must leave the run going. The hanging tidy would then hold it for minutes, so
            // Abort is pressed, and both rows end with the same label.
            QVERIFY(w.isRunning());
            w.btAbort->click();
        }
    });
    during.start();
    w.btRun->click();
    QVERIFY(!during.isActive());
    QVERIFY(seen.seen);
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(seen.defaultButton, QMessageBox::No);
    // AbortRequested was read before the callback pressed Abort itself, so it shows the effect of
    // the answer alone.
    QCOMPARE(abortedByAnswer, answer == QMessageBox::Yes);
    QVERIFY(visibleAfterAnswer);
    // Either way the window stays open; the hanging files were stopped and left as they were.
    QVERIFY(w.isVisible());
    QCOMPARE(w.Label1->text(), QStringLiteral("Aborted: 1 File processed"));
    QCOMPARE(w.lastReport().files[1].outcome, mf::BatchOutcome::Stopped);
    QCOMPARE(mft::readFile(site.filePath("f1.htm")), Doc);
    // Without a run Escape closes the window.
    QTest::keyClick(w.btRun, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TestBatchWindow::enterInFolderBoxRuns_data()
{
    QTest::addColumn<Qt::Key>("key");
    // Qt has separate key codes for the main Return key and the Enter key of the keypad, so a
    // window that handles just one of them fails a row.
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
}

void TestBatchWindow::enterInFolderBoxRuns()
{
    QFETCH(Qt::Key, key);
    mft::TempAppDir app;
    app.installFakeTidy(MarkingTidy);
    QTemporaryDir site;
    mft::writeFile(site.filePath("a.htm"), Doc);
    BatchWindow w(app.folders());
    w.edRootFolder->setText(site.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A real keypad key comes with the keypad modifier, so it is sent here too; code that compares
    // modifiers exactly would otherwise not be tested.
    QTest::keyClick(w.edRootFolder->lineEdit(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(w.Label1->text(), QStringLiteral("1 File processed"));
    QCOMPARE(mft::readFile(site.filePath("a.htm")), marked(Doc));
    QVERIFY(w.btShowReport->isEnabled());
    // Enter elsewhere does not start a run.
    w.Label1->clear();
    // The label was emptied first, so text in it now could only come from a new run. The check
    // after it makes sure that Enter did not close the window either.
    QTest::keyClick(w.cbIterate, key);
    QVERIFY(w.Label1->text().isEmpty());
    QVERIFY(w.isVisible());
}

// The class is declared in a .cpp file, so the code that moc generates for it has to be included
// here. The slot defined below still runs as a test, because it is declared in the class.
QTEST_MAIN(TestBatchWindow)
#include "tst_batchwindow.moc"

// The report's Details column shows tidy's error line whole, wrapped.
void TestBatchWindow::reportShowsTheDetailsWhole()
{
    // The report is filled by hand, so this test needs neither a folder nor a tidy; the dialog
    // only displays what it is given.
    mf::BatchReport report;
    mf::BatchFileReport file;
    file.file = QStringLiteral("/home/me/site/sub/broken.html");
    file.outcome = mf::BatchOutcome::UnchangedErrors;
    file.detail = QStringLiteral("line 12 column 46 - Error: <foo-bar-element-with-a-long-name> is not recognized! "
                                 "And the rest of a long error line that tidy wrote about it, to the very end.");
    report.files << file;
    mf::BatchReportDialog dialog(report);
    dialog.show();
    // Column widths and row heights are measured below, so the dialog must have been laid out on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidgetItem *row = dialog.tvFiles->topLevelItem(0);
    QCOMPARE(row->text(2), file.detail);
    QCOMPARE(row->toolTip(2), file.detail);
    const QRect cell = dialog.tvFiles->visualItemRect(row);
    const QFontMetrics metrics(dialog.tvFiles->font());
    const int columnWidth = dialog.tvFiles->columnWidth(2);
    // Guards the check that follows: if the text fitted on one line, a row of normal height would
    // pass without any wrapping.
    QVERIFY2(metrics.horizontalAdvance(file.detail) > columnWidth, "the line fits the column: nothing to wrap");
    // As many lines as the text needs at the column's width.
    const QRect needed = metrics.boundingRect(QRect(0, 0, columnWidth - 8, 10000), Qt::TextWordWrap, file.detail);
    // The text was measured 8 pixels narrower than the column, which can only ask for as many
    // lines or more. The 10000 is just a height that does not limit the result.
    QVERIFY2(cell.height() >= needed.height(),
             qPrintable(QStringLiteral("row %1 px high, the text needs %2").arg(cell.height()).arg(needed.height())));
}
