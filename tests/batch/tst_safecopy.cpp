// The batch's copies: a replaced page stays the same file (mode, hard links),
// a backup is the original as it was (mode and modification time), and a
// failed copy leaves its target whole.
#include "batch/SafeCopy.h"

#include "DiskFaults.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mf;

namespace {

// Follows symbolic links. The struct starts zeroed and the result of stat is not looked at, so a
// path that does not exist shows up as a wrong mode or link count in the caller's comparison.
struct stat statOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// QCOMPARE returns from this helper alone: a failed chmod is recorded as a failure, but the
// calling test goes on.
void setMode(const QString &path, mode_t mode)
{
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

} // namespace

class TstSafeCopy : public QObject
{
    Q_OBJECT

private slots:
    void replaceKeepsTheTargetsModeAndLinks()
    {
        QTemporaryDir dir, work;
        const QString output = dir.filePath("~page.htm.tidy");
        const QString page = dir.filePath("page.htm");
        const QString other = dir.filePath("linked.htm");
        mft::writeFile(output, "tidied");
        mft::writeFile(page, "original");
        setMode(page, 0640);
        QCOMPARE(::link(QFile::encodeName(page).constData(), QFile::encodeName(other).constData()), 0);
        QVERIFY(SafeCopy::copyFile(output, page, CopyKind::Replace, work.path()));
        // Read through the second name: only writing into the existing inode shows "tidied" here.
        // A rename over page.htm would leave linked.htm with "original" and drop the link count
        // below to 1.
        QCOMPARE(mft::readFile(other), QByteArray("tidied"));
        QCOMPARE(int(statOf(page).st_mode & 0777), 0640);
        QCOMPARE(statOf(page).st_nlink, nlink_t(2));
    }

    void backupIsTheOriginalAsItWas_data()
    {
        QTest::addColumn<bool>("backupExists");
        QTest::newRow("new backup") << false;
        QTest::newRow("older backup replaced") << true;
    }

    void backupIsTheOriginalAsItWas()
    {
        QFETCH(bool, backupExists);
        QTemporaryDir dir, work;
        const QString page = dir.filePath("page.htm");
        const QString backup = dir.filePath("~page.htm");
        mft::writeFile(page, "original");
        setMode(page, 0600);
        // Access time first, modification time second. They differ, so a mix-up shows, and the
        // 5000 ns make a copy that keeps whole seconds only fail.
        const struct timespec times[2] = {{1100000000, 0}, {1300000000, 5000}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(page).constData(), times, 0), 0);
        if (backupExists) {
            mft::writeFile(backup, "older backup");
            // Differs from the page's 0600, so an older backup that kept its own mode would be
            // noticed.
            setMode(backup, 0644);
        }
        QVERIFY(SafeCopy::copyFile(page, backup, CopyKind::Backup, work.path()));
        QCOMPARE(mft::readFile(backup), QByteArray("original"));
        const struct stat st = statOf(backup);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1300000000));
        QCOMPARE(qint64(st.st_mtim.tv_nsec), qint64(5000));
        QCOMPARE(int(statOf(page).st_mode & 0777), 0600); // the original is not touched
    }

    void failedCopyLeavesTarget_data()
    {
        QTest::addColumn<bool>("hardLinked");
        QTest::newRow("replaced beside") << false;
        QTest::newRow("written in place") << true;
    }

    void failedCopyLeavesTarget()
    {
        QFETCH(bool, hardLinked);
        QTemporaryDir dir, work;
        const QString source = dir.filePath("big");
        const QString page = dir.filePath("page.htm");
        mft::writeFile(source, QByteArray(100000, 'x'));
        mft::writeFile(page, "original");
        if (hardLinked)
            QCOMPARE(::link(QFile::encodeName(page).constData(), QFile::encodeName(page + ".2").constData()), 0);
        {
            // The source has 100000 bytes, so the copy has to fail at this limit. The block ends
            // the limit before the results are read.
            mft::FileSizeLimit limit(4096);
            QVERIFY(!SafeCopy::copyFile(source, page, CopyKind::Replace, work.path()));
        }
        QCOMPARE(mft::readFile(page), QByteArray("original"));
        // The source and the page, plus page.htm.2 in the linked case. Hidden files count too, so
        // a temporary file left beside the page would raise the number.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), hardLinked ? 3 : 2);
        QVERIFY(QDir(work.path()).isEmpty());
    }
};

// The copies need no widgets, so the test runs without a display.
QTEST_GUILESS_MAIN(TstSafeCopy)
#include "tst_safecopy.moc"
