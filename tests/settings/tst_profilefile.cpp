/*
 * Checks how ProfileFile reads and changes INI text, down to the exact bytes left on disk. Most
 * tests put known bytes into a file, make one call through a ProfileFile and compare the file
 * afterwards, so a change in spacing, line breaks or order shows up. Table functions feed rows to
 * the test of the same name, and those rows reuse one file name inside a shared temporary folder.
 * The later tests force writes to fail through /proc, a size limit, a full tmpfs or missing
 * permissions. They then check both the message of the raised Error and that the old contents
 * survived.
 */
#include "common/Error.h"
#include "settings/ProfileFile.h"

#include "DiskFaults.h"
#include "TestSupport.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

using namespace mf;

// Qt Test runs the private slots in the order of declaration. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once for each row.
class TestProfileFile : public QObject
{
    Q_OBJECT
private slots:
    void readString_data();
    void readString();
    void sectionKeysInFileOrder();
    void writeString_data();
    void writeString();
    void deleteKey_data();
    void deleteKey();
    void unwritable_data();
    void unwritable();
    void unreadableNamesAreRefused_data();
    void unreadableNamesAreRefused();
    void failedWriteInPlaceKeepsFile();
    void failedWriteKeepsFile_data();
    void failedWriteKeepsFile();
    void updateWritesOnce();
    void updateWritesNothingOnFailure();
    void unreadableFileIsNotReplaced();

private:
    // Lives as long as the test object, so files stay behind from one row or test to the next.
    // Each test therefore uses its own file names, or clears or rewrites the file first.
    QTemporaryDir m_dir;
};

namespace {

// Expected messages are built from strerror instead of fixed text, so the comparisons hold
// whatever wording the C library or the locale gives.
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Tells a replaced file from one written in place: a new file moved over the old name brings its
// own inode number, while writing into the old file keeps it. A failed stat gives 0.
ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

void TestProfileFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Both sections hold Name with different values, so a lookup that ignored the section would
    // return "one" where "two" is expected.
    const QByteArray basic("[Main]\r\nName=one\r\n[Other]\r\nName=two\r\n");
    QTest::newRow("value of its own section") << basic << "Other" << "Name" << "two";
    QTest::newRow("names ignore letter case") << basic << "mAIN" << "NAME" << "one";
    QTest::newRow("missing key gives the default") << basic << "Main" << "Size" << "?";
    QTest::newRow("missing section gives the default") << basic << "Nothing" << "Name" << "?";
    // Blanks are dropped around the section name inside its brackets, around the key and around
    // the value, but the one between a and b is part of the value and stays.
    QTest::newRow("lines are trimmed") << QByteArray("  [ Main ]  \n\t Name =  a b  \n") << "Main" << "Name" << "a b";
    QTest::newRow("enclosing quotes removed") << QByteArray("[M]\nA=\"x y\"\n") << "M" << "A" << "x y";
    // A key that is present without a value gives an empty string, not the default "?". Callers
    // can tell the two apart only because of this.
    QTest::newRow("empty value") << QByteArray("[M]\nA=\n") << "M" << "A" << "";
    // CR alone must count as a line break. Otherwise the whole content would be one line and B
    // would not be found.
    QTest::newRow("lines ending with CR") << QByteArray("[M]\rA=1\rB=2\r") << "M" << "B" << "2";
    QTest::newRow("lines ending with LF, no final break") << QByteArray("[M]\nA=1\nB=2") << "M" << "B" << "2";
    QTest::newRow("comment lines are no keys") << QByteArray("[M]\n;A=1\n# A=2\nA=3\n") << "M" << "A" << "3";
    // The three mark bytes stand before the bracket. Unless they are skipped, the first line does
    // not begin with [ and the section Main is missed.
    QTest::newRow("byte order mark before the first section")
        << QByteArray("\xef\xbb\xbf[Main]\r\nName=one\r\n") << "Main" << "Name" << "one";
    QTest::newRow("value longer than 2047 characters read whole")
        << QByteArray("[M]\nA=" + QByteArray(5000, 'v') + "\n") << "M" << "A" << QString(5000, QLatin1Char('v'));
}

void TestProfileFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath(QStringLiteral("read.ini"));
    mft::writeFile(path, content);
    // The default "?" appears in no row as a stored value, so getting it back proves that the key
    // was not found.
    QCOMPARE(ProfileFile(path).readString(section, key, QStringLiteral("?")), expected);
}

