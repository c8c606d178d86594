// Replacing a file's contents: the file stays the same file (mode, owner,
// group, hard links), and no failure loses its old bytes. The failures are
// real where the machine allows: a size-limited tmpfs that fills up, a
// read-only mount (root ignores permission bits), a file size limit, a kill.
#include "common/Error.h"
#include "common/FileReplacer.h"

#include "DiskFaults.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mf;

namespace {

struct stat statOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray bigText(qsizetype size)
{
    QByteArray text;
    while (text.size() < size)
        text.append("<p>new text that does not fit</p>\n");
    return text;
}

} // namespace

class TstFileReplacer : public QObject
{
    Q_OBJECT

private slots:
    void keepsModeOwnerAndGroup_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("private page") << 0600;
        QTest::newRow("group-readable") << 0640;
        QTest::newRow("executable") << 0755;
        QTest::newRow("group-writable with set-group-id") << 02775;
    }

    void keepsModeOwnerAndGroup()
    {
        QFETCH(int, mode);
        QTemporaryDir dir, work;
        const QString path = dir.filePath("page.htm");
        mft::writeFile(path, "old");
        // chown clears the set-id bits, so it goes first.
        const bool chowned = mft::isRoot() && ::chown(QFile::encodeName(path).constData(), 1234, 2345) == 0;
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        FileReplacer::replace(path, "new", work.path());
        QCOMPARE(mft::readFile(path), QByteArray("new"));
        const struct stat st = statOf(path);
        QCOMPARE(int(st.st_mode & 07777), mode);
        if (chowned) {
            QCOMPARE(st.st_uid, uid_t(1234));
            QCOMPARE(st.st_gid, gid_t(2345));
        }
        QCOMPARE(entries(dir.path()), QStringList({"page.htm"}));
        QCOMPARE(entries(work.path()), QStringList());
    }

    // A user who may write a file of someone else's, in a folder the user may
    // write, can't give a new file that owner: the file is written in place.
    void ownerThatCannotBeKeptMeansInPlace()
    {
        if (!mft::isRoot())
            QSKIP("needs root to make a file of another user");
        QTemporaryDir dir, work;
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(work.path(), QFileDevice::Permissions(0x7777));
        const QString path = dir.filePath("shared.htm");
        mft::writeFile(path, "old");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        const ino_t inode = statOf(path).st_ino;
        const pid_t child = ::fork();
        if (child == 0) {
            int code = 1;
            if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
                try {
                    FileReplacer::replace(path, "new", work.path());
                    code = 0;
                } catch (...) {
                    code = 2;
                }
            }
            ::_exit(code);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(mft::readFile(path), QByteArray("new"));
        QCOMPARE(statOf(path).st_uid, uid_t(0));
        QCOMPARE(statOf(path).st_ino, inode);
        QCOMPARE(entries(dir.path()), QStringList({"shared.htm"}));
    }

    void newFileFollowsTheUmask()
    {
        QTemporaryDir dir;
        const mode_t old = ::umask(027);
        FileReplacer::replace(dir.filePath("new.htm"), "x");
        ::umask(old);
        QCOMPARE(int(statOf(dir.filePath("new.htm")).st_mode & 0777), 0640);
    }

    void hardLinkedFileIsWrittenInPlace()
    {
        QTemporaryDir dir, work;
        const QString path = dir.filePath("page.htm");
        const QString other = dir.filePath("other-name.htm");
        mft::writeFile(path, "old text that is longer than the new one");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        QCOMPARE(statOf(path).st_nlink, nlink_t(2));
        const ino_t inode = statOf(path).st_ino;

        FileReplacer out(path, work.path());
        out.write("new", 3);
        out.commit();
        QVERIFY(out.writesInPlace());
        QCOMPARE(mft::readFile(path), QByteArray("new"));
        QCOMPARE(mft::readFile(other), QByteArray("new"));
        QCOMPARE(statOf(path).st_ino, inode);
        QCOMPARE(statOf(path).st_nlink, nlink_t(2));
        QCOMPARE(entries(work.path()), QStringList()); // the copy is gone once the write is complete
    }

    // A writable file in a folder that may not be written, as shared web
    // folders often are: written in place.
    void fileInReadOnlyFolderIsWrittenInPlace()
    {
        QTemporaryDir plain, work;
        mft::ScratchMount scratch;
        QString folder;
        if (mft::isRoot()) {
            if (!scratch.isMounted())
                QSKIP("no tmpfs could be mounted");
            mft::writeFile(scratch.filePath("page.htm"), "old");
            folder = scratch.readOnlyViewWithWritableFile("page.htm");
            QVERIFY(!folder.isEmpty());
        } else {
            folder = plain.path();
            mft::writeFile(plain.filePath("page.htm"), "old");
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        const QString path = folder + "/page.htm";
        QVERIFY(!QFile(folder + "/probe").open(QIODevice::WriteOnly)); // the folder really is read-only

        FileReplacer::replace(path, "new text", work.path());
        QCOMPARE(mft::readFile(path), QByteArray("new text"));
        QCOMPARE(entries(folder), QStringList({"page.htm"}));
        QCOMPARE(entries(work.path()), QStringList());
        QFile::setPermissions(plain.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Writing in place fails half-way: the old bytes are put back, the error
    // says so, and the copy is removed.
    void failedInPlaceWritePutsOldBytesBack_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("file size limit, hard-linked file") << "limit";
        QTest::newRow("full disk, hard-linked file") << "full";
        QTest::newRow("full disk, read-only folder") << "full read-only folder";
    }

    void failedInPlaceWritePutsOldBytesBack()
    {
        QFETCH(QString, cause);
        QTemporaryDir plain, work;
        mft::ScratchMount scratch(64 * 1024);
        const bool onTmpfs = cause.startsWith("full");
        if (onTmpfs && !scratch.isMounted())
            QSKIP("needs root to mount a small tmpfs");
        const QByteArray old = "<p>the old page</p>\n";
        QString path = (onTmpfs ? scratch.path() : plain.path()) + "/page.htm";
        mft::writeFile(path, old);
        if (cause == "full read-only folder") {
            const QString view = scratch.readOnlyViewWithWritableFile("page.htm");
            QVERIFY(!view.isEmpty());
            path = view + "/page.htm";
        } else {
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData()), 0);
        }
        const QByteArray text = bigText(256 * 1024);

        try {
            std::unique_ptr<mft::FileSizeLimit> limit;
            if (cause == "limit")
                limit = std::make_unique<mft::FileSizeLimit>(4096);
            FileReplacer out(path, work.path());
            out.write(text.constData(), text.size());
            out.commit();
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith("Cannot write to \"" + path + "\": "), qPrintable(e.message()));
            QVERIFY2(e.message().endsWith("The file was put back as it was."), qPrintable(e.message()));
        }
        QCOMPARE(mft::readFile(path), old);
        QCOMPARE(entries(work.path()), QStringList());
    }

    // Without a complete copy of the old bytes nothing is written.
    void noCopyNoWrite_data()
    {
        QTest::addColumn<bool>("workFolderIsAFile");
        QTest::newRow("work folder can't be made") << true;
        QTest::newRow("copy does not fit") << false;
    }

    void noCopyNoWrite()
    {
        QFETCH(bool, workFolderIsAFile);
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        const QByteArray old = workFolderIsAFile ? QByteArray("old") : bigText(20000);
        mft::writeFile(path, old);
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData()), 0);
        QString work = dir.filePath("work");
        if (workFolderIsAFile)
            mft::writeFile(work, "a file");
        try {
            std::unique_ptr<mft::FileSizeLimit> limit;
            if (!workFolderIsAFile)
                limit = std::make_unique<mft::FileSizeLimit>(4096);
            FileReplacer out(path, work);
            out.write("new", 3);
            out.commit();
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            QVERIFY2(e.message().contains("no copy of its old contents could be kept in \"" + work + "\""),
                     qPrintable(e.message()));
        }
        QCOMPARE(mft::readFile(path), old);
        if (!workFolderIsAFile)
            QCOMPARE(entries(work), QStringList());
    }

    // The usual way, a new file beside the old one, fails: the old file is
    // untouched and no temporary file is left.
    void failedReplaceLeavesOldFile()
    {
        QTemporaryDir plain, work;
        mft::ScratchMount scratch(64 * 1024);
        const QString folder = scratch.isMounted() ? scratch.path() : plain.path();
        const QString path = folder + "/page.htm";
        mft::writeFile(path, "old");
        const QByteArray text = bigText(256 * 1024);
        try {
            std::unique_ptr<mft::FileSizeLimit> limit;
            if (!scratch.isMounted())
                limit = std::make_unique<mft::FileSizeLimit>(4096);
            FileReplacer out(path, work.path());
            out.write(text.constData(), text.size());
            out.commit();
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith("Cannot write to \"" + path + "\": "), qPrintable(e.message()));
        }
        QCOMPARE(mft::readFile(path), QByteArray("old"));
        QCOMPARE(entries(folder), QStringList({"page.htm"}));
    }

    void abandonedInPlaceWriteIsUndone()
    {
        QTemporaryDir dir, work;
        const QString path = dir.filePath("page.htm");
        mft::writeFile(path, "the old bytes");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData()), 0);
        {
            FileReplacer out(path, work.path());
            out.write("XXXX", 4);
            QCOMPARE(mft::readFile(path), QByteArray("XXXXold bytes"));
        }
        QCOMPARE(mft::readFile(path), QByteArray("the old bytes"));
        QCOMPARE(entries(work.path()), QStringList());
    }

    // Killed in the middle of a write in place: the copy of the old bytes is
    // still there, whole.
    void killedInPlaceWriteLeavesTheCopy()
    {
        QTemporaryDir dir, work;
        const QString path = dir.filePath("page.htm");
        const QByteArray old = bigText(100000);
        mft::writeFile(path, old);
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData()), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            FileReplacer out(path, work.path());
            out.write("torn", 4);
            ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(mft::readFile(path).startsWith("torn"));
        const QStringList copies = entries(work.path());
        QCOMPARE(copies.size(), 1);
        QVERIFY2(copies.first().endsWith("page.htm"), qPrintable(copies.first()));
        QCOMPARE(mft::readFile(work.filePath(copies.first())), old);
        QCOMPARE(int(statOf(work.filePath(copies.first())).st_mode & 0777), 0600);
    }

    void symbolicLinkIsWrittenThrough()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("real.htm");
        const QString link = dir.filePath("link.htm");
        mft::writeFile(target, "old");
        QVERIFY(QFile::link(target, link));
        FileReplacer::replace(link, "new");
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(mft::readFile(target), QByteArray("new"));
    }

    // A working copy replaces whatever its name is: nothing is written
    // through a link, dangling or not, nor into another name's file.
    void replacingNeverWritesElsewhere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("dangling symbolic link") << "dangling";
        QTest::newRow("link to a file") << "symlink";
        QTest::newRow("hard link") << "hardlink";
        QTest::newRow("regular file") << "file";
    }

    void replacingNeverWritesElsewhere()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir, elsewhere;
        const QString name = dir.filePath("~temp.htm");
        const QString victim = elsewhere.filePath("victim");
        if (kind == "dangling") {
            QVERIFY(QFile::link(victim, name));
        } else if (kind == "symlink") {
            mft::writeFile(victim, "precious");
            QVERIFY(QFile::link(victim, name));
        } else if (kind == "hardlink") {
            mft::writeFile(victim, "precious");
            QCOMPARE(::link(QFile::encodeName(victim).constData(), QFile::encodeName(name).constData()), 0);
        } else {
            mft::writeFile(name, "old preview");
        }
        FileReplacer out(name, QString(), FileReplacer::Links::Replace);
        out.write("preview", 7);
        out.commit();
        QVERIFY(!QFileInfo(name).isSymLink());
        QCOMPARE(mft::readFile(name), QByteArray("preview"));
        if (kind == "dangling")
            QVERIFY(!QFileInfo::exists(victim));
        else if (kind != "file")
            QCOMPARE(mft::readFile(victim), QByteArray("precious"));
        QCOMPARE(entries(dir.path()), QStringList({"~temp.htm"}));
    }

    // A backup takes the original's mode and modification time.
    void takesAttributesOfAnotherFile()
    {
        QTemporaryDir dir;
        const QString original = dir.filePath("page.htm");
        const QString backup = dir.filePath("~page.htm");
        mft::writeFile(original, "text");
        mft::writeFile(backup, "older backup");
        QCOMPARE(::chmod(QFile::encodeName(original).constData(), 0600), 0);
        const struct timespec times[2] = {{1000000000, 0}, {1200000000, 123456789}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(original).constData(), times, 0), 0);
        FileReplacer out(backup);
        out.takeAttributesFrom(original);
        out.write("text", 4);
        out.commit();
        const struct stat st = statOf(backup);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1200000000));
        QCOMPARE(qint64(st.st_mtim.tv_nsec), qint64(123456789));
    }
};

QTEST_GUILESS_MAIN(TstFileReplacer)
#include "tst_filereplacer.moc"
