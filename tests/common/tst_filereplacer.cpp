// Replacing a file's contents: the file stays the same file (mode, owner,
// group, hard links), and no failure loses its old bytes. The failures are
// real where the machine allows: a size-limited tmpfs that fills up, a
// read-only mount (root ignores permission bits), a file size limit, a kill.
#include "common/Error.h"
#include "common/FileReplacer.h"
#include "common/SaveRecord.h"

#include "DiskFaults.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <array>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mf;

namespace {

// Follows symbolic links. The result starts zeroed, so a file that can't be examined shows as mode
// 0, inode 0 and owner 0 rather than as stray memory.
struct stat statOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Hidden and System entries are included so that a leftover temporary file with a dot name, or a
// dangling link, can't escape the checks. QDir sorts by name unless told otherwise, so the
// expected lists in the tests must be in name order too.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// An access ACL as the system stores it: a version, then (tag, permissions,
// id) entries in tag order.
QByteArray aclValue(std::initializer_list<std::array<quint32, 3>> entries)
{
    QByteArray value;
    // Appends the low bytes of a number, lowest first, whatever the byte order of the machine:
    // put(0x10, 2) adds the bytes 10 00.
    auto put = [&](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            value.append(char((v >> (8 * i)) & 0xff));
    };
    // Four bytes of version, then eight bytes for each entry, so the five-entry lists used below
    // become 4 + 5 * 8 = 44 bytes.
    put(2, 4);
    for (const auto &e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    return value;
}

// Fills the id field of entries that name no particular user or group, such as the owner's and the
// mask.
constexpr quint32 NoId = 0xffffffff;
enum : quint32 { UserObj = 1, User = 2, GroupObj = 4, Mask = 0x10, Other = 0x20 };

QByteArray attribute(const QString &path, const char *name)
{
    QByteArray value(4096, '\0');
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, value.data(), value.size());
    return n < 0 ? QByteArray("<none>") : value.left(n);
}

// Flags of 0 create the attribute or replace its value. Callers use a false result to find out
// that the file system lacks the feature, and skip.
bool setAttribute(const QString &path, const char *name, const QByteArray &value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), value.size(), 0) == 0;
}

// Adds whole lines of 34 bytes until the size is reached, so the result may be a little longer
// than asked: bigText(20000) gives 589 lines, 20026 bytes. Compare with the size of the returned
// text, not with the argument.
QByteArray bigText(qsizetype size)
{
    QByteArray text;
    while (text.size() < size)
        text.append("<p>new text that does not fit</p>\n");
    return text;
}

} // namespace