void TestProfileFile::sectionKeysInFileOrder()
{
    const QString path = m_dir.filePath(QStringLiteral("keys.ini"));
    // The comment and the blank line give no key, and "alpha = 2" gives its name without the
    // blank. Names come back as spelled in the file, although the section is asked for as "style".
    mft::writeFile(path, "[a]\nx=1\n[Style]\nZeta=1\n; c=2\nalpha = 2\n\n[b]\ny=3\n");
    const ProfileFile file(path);
    QCOMPARE(file.sectionKeys(QStringLiteral("style")), QStringList({"Zeta", "alpha"}));
    QCOMPARE(file.sectionKeys(QStringLiteral("none")), QStringList());
    QCOMPARE(file.sections(), QStringList({"a", "Style", "b"}));
    // A file that does not exist reads like an empty one: no keys and no error.
    QCOMPARE(ProfileFile(m_dir.filePath(QStringLiteral("missing.ini"))).sectionKeys(QStringLiteral("a")), QStringList());
}

void TestProfileFile::writeString_data()
{
    // Keeps a missing file apart from an existing one, since an empty "before" alone could mean
    // either.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("missing file is created") << false << QByteArray() << "S" << "K" << "V"
                                             << QByteArray("[S]\r\nK=V\r\n");
    // Without the added break the header would join the last line as "x=1[S]" and never be seen as
    // a section. New lines end with CR LF even in a file that uses LF, and the old breaks are not
    // converted.
    QTest::newRow("missing section appended, break added first")
        << true << QByteArray("[A]\nx=1") << "S" << "K" << "V" << QByteArray("[A]\nx=1\r\n[S]\r\nK=V\r\n");
    // The new line goes before the blank line, not after it, so the blank line still separates the
    // two sections. The section is asked for as "s" and the existing [S] is used, not a second one
    // added.
    QTest::newRow("missing key goes after the section's last key")
        << true << QByteArray("[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n") << "s" << "K" << "V"
        << QByteArray("[S]\r\na=1\r\nK=V\r\n\r\n[T]\r\nb=2\r\n");
    QTest::newRow("key of a section without keys goes after its header")
        << true << QByteArray("[S]\n; note\n[T]\n") << "S" << "K" << "V" << QByteArray("[S]\nK=V\r\n; note\n[T]\n");
    QTest::newRow("section's last line without a break")
        << true << QByteArray("[S]\r\na=1") << "S" << "K" << "V" << QByteArray("[S]\r\na=1\r\nK=V\r\n");
    // Only the three bytes of "old" are exchanged. The indent, the blanks around the equals sign
    // and the two trailing blanks stay, and k in section t is left alone.
    QTest::newRow("existing value replaced in place, every other byte kept")
        << true << QByteArray("; note\n[s]\n  k = old  \n[t]\nk=x\n") << "S" << "K" << "new"
        << QByteArray("; note\n[s]\n  k = new  \n[t]\nk=x\n");
    // Reading trims a bare value, so " padded" with its tab would come back as "padded". The
    // quotes protect the outer blanks, and reading takes the quotes off again.
    QTest::newRow("value with outer blanks is quoted")
        << false << QByteArray() << "S" << "K" << " padded\t" << QByteArray("[S]\r\nK=\" padded\t\"\r\n");
    // An extra pair of double quotes goes around the value, so that reading removes just that pair
    // and gives back 'x' with its own quotes.
    QTest::newRow("value in quotes keeps them")
        << true << QByteArray("[S]\nK=old\n") << "S" << "K" << "'x'" << QByteArray("[S]\nK=\"'x'\"\n");
    // Enclosing quotes need two characters, so one quote alone is written bare and read back
    // unchanged.
    QTest::newRow("a single quote is no pair")
        << true << QByteArray("[S]\nK=old\n") << "S" << "K" << "\"" << QByteArray("[S]\nK=\"\n");
    QTest::newRow("byte order mark kept, first section found")
        << true << QByteArray("\xef\xbb\xbf[S]\r\nK=1\r\n") << "S" << "K" << "2"
        << QByteArray("\xef\xbb\xbf[S]\r\nK=2\r\n");
    // The mark does not count as an unfinished last line: no break is put between it and the new
    // header.
    QTest::newRow("file holding only a byte order mark")
        << true << QByteArray("\xef\xbb\xbf") << "S" << "K" << "V" << QByteArray("\xef\xbb\xbf[S]\r\nK=V\r\n");
    QTest::newRow("empty value replaced") << true << QByteArray("[S]\rK=\rL=1\r") << "S" << "K" << "-5"
                                          << QByteArray("[S]\rK=-5\rL=1\r");
}

void TestProfileFile::writeString()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    const QString path = m_dir.filePath(QStringLiteral("write.ini"));
    // The rows share write.ini, so the file of the row before has to go first. Otherwise a row
    // with exists set to false would change an old file instead of creating one.
    QFile::remove(path);
    if (exists)
        mft::writeFile(path, before);
    ProfileFile file(path);
    file.writeString(section, key, value);
    QCOMPARE(mft::readFile(path), after);
    // The same object must return the value just written, character for character. This catches a
    // quoting rule that the writer and the reader do not share.
    QCOMPARE(file.readString(section, key), value);
}

void TestProfileFile::deleteKey_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("line removed with its break") << QByteArray("[S]\r\na=1\r\nb=2\r\n") << "A"
                                                 << QByteArray("[S]\r\nb=2\r\n");
    // The break after a=1 belongs to that line and stays, so the file now ends with a break
    // although it did not before.
    QTest::newRow("last line without a break") << QByteArray("[S]\na=1\nb=2") << "b" << QByteArray("[S]\na=1\n");
    // The key c exists, but in section T. The test always deletes from S, so a search running past
    // the end of S would remove the wrong line.
    QTest::newRow("missing key leaves the file") << QByteArray("[S]\na=1\n[T]\nc=3\n") << "c"
                                                 << QByteArray("[S]\na=1\n[T]\nc=3\n");
}

void TestProfileFile::deleteKey()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    const QString path = m_dir.filePath(QStringLiteral("delete.ini"));
    mft::writeFile(path, before);
    ProfileFile(path).deleteKey(QStringLiteral("S"), key);
    QCOMPARE(mft::readFile(path), after);
}

void TestProfileFile::unwritable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason"); // empty: any text the system gives
    // /proc takes no new files, not even from root.
    QTest::newRow("read-only folder") << "/proc/marrowfane.ini" << "1" << "";
    // ENOENT shows that writing does not create missing parent folders; a caller has to make them
    // beforehand.
    QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("no/such/folder/x.ini")) << "1"
                                    << systemText(ENOENT);
    QTest::newRow("path names a folder") << m_dir.path() << "1" << systemText(EISDIR);
    // Stored as it is, the value would be split into a line "K=a" and a stray line "b", so it is
    // refused before the file is created.
    QTest::newRow("value with a line break") << m_dir.filePath(QStringLiteral("break.ini")) << "a\nb"
                                             << "the value of K holds a line break or a character that cannot be stored";
}

void TestProfileFile::unwritable()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    const QString prefix = QStringLiteral("Unable to write to %1: ").arg(path);
    try {
        ProfileFile(path).writeString(QStringLiteral("S"), QStringLiteral("K"), value);
        QFAIL("no error raised");
    } catch (const Error &e) {
        if (reason.isEmpty()) {
            QVERIFY2(e.message().startsWith(prefix) && e.message().size() > prefix.size(), qPrintable(e.message()));
        } else {
            QCOMPARE(e.message(), prefix + reason);
        }
    }
    // isFile is false for a missing path and also for a folder, so the one check fits the row that
    // names the temporary folder itself.
    QVERIFY(!QFileInfo(path).isFile());
}

// Names that would never be found again are refused instead of adding a line
// on every write.
void TestProfileFile::unreadableNamesAreRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("key starting with ;") << "S" << ";K" << "1";
    QTest::newRow("key starting with #") << "S" << "#K" << "1";
    QTest::newRow("key starting with [") << "S" << "[K" << "1";
    // Keys are trimmed when read, so a line for " K " would be found as K and never under the name
    // it was written with.
    QTest::newRow("key with outer blanks") << "S" << " K " << "1";
    // The line "a=b=1" would be read as the key a with the value "b=1".
    QTest::newRow("key with =") << "S" << "a=b" << "1";
    QTest::newRow("empty key") << "S" << "" << "1";
    QTest::newRow("section with outer blanks") << " S" << "K" << "1";
    QTest::newRow("section with ]") << "a]b" << "K" << "1";
    QTest::newRow("empty section") << "" << "K" << "1";
    // Half of a surrogate pair has no valid UTF-8 form, so the value could not be read back as it
    // was given.
    QTest::newRow("value with a lone surrogate") << "S" << "K" << QString(QChar(0xd800));
}