// Each slot is a test with temporary folders of its own, and a slot ending in _data supplies the
// rows for the test of the same name. The tests prepare a file, save over it and then look at the
// result from outside: the bytes, the inode (kept by a write in place, changed by a rename) and
// the folder listings, which show leftovers. Those that need root or a special file system skip
// without it.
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

    // The mode is compared under 07777 so that the set-id bits count as well as the permissions.
    // Owner and group are checked only if root could give the file to another user first.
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
        // Both folders are listed, since a temporary file could be left beside the page and a copy
        // of the old bytes in the work folder.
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
        // Qt's permission flags use one hex digit each for owner, current user, group and others,
        // so 0x7777 means mode 0777. Temporary folders are private to their maker, and the child
        // below could not enter them otherwise.
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(work.path(), QFileDevice::Permissions(0x7777));
        const QString path = dir.filePath("shared.htm");
        mft::writeFile(path, "old");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        const ino_t inode = statOf(path).st_ino;
        // Giving up root can't be undone, so a child does it and the parent stays root for the
        // checks. The child reports through its exit code: 1 when it could not change user, 2 when
        // the save threw. It leaves with _exit, which runs no destructors, so the temporary
        // folders it shares with the parent are not removed early.
        const pid_t child = ::fork();
        if (child == 0) {
            int code = 1;
            // The group goes first: once the user is no longer root, the process may not change
            // its group.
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
        // The same inode, still owned by root, shows that the child wrote into the file. A new
        // file renamed over it would have another inode and belong to user 65534.
        QCOMPARE(statOf(path).st_ino, inode);
        QCOMPARE(entries(dir.path()), QStringList({"shared.htm"}));
    }

    // The replacement carries the file's access ACL and user attributes, and
    // takes none of its own from the folder's default ACL.
    void keepsAclAndUserAttributes_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("user attributes") << "user";
        QTest::newRow("access ACL") << "acl";
        QTest::newRow("no ACL in a folder with a default ACL") << "default acl";
        QTest::newRow("backup takes the original's") << "backup";
    }

    void keepsAclAndUserAttributes()
    {
        QFETCH(QString, setup);
        QTemporaryDir dir, work;
        const QString path = dir.filePath("page.htm");
        const QString original = dir.filePath("original.htm");
        mft::writeFile(path, "old");
        mft::writeFile(original, "text");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        // The file whose attributes the result must have: the page itself, or for a backup the
        // other file. With a umask of 022 original.htm has mode 0644 and page.htm 0640, so the
        // mode check below also tells the two sources apart.
        const QString carrier = setup == "backup" ? original : path;
        // This first attribute doubles as the test for support. Once it has been set, failing to
        // set the empty one is an error and no reason to skip.
        if (!setAttribute(carrier, "user.origin", "camera 7"))
            QSKIP("the file system here has no user attributes");
        QVERIFY(setAttribute(carrier, "user.empty", QByteArray()));
        const QByteArray acl = aclValue(
            {{UserObj, 6, NoId}, {User, 6, 1234}, {GroupObj, 4, NoId}, {Mask, 6, NoId}, {Other, 0, NoId}});
        if (setup == "acl" && !setAttribute(path, "system.posix_acl_access", acl))
            QSKIP("the file system here has no ACLs");
        if (setup == "default acl"
            && !setAttribute(dir.path(), "system.posix_acl_default",
                             aclValue({{UserObj, 7, NoId}, {User, 7, 1234}, {GroupObj, 5, NoId}, {Mask, 7, NoId},
                                       {Other, 5, NoId}})))
            QSKIP("the file system here has no ACLs");
        // Must come after the ACL is set, because that changes the mode: the group bits then show
        // the mask, so 0640 becomes 0660 with the mask of 6 used here.
        const struct stat before = statOf(carrier);
        const ino_t oldInode = statOf(path).st_ino;

        FileReplacer out(path, work.path());
        // The source of the attributes is named before the first write, and the commit comes last.
        if (setup == "backup")
            out.takeAttributesFrom(original);
        out.write("new", 3);
        out.commit();

        QVERIFY(!out.writesInPlace());
        QVERIFY(statOf(path).st_ino != oldInode); // a new file, renamed over the old one
        QCOMPARE(mft::readFile(path), QByteArray("new"));
        QCOMPARE(attribute(path, "user.origin"), QByteArray("camera 7"));
        QCOMPARE(attribute(path, "user.empty"), QByteArray());
        QCOMPARE(attribute(path, "system.posix_acl_access"), setup == "acl" ? acl : QByteArray("<none>"));
        QCOMPARE(int(statOf(path).st_mode & 07777), int(before.st_mode & 07777));
        QCOMPARE(entries(dir.path()), QStringList({"original.htm", "page.htm"}));
    }

    // Set-user-ID and set-group-ID bits stay when the owner saves, however
    // the file is written; a save by anyone else leaves them as a plain
    // write by that user does (the system clears them).
    void setIdBits_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ownerSaves");
        QTest::addColumn<bool>("hardLinked");
        QTest::newRow("owner, set-user-ID, new file") << 04755 << true << false;
        QTest::newRow("owner, set-user-ID, in place") << 04755 << true << true;
        QTest::newRow("owner, set-group-ID, in place") << 02775 << true << true;
        QTest::newRow("group member, set-group-ID, in place") << 02775 << false << true;
        // Needs no hard link to be written in place: the saver is not user 1234 and can't give a
        // new file that owner. The group write bit in 04775 is what lets the saver write at all.
        QTest::newRow("group member, set-user-ID, in place") << 04775 << false << false;
    }

    // Saves one file through FileReplacer and an identical one with plain system calls, both in a
    // child that has become the saver. For someone who is not the owner the plain file then
    // supplies the expected mode, so the test needn't know the system's own rules for clearing
    // bits.
    void setIdBits()
    {
        QFETCH(int, mode);
        QFETCH(bool, ownerSaves);
        QFETCH(bool, hardLinked);
        if (!mft::isRoot())
            QSKIP("needs root to make files of another user and to become that user");
        constexpr uid_t Saver = 65534;
        constexpr gid_t Group = 65534;
        QTemporaryDir dir, work;
        for (const QString &folder : {dir.path(), work.path()})
            QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
        const QString path = dir.filePath("page.htm");
        const QString plain = dir.filePath("plain.htm"); // written with a plain write, for comparison
        for (const QString &file : {path, plain}) {
            mft::writeFile(file, "old text");
            // The owner is set before the mode because a change of owner clears the set-id bits
            // that the mode brings in.
            QCOMPARE(::chown(QFile::encodeName(file).constData(), ownerSaves ? Saver : 1234, Group), 0);
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
        }
        if (hardLinked)
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData()), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            int code = 1;
            // Root's extra groups are dropped first, then the group and the user are changed; the
            // first two steps need the privilege that the last gives up. Without setgroups the
            // child could keep access through one of root's groups.
            if (::setgroups(0, nullptr) == 0 && ::setgid(Group) == 0 && ::setuid(Saver) == 0) {
                try {
                    FileReplacer::replace(path, "new", work.path());
                    const int fd = ::open(QFile::encodeName(plain).constData(), O_WRONLY | O_TRUNC);
                    // Exit code 3 marks a failed plain write, so it can't be mistaken for a failed
                    // save (2) or a failed change of user (1).
                    code = fd >= 0 && ::write(fd, "new", 3) == 3 && ::close(fd) == 0 ? 0 : 3;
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
        // An owner may set the bits again after writing, so the full mode is expected. For a group
        // member the plain write turns 02775 into 0775, and the save must end up the same.
        const int expected = ownerSaves ? mode : int(statOf(plain).st_mode & 07777);
        QCOMPARE(int(statOf(path).st_mode & 07777), expected);
        // Guards the comparison above: if the system had cleared nothing, the two files would
        // match without showing anything about the bits.
        if (!ownerSaves)
            QVERIFY((expected & 06000) != (mode & 06000)); // the system did clear a bit
        QCOMPARE(statOf(path).st_uid, uid_t(ownerSaves ? Saver : 1234));
    }

    // A new file asks for 0666, and a umask of 027 takes away group write and everything for
    // others, which leaves 0640. The umask belongs to the whole process, so it is put back before
    // the comparison, which returns early when it fails.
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
        // The old text is the longer one on purpose: a write in place must also cut off the tail,
        // or the end of the old text would follow "new".
        mft::writeFile(path, "old text that is longer than the new one");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        QCOMPARE(statOf(path).st_nlink, nlink_t(2));
        const ino_t inode = statOf(path).st_ino;

        FileReplacer out(path, work.path());
        out.write("new", 3);
        out.commit();
        QVERIFY(out.writesInPlace());
        QCOMPARE(mft::readFile(path), QByteArray("new"));
        // Read through the second name, which a rename over the first would have left with the old
        // text and a link count of 1.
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
        // Permission bits don't stop root, so root gets a read-only mount instead. The page has to
        // exist before the view is made, because a file can only be mounted over an existing one.
        if (mft::isRoot()) {
            if (!scratch.isMounted())
                QSKIP("no tmpfs could be mounted");
            mft::writeFile(scratch.filePath("page.htm"), "old");
            folder = scratch.readOnlyViewWithWritableFile("page.htm");
            QVERIFY(!folder.isEmpty());
        } else {
            folder = plain.path();
            mft::writeFile(plain.filePath("page.htm"), "old");
            // Read and enter but not write, mode 0500: the page can still be opened by its name,
            // but nothing can be created, renamed or removed beside it.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        const QString path = folder + "/page.htm";
        QVERIFY(!QFile(folder + "/probe").open(QIODevice::WriteOnly)); // the folder really is read-only

        FileReplacer::replace(path, "new text", work.path());
        QCOMPARE(mft::readFile(path), QByteArray("new text"));
        QCOMPARE(entries(folder), QStringList({"page.htm"}));
        QCOMPARE(entries(work.path()), QStringList());
        // Write permission has to come back before the QTemporaryDir is destroyed, or it could not
        // delete the page inside.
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

    // The page is made to need a write in place, by a second hard link or by the read-only view,
    // and is then given more text than fits. The work folder lies outside the small tmpfs, so the
    // copy of the old bytes still has room when the page's own disk is full.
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
        // About 256 KiB, well past both the 64 KiB tmpfs and the 4096-byte limit, so the write
        // fails part of the way through.
        const QByteArray text = bigText(256 * 1024);

        try {
            // Declared before the replacer and so destroyed after it: the old bytes are put back
            // while the limit still holds, which works because they are only 20 bytes long. Both
            // are gone before the catch block runs, so the checks are made without a limit.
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

    // The second hard link calls for a write in place, which must not start without a copy. Either
    // a plain file has the work folder's name, or the 20026 old bytes don't fit under a limit of
    // 4096. The three new bytes would fit in both cases, so the error can only come from the copy.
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
        // The part of the copy that did fit must be gone too. In the other case there is no folder
        // to list.
        if (!workFolderIsAFile)
            QCOMPARE(entries(work), QStringList());
    }

    // The usual way, a new file beside the old one, fails: the old file is
    // untouched and no temporary file is left.
    void failedReplaceLeavesOldFile()
    {
        QTemporaryDir plain, work;
        mft::ScratchMount scratch(64 * 1024);
        // Root gets a tmpfs that really fills up; without the mount the file size limit makes the
        // same write fail. The page has a single link and a writable folder here, so the new text
        // goes to a temporary file first.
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

    // The inner block ends without commit, so the destructor has to put the old bytes back. The
    // check inside it shows that the write had already reached the file: "XXXX" covers the first
    // four bytes, "the ", and the rest is still the old text.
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
        // The child kills itself with SIGKILL, which can't be caught, so no destructor gets to
        // restore the page or delete the copy. The parent then sees the folders just as a crash
        // would leave them.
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
        // The copy and the note that names the file it belongs to.
        QStringList copies = entries(work.path());
        QCOMPARE(copies.size(), 2);
        // Which of the two names sorts first is left open, so the note is picked out by its ending
        // and the copy is what remains in the list.
        const QString note = copies.first().endsWith(".saving") ? copies.takeFirst() : copies.takeLast();
        QVERIFY2(copies.first().endsWith("page.htm"), qPrintable(copies.first()));
        QCOMPARE(mft::readFile(work.filePath(copies.first())), old);
        // Only the owner may read the copy, so a private page isn't exposed through the work
        // folder.
        QCOMPARE(int(statOf(work.filePath(copies.first())).st_mode & 0777), 0600);
        const std::optional<SaveRecord::Contents> contents = SaveRecord::parse(mft::readFile(work.filePath(note)));
        // Has to pass before the fields are read, since parse returns an empty optional for a note
        // it can't make sense of.
        QVERIFY(contents);
        QCOMPARE(contents->target, path);
        QCOMPARE(contents->copyName, copies.first());
        QCOMPARE(contents->size, old.size());
    }

    void symbolicLinkIsWrittenThrough()
    {
        // With the default handling of links the save goes to the file the link points to, and the
        // link itself stays a link. Compare replacingNeverWritesElsewhere, which asks for
        // Links::Replace.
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

    // Puts something else under the working copy's name and saves with Links::Replace. The name
    // must end up as a regular file of its own, while the file it used to lead to, kept in another
    // folder, stays as it was.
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
        // Writing through the dangling link would have created its target, so here the check is
        // that there is still no such file.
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
        // The first time is the last access, the second the last modification. They differ so that
        // a mix-up would show, and the odd nanoseconds catch a copy that keeps whole seconds only.
        const struct timespec times[2] = {{1000000000, 0}, {1200000000, 123456789}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(original).constData(), times, 0), 0);
        FileReplacer out(backup);
        // Every write refreshes the modification time, so the original's time can survive only if
        // it is applied after the last byte is written, although it is asked for here.
        out.takeAttributesFrom(original);
        out.write("text", 4);
        out.commit();
        const struct stat st = statOf(backup);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1200000000));
        QCOMPARE(qint64(st.st_mtim.tv_nsec), qint64(123456789));
    }
};

// Supplies a main with a QCoreApplication, so the tests run without a display. The moc file is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstFileReplacer)
#include "tst_filereplacer.moc"