void TestProfileFile::unreadableNamesAreRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString path = m_dir.filePath(QStringLiteral("names.ini"));
    const QByteArray before("[S]\r\nK=0\r\n");
    mft::writeFile(path, before);
    // The second round starts from a new object and must fail in the same way, which shows that
    // the first attempt left nothing in the file for it to find.
    for (int i = 0; i < 2; ++i) {
        try {
            ProfileFile(path).writeString(section, key, value);
            QFAIL("no error raised");
        } catch (const Error &e) {
            const QString prefix = QStringLiteral("Unable to write to %1: ").arg(path);
            QVERIFY2(e.message().startsWith(prefix) && e.message().size() > prefix.size(), qPrintable(e.message()));
        }
    }
    QCOMPARE(mft::readFile(path), before);
}

// A settings file with several hard links is written in place; a write that
// fails half-way leaves the old file whole and raises the usual error.
void TestProfileFile::failedWriteInPlaceKeepsFile()
{
    QTemporaryDir dir, work;
    const QString path = dir.filePath(QStringLiteral("mf.ini"));
    const QByteArray before("[MRUList]\r\nMRU1=/a.htm\r\n");
    mft::writeFile(path, before);
    // The second name is what makes this file special: moving a new file over the first name would
    // leave the second one with the old contents.
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".2").constData()) == 0);
    // The second argument is the folder for the copy of the old bytes. The test checks further
    // down that it is empty again after the file was put back.
    ProfileFile file(path, work.path());
    try {
        // Room for the copy of the old bytes and its note, not for the new value.
        mft::FileSizeLimit limit(1024);
        file.writeString(QStringLiteral("MRUList"), QStringLiteral("MRU2"), QString(4000, QLatin1Char('p')));
        QFAIL("no error raised");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QStringLiteral("Unable to write to %1: %2. The file was put back as it was.")
                                  .arg(path, systemText(EFBIG)));
    }
    QCOMPARE(mft::readFile(path), before);
    QVERIFY(QDir(work.path()).isEmpty());
    file.writeString(QStringLiteral("MRUList"), QStringLiteral("MRU2"), QStringLiteral("/b.htm"));
    // Reading through the second name proves that the successful write went into the same file and
    // kept the link.
    QCOMPARE(mft::readFile(path + ".2"), before + "MRU2=/b.htm\r\n");
}

// A full disk (root: a small tmpfs filled up) or a file size limit (anyone)
// makes the write fail: the file stays byte for byte and the message gives the
// system's reason.
void TestProfileFile::failedWriteKeepsFile_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("full disk") << true;
    QTest::newRow("file size limit") << false;
}

void TestProfileFile::failedWriteKeepsFile()
{
    QFETCH(bool, fullDisk);
    QTemporaryDir plain, work;
    mft::ScratchMount scratch(64 * 1024);
    if (fullDisk && !scratch.isMounted())
        QSKIP("needs root to mount a small tmpfs");
    const QString path = (fullDisk ? scratch.path() : plain.path()) + QStringLiteral("/mf.ini");
    const QByteArray before("\xef\xbb\xbf[MRUList]\r\nMRU1=/a.htm\r\n");
    // The settings file has to be in place before the disk is filled, since afterwards there is no
    // room to create it.
    mft::writeFile(path, before);
    if (fullDisk) {
        QFile filler(scratch.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers its writes, so a write can succeed although the disk is full. The flush
        // makes the system's answer visible and ends the loop.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // On the full disk 100 characters are enough, as the new file finds no free block. The other
    // row needs 5000 to get past its limit of 4096.
    const QString value(fullDisk ? 100 : 5000, QLatin1Char('p'));
    {
        // The pointer lets only one row set the limit, and the block around it lifts the limit
        // before the file is read and the folder listed.
        std::unique_ptr<mft::FileSizeLimit> limit;
        if (!fullDisk)
            limit = std::make_unique<mft::FileSizeLimit>(4096);
        try {
            ProfileFile(path, work.path()).writeString(QStringLiteral("MRUList"), QStringLiteral("MRU2"), value);
            QFAIL("no error raised");
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Unable to write to %1: %2\nThe file keeps its old contents.")
                                      .arg(path, systemText(fullDisk ? ENOSPC : EFBIG)));
        }
    }
    QCOMPARE(mft::readFile(path), before);
    // Hidden files are listed too, so a temporary file left next to the settings file would be
    // noticed even if its name began with a dot.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
             fullDisk ? QStringList({"filler", "mf.ini"}) : QStringList({"mf.ini"}));
}

// The changes of one update reach the file in one replacement; reads inside
// it see them; a file left as it was is not written at all.
void TestProfileFile::updateWritesOnce()
{
    const QString path = m_dir.filePath(QStringLiteral("update.ini"));
    mft::writeFile(path, "[S]\r\na=1\r\nb=2\r\n");
    ProfileFile file(path);
    const ino_t before = inodeOf(path);
    file.update([&] {
        file.writeString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("10"));
        file.deleteKey(QStringLiteral("S"), QStringLiteral("b"));
        file.writeString(QStringLiteral("T"), QStringLiteral("c"), QStringLiteral("3"));
        // A failing QCOMPARE in here returns from the lambda only, so the update would still
        // finish and the test go on with the checks after it.
        QCOMPARE(file.readString(QStringLiteral("S"), QStringLiteral("a")), QStringLiteral("10"));
        QCOMPARE(file.sections(), QStringList({"S", "T"}));
        QCOMPARE(mft::readFile(path), QByteArray("[S]\r\na=1\r\nb=2\r\n")); // nothing on disk yet
        QCOMPARE(inodeOf(path), before);
    });
    QCOMPARE(mft::readFile(path), QByteArray("[S]\r\na=10\r\n[T]\r\nc=3\r\n"));

    const ino_t written = inodeOf(path);
    QVERIFY(written != before); // replaced through a new file
    // The value goes from 10 to 11 and back to 10. What counts is the final text against the file,
    // not whether a write was asked for in between.
    file.update([&] {
        file.writeString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("11"));
        file.writeString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("10"));
    });
    QCOMPARE(inodeOf(path), written); // the same bytes: not written again

    // A change refused half-way leaves the file and the object as they were.
    QVERIFY_THROWS_EXCEPTION(Error, file.update([&] {
        // This change is valid by itself, but the error from the next line leaves the update and
        // must take it back as well.
        file.writeString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("12"));
        file.writeString(QStringLiteral("S"), QStringLiteral("bad=key"), QStringLiteral("1"));
    }));
    QCOMPARE(mft::readFile(path), QByteArray("[S]\r\na=10\r\n[T]\r\nc=3\r\n"));
    file.writeString(QStringLiteral("S"), QStringLiteral("d"), QStringLiteral("4")); // writes at once again
    // Still a=10: had the object kept the 12 from the failed update, this later write would have
    // carried it into the file.
    QCOMPARE(mft::readFile(path), QByteArray("[S]\r\na=10\r\nd=4\r\n[T]\r\nc=3\r\n"));
}

// Many values written one at a time would leave some new and some old where
// the file grows past what the disk takes; in one update none is written.
void TestProfileFile::updateWritesNothingOnFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("colours.ini"));
    const QByteArray before("[Comment]\r\nForeground=1\r\n");
    mft::writeFile(path, before);
    ProfileFile file(path, dir.filePath(QStringLiteral("work")));
    try {
        // Each new section takes 26 bytes or more, for example 12 for "[Element0]" and 14 for
        // "Foreground=0" with their breaks. Written one by one, about 36 of the 100 would fit
        // before the first failure.
        mft::FileSizeLimit limit(1024);
        file.update([&] {
            for (int i = 0; i < 100; ++i)
                file.writeString(QStringLiteral("Element%1").arg(i), QStringLiteral("Foreground"), QString::number(i));
        });
        QFAIL("no error raised");
    } catch (const Error &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Unable to write to %1: %2").arg(path, systemText(EFBIG))),
                 qPrintable(e.message()));
    }
    QCOMPARE(mft::readFile(path), before);
}

// A file that exists but cannot be read is not replaced by the one value
// being written.
void TestProfileFile::unreadableFileIsNotReplaced()
{
    // Permission bits do not stop root from reading, so the failure this test needs would not
    // happen.
    if (mft::isRoot())
        QSKIP("the superuser reads any file");
    const QString path = m_dir.filePath(QStringLiteral("unreadable.ini"));
    mft::writeFile(path, "[MRUList]\r\nMRU1=/a.htm\r\n");
    // Writing stays allowed and only reading is denied. Code that took the failed read for an
    // empty file could therefore write, and would lose MRU1.
    QFile::setPermissions(path, QFile::WriteOwner);
    try {
        ProfileFile(path).writeString(QStringLiteral("MRUList"), QStringLiteral("MRU2"), QStringLiteral("/b.htm"));
        QFAIL("no error raised");
    } catch (const Error &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Unable to write to %1: ").arg(path)), qPrintable(e.message()));
    }
    // The read permission has to come back before the test itself can look at the contents.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(mft::readFile(path), QByteArray("[MRUList]\r\nMRU1=/a.htm\r\n"));
}

// Starts a QCoreApplication without any GUI, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
