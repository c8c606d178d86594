/*
 * Drives an INI store through its in-memory and on-disk life and compares the result byte for
 * byte. Text enters by setContent() or load(), is changed by writeString() and the delete methods,
 * and leaves through content() or save(). Between load() and save() the disk plays no part, so the
 * tests can change the file behind the store's back to prove it. Failures are forced for real,
 * with a folder that takes no files, a full tmpfs and a file size limit, and then both the error
 * text and the surviving file are checked.
 */
#include "common/Error.h"
#include "settings/IniFileStorage.h"

#include "DiskFaults.h"
#include "TestSupport.h"

#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace mf;

// Qt Test runs the private slots in the order declared here, and a slot whose name ends in _data
// supplies the rows for the slot of the same name. Renaming one of such a pair means renaming the
// other.
class TestIniFileStorage : public QObject
{
    Q_OBJECT
private slots:
    void normalizePath_data();
    void normalizePath();
    void newFileLayout();
    void handWrittenFile();
    void existingPlacesKept();
    void deleteValuesAndSections();
    void loadReadsOnceSaveWritesOnce();
    void saveReplacesThroughRename();
    void readOnlyFileNeitherChangedNorWritten();
    void unwritableFolderRaises();
    void unstorableValuesRaise_data();
    void unstorableValuesRaise();
    void byteOrderMarkKept();
    void firstOfSameNamesWinsAfterDeletes();
    void deleteSectionsInOnePass();
    void failedSaveKeepsFile_data();
    void failedSaveKeepsFile();

private:
    // One folder for the whole run, removed with the test object. The slots that write here use
    // different file names, so what one leaves behind can't change the outcome of another.
    QTemporaryDir m_dir;
};

void TestIniFileStorage::normalizePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("normal");
    // C++ halves the backslashes: the path holds two in a row, and the empty part between them is
    // what gets dropped.
    QTest::newRow("empty parts dropped") << "frMain\\\\ShowCmd" << "frMain\\ShowCmd";
    QTest::newRow("leading and trailing") << "\\frMain\\Editor_Gutter\\" << "frMain\\Editor_Gutter";
    QTest::newRow("already normal") << "frMain\\Editor_Gutter\\Visible" << "frMain\\Editor_Gutter\\Visible";
}

void TestIniFileStorage::normalizePath()
{
    QFETCH(QString, path);
    QFETCH(QString, normal);
    QCOMPARE(IniFileStorage::normalizePath(path), normal);
    // Both sides bring a separator of their own, yet the joined path has one. This check doesn't
    // depend on the row and is simply repeated.
    QCOMPARE(IniFileStorage::concatPaths(QStringLiteral("frMain\\"), QStringLiteral("\\ShowCmd")),
             QStringLiteral("frMain\\ShowCmd"));
}

void TestIniFileStorage::newFileLayout()
{
    IniFileStorage s;
    s.writeString(QStringLiteral("frMain\\\\FormVersion"), QStringLiteral("0"));
    s.writeString(QStringLiteral("frMain\\Editor_Gutter\\Visible"), QStringLiteral("TRUE"));
    s.writeString(QStringLiteral("frMain\\Editor_Gutter\\Font\\Name"), QStringLiteral("Courier New"));
    // Blanks around a value are not stored: " 1 " comes out as "1" below.
    s.writeString(QStringLiteral("frMain\\ShowCmd"), QStringLiteral(" 1 "));
    // Same value in another letter case: FALSE replaces TRUE, while the section and the key keep
    // the spelling they were first written with.
    s.writeString(QStringLiteral("FRMAIN\\editor_gutter\\visible"), QStringLiteral("FALSE"));
    // A null string is stored as an empty value, giving the line "Width=".
    s.writeString(QStringLiteral("frMain\\Editor_Gutter\\Width"), QString());
    // ShowCmd was written after the gutter values but stands in [frMain], since a key joins its
    // own section wherever that is. An empty line closes each section, the last one too.
    QCOMPARE(s.content(), QByteArray("[frMain]\r\nFormVersion=0\r\nShowCmd=1\r\n\r\n"
                                     "[frMain\\Editor_Gutter]\r\nVisible=FALSE\r\nWidth=\r\n\r\n"
                                     "[frMain\\Editor_Gutter\\Font]\r\nName=Courier New\r\n\r\n"));
    QCOMPARE(s.readString(QStringLiteral("frmain\\editor_gutter\\font\\NAME")), std::optional<QString>("Courier New"));
    QCOMPARE(s.readString(QStringLiteral("frMain\\Editor_Gutter\\Width")), std::optional<QString>(""));
    // Missing is told apart from empty: Width gives an empty string, Nothing gives no value at
    // all.
    QCOMPARE(s.readString(QStringLiteral("frMain\\Nothing")), std::optional<QString>());
    QVERIFY(s.sectionExists(QStringLiteral("FRMAIN\\Editor_Gutter\\")));
    // The whole name has to match. "frMain\Editor" is merely the start of an existing section's
    // name.
    QVERIFY(!s.sectionExists(QStringLiteral("frMain\\Editor")));
    QCOMPARE(IniFileStorage().content(), QByteArray());
}

void TestIniFileStorage::handWrittenFile()
{
    IniFileStorage s;
    // The literal is split after the byte order mark because a hex escape swallows all hex digits
    // that follow, and the "be" of "before" would count as two. The text mixes LF, a lone CR and
    // CRLF as line breaks.
    s.setContent("\xEF\xBB\xBF" "before=any section\n"
                 "; a comment\n"
                 "  [ frMain ]  \n"
                 "\n"
                 "  ShowCmd =  3 \t\n"
                 ";Flags=2\n"
                 "a line without equals sign\n"
                 "Name = a = b\r"
                 "[frMain\\Editor_Options]\r\n"
                 "eoAutoIndent=yes\r\n"
                 "EOAUTOINDENT=no\r\n"
                 "[half\r\n"
                 "[Last]");
    // "[half" lacks its closing bracket and so opens no section; it stays an ordinary line of
    // Editor_Options. "[Last]" counts although no line break follows it.
    QCOMPARE(s.sectionNames(), QStringList({"frMain", "frMain\\Editor_Options", "Last"}));
    QCOMPARE(s.keys(QStringLiteral("FRMAIN")), QStringList({"ShowCmd", "Name"}));
    QCOMPARE(s.readString(QStringLiteral("frmain\\showcmd")), std::optional<QString>("3"));
    // The line is split at its first equals sign, so "Name = a = b" has the key "Name" and the
    // value "a = b".
    QCOMPARE(s.readString(QStringLiteral("frMain\\Name")), std::optional<QString>("a = b"));
    QCOMPARE(s.readString(QStringLiteral("frMain\\Flags")), std::optional<QString>());
    // Of two keys that differ in letter case alone, the first is read. The second is still written
    // back, as the content below shows.
    QCOMPARE(s.readString(QStringLiteral("frMain\\Editor_Options\\eoautoindent")), std::optional<QString>("yes"));
    // Comments, blanks, empty lines and lines before the first section are gone;
    // other lines are kept in their places, after the byte order mark.
    QCOMPARE(s.content(), QByteArray("\xEF\xBB\xBF[frMain]\r\nShowCmd=3\r\na line without equals sign\r\nName=a = b\r\n\r\n"
                                     "[frMain\\Editor_Options]\r\neoAutoIndent=yes\r\nEOAUTOINDENT=no\r\n[half\r\n\r\n"
                                     "[Last]\r\n\r\n"));
}

void TestIniFileStorage::existingPlacesKept()
{
    IniFileStorage s;
    s.setContent("[B]\nz=1\ny=2\n[a]\nk=v\n");
    s.writeString(QStringLiteral("a\\new"), QStringLiteral("n"));
    s.writeString(QStringLiteral("b\\Y"), QStringLiteral("20"));
    s.writeString(QStringLiteral("C\\first"), QStringLiteral("c"));
    s.writeString(QStringLiteral("B\\x"), QStringLiteral("30"));
    // A changed value stays where it was (y=2 becomes y=20 in second place), a new key goes to the
    // end of its section even when another section follows, and a new section goes to the end of
    // the file.
    QCOMPARE(s.content(), QByteArray("[B]\r\nz=1\r\ny=20\r\nx=30\r\n\r\n[a]\r\nk=v\r\nnew=n\r\n\r\n[C]\r\nfirst=c\r\n\r\n"));
}

void TestIniFileStorage::deleteValuesAndSections()
{
    IniFileStorage s;
    s.setContent("[S]\r\na=1\r\nb=2\r\n\r\n[S\\Item0]\r\nc=3\r\n\r\n");
    s.deleteValue(QStringLiteral("s\\A"));
    // Deleting something that isn't there, a value here and a section below, does nothing and
    // raises nothing.
    s.deleteValue(QStringLiteral("S\\missing"));
    // Sections are separate even when their names nest: removing the child S\Item0 leaves its
    // parent S alone.
    s.deleteSection(QStringLiteral("s\\item0"));
    s.deleteSection(QStringLiteral("none"));
    QCOMPARE(s.content(), QByteArray("[S]\r\nb=2\r\n\r\n"));
    QVERIFY(!s.valueExists(QStringLiteral("S\\a")));
    QVERIFY(s.valueExists(QStringLiteral("S\\b")));
}

void TestIniFileStorage::loadReadsOnceSaveWritesOnce()
{
    const QString path = m_dir.filePath(QStringLiteral("once.ini"));
    mft::writeFile(path, "[frMain]\r\nShowCmd=1\r\n");
    IniFileStorage s(path);
    s.load();
    QVERIFY(!s.isReadOnly());
    mft::writeFile(path, "[frMain]\r\nShowCmd=3\r\n"); // later changes on disk are not seen
    QCOMPARE(s.readString(QStringLiteral("frMain\\ShowCmd")), std::optional<QString>("1"));
    s.writeString(QStringLiteral("frMain\\Flags"), QStringLiteral("0"));
    QCOMPARE(mft::readFile(path), QByteArray("[frMain]\r\nShowCmd=3\r\n")); // writes stay in memory
    s.save();
    // save() writes the whole content held in memory and merges nothing, so the ShowCmd=3 put on
    // disk in the meantime is replaced by the loaded 1.
    QCOMPARE(mft::readFile(path), QByteArray("[frMain]\r\nShowCmd=1\r\nFlags=0\r\n\r\n"));

    // Neither the file nor its folder exists. That loads as an empty store that can be written,
    // not as an error.
    IniFileStorage missing(m_dir.filePath(QStringLiteral("sub/new.ini")));
    missing.load();
    QVERIFY(missing.sectionNames().isEmpty());
    QVERIFY(!missing.isReadOnly());
}

void TestIniFileStorage::saveReplacesThroughRename()
{
    // A subfolder of its own, so that the listing at the end can demand exactly one file.
    const QString path = m_dir.filePath(QStringLiteral("renamed/renamed.ini"));
    mft::writeFile(path, "[old]\r\nk=1\r\n");
    // Inode numbers tell the two ways of saving apart: writing into the old file keeps its number,
    // while a new file made as long as the old one exists must get another.
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    IniFileStorage s(path);
    s.load();
    s.writeString(QStringLiteral("old\\k"), QStringLiteral("2"));
    s.save();
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QVERIFY(before.st_ino != after.st_ino); // a new file took the old one's name
    QCOMPARE(mft::readFile(path), QByteArray("[old]\r\nk=2\r\n\r\n"));
    // A work file left behind under a visible name would turn up here.
    QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files), QStringList({"renamed.ini"}));
}

void TestIniFileStorage::readOnlyFileNeitherChangedNorWritten()
{
    const QString path = m_dir.filePath(QStringLiteral("readonly.ini"));
    // An ordinary save drops comments and adds an empty line after the section, so any rewrite of
    // this file would show in the final comparison.
    const QByteArray original("; kept\r\n[frMain]\r\nShowCmd=1\r\n");
    mft::writeFile(path, original);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    IniFileStorage s(path);
    s.load();
    if (::geteuid() != 0) // the superuser may write any file
        QVERIFY(s.isReadOnly());
    // Set by hand so that the checks below also hold for root, for whom load() may find the file
    // writable.
    s.setReadOnly(true);
    s.writeString(QStringLiteral("frMain\\ShowCmd"), QStringLiteral("3"));
    s.writeString(QStringLiteral("frMain\\Flags"), QStringLiteral("0"));
    s.deleteSection(QStringLiteral("frMain"));
    s.deleteValue(QStringLiteral("frMain\\ShowCmd"));
    // In a read-only store, writes and deletes are ignored without an error, and reading goes on
    // giving the loaded values.
    QCOMPARE(s.readString(QStringLiteral("frMain\\ShowCmd")), std::optional<QString>("1"));
    QVERIFY(!s.valueExists(QStringLiteral("frMain\\Flags")));
    s.save();
    QCOMPARE(mft::readFile(path), original);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void TestIniFileStorage::unwritableFolderRaises()
{
    IniFileStorage s(QStringLiteral("/proc/storage.ini"));
    // Loading the missing file passes; the error has to come from save().
    s.load();
    s.writeString(QStringLiteral("frMain\\ShowCmd"), QStringLiteral("1"));
    try {
        s.save();
        QFAIL("no error raised");
    } catch (const Error &e) {
        QVERIFY2(e.message().startsWith(QLatin1String("Unable to write to /proc/storage.ini: ")), qPrintable(e.message()));
        // Something must follow the prefix, namely the system's reason, whose wording is not fixed
        // here.
        QVERIFY(e.message().size() > QStringLiteral("Unable to write to /proc/storage.ini: ").size());
    }
    QVERIFY(!QFile::exists(QStringLiteral("/proc/storage.ini")));
}

void TestIniFileStorage::unstorableValuesRaise_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::newRow("line break in value") << "S\\k" << "a\nb";
    QTest::newRow("carriage return in value") << "S\\k" << "a\rb";
    // Written out, this would be the line "a=b=1", which reads back as key "a" with value "b=1".
    QTest::newRow("equals sign in key") << "S\\a=b" << "1";
    // The line ";k=1" would be skipped as a comment at the next load, and the value lost.
    QTest::newRow("key read as a comment") << "S\\;k" << "1";
    QTest::newRow("key read as a section") << "S\\[k]" << "1";
    QTest::newRow("bracket in section") << "S]x\\k" << "1";
    // Without a backslash the path names a key but no section to put it in.
    QTest::newRow("no section") << "k" << "1";
}

void TestIniFileStorage::unstorableValuesRaise()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    IniFileStorage s(QStringLiteral("x.ini"));
    s.setContent("[S]\r\nk=old\r\n");
    QVERIFY_THROWS_EXCEPTION(Error, s.writeString(path, value));
    // The refusal has to come before any change. In the rows for S\k the old value is at stake, in
    // the others a half-added key or section.
    QCOMPARE(s.content(), QByteArray("[S]\r\nk=old\r\n\r\n"));
}

void TestIniFileStorage::byteOrderMarkKept()
{
    const QString path = m_dir.filePath(QStringLiteral("bom.ini"));
    mft::writeFile(path, "\xEF\xBB\xBF[frMain]\r\nShowCmd=1\r\n");
    IniFileStorage s(path);
    s.load();
    // The mark stands right before the bracket. Were it taken as part of the first line, [frMain]
    // would not be recognised as a section.
    QCOMPARE(s.readString(QStringLiteral("frMain\\ShowCmd")), std::optional<QString>("1"));
    s.writeString(QStringLiteral("frMain\\ShowCmd"), QStringLiteral("3"));
    s.save();
    QCOMPARE(mft::readFile(path), QByteArray("\xEF\xBB\xBF[frMain]\r\nShowCmd=3\r\n\r\n"));

    // None is added to a file that had none, nor kept from an earlier content.
    s.setContent("[frMain]\r\nShowCmd=1\r\n");
    QCOMPARE(s.content(), QByteArray("[frMain]\r\nShowCmd=1\r\n\r\n"));
    mft::writeFile(path, "[frMain]\r\n");
    // A second load() replaces what the store held, its byte order mark included. The section
    // without keys survives the round trip.
    s.load();
    s.save();
    QCOMPARE(mft::readFile(path), QByteArray("[frMain]\r\n\r\n"));
}

// Sections and keys are found through an index: the first of a name (any
// letter case) is the one read and written, also after others were deleted.
void TestIniFileStorage::firstOfSameNamesWinsAfterDeletes()
{
    IniFileStorage s;
    // Two traps in one text: k and K within the first [A], and a second section [a] further down
    // with a k of its own.
    s.setContent("[A]\r\nk=1\r\nK=2\r\nline\r\n[B]\r\nx=1\r\n[a]\r\nk=3\r\n[C]\r\ny=1\r\n");
    QCOMPARE(s.readString(QStringLiteral("a\\K")), std::optional<QString>("1"));
    s.deleteValue(QStringLiteral("A\\k"));
    QCOMPARE(s.readString(QStringLiteral("A\\k")), std::optional<QString>("2")); // the next of that name
    // Overwrites the surviving K=2 in place; the k=3 in the later [a] is not touched.
    s.writeString(QStringLiteral("A\\K"), QStringLiteral("20"));
    s.deleteSection(QStringLiteral("b"));
    QCOMPARE(s.readString(QStringLiteral("C\\y")), std::optional<QString>("1")); // moved up, still found
    s.writeString(QStringLiteral("c\\z"), QStringLiteral("2"));
    s.deleteSection(QStringLiteral("A")); // both sections of that name
    QVERIFY(!s.sectionExists(QStringLiteral("a")));
    // An index entry left over from the deleted sections would misdirect this write. Instead a new
    // section is added after [C], spelt as in this path.
    s.writeString(QStringLiteral("a\\k"), QStringLiteral("4"));
    QCOMPARE(s.content(), QByteArray("[C]\r\ny=1\r\nz=2\r\n\r\n[a]\r\nk=4\r\n\r\n"));
}

void TestIniFileStorage::deleteSectionsInOnePass()
{
    IniFileStorage s;
    s.setContent("[K]\r\nCount=1\r\n[K\\Item0]\r\na=1\r\n[K\\Item1]\r\na=2\r\n[Other]\r\n[k\\item2]\r\na=3\r\n");
    // The predicate gets names as the file spells them: "k\item2" matches through the comparison
    // that ignores case, and "K\Item0" is spared by the exact one.
    s.deleteSections([](const QString &name) { return name.startsWith(QLatin1String("k\\item"), Qt::CaseInsensitive)
                                                      && name != QLatin1String("K\\Item0"); });
    QCOMPARE(s.sectionNames(), QStringList({"K", "K\\Item0", "Other"}));
    QCOMPARE(s.readString(QStringLiteral("other\\missing")), std::optional<QString>());
    // [Other] moved from fourth to third place when Item1 went, so this write succeeds only if the
    // index was brought up to date.
    s.writeString(QStringLiteral("OTHER\\v"), QStringLiteral("1"));
    QCOMPARE(s.keys(QStringLiteral("Other")), QStringList({"v"}));

    s.setReadOnly(true);
    // The predicate accepts every section, yet the read-only store keeps all three.
    s.deleteSections([](const QString &) { return true; });
    QCOMPARE(s.sectionNames().size(), 3);
}

// A save that fails (a full disk, a file size limit) leaves storage.ini byte
// for byte as it was and says why, with the system's reason.
void TestIniFileStorage::failedSaveKeepsFile_data()
{
    // The test picks words out of this text: a start of "full" selects the small mount, an end of
    // "linked" adds the hard link.
    QTest::addColumn<QString>("cause");
    QTest::newRow("full disk") << "full";
    QTest::newRow("full disk, hard-linked file written in place") << "full linked";
    QTest::newRow("file size limit") << "limit";
}

void TestIniFileStorage::failedSaveKeepsFile()
{
    QFETCH(QString, cause);
    // plain holds the file for the size limit row; work is handed to the store in all rows and
    // must be empty at the end.
    QTemporaryDir plain, work;
    mft::ScratchMount scratch(64 * 1024);
    const bool fullDisk = cause.startsWith(QLatin1String("full"));
    if (fullDisk && !scratch.isMounted())
        QSKIP("needs root to mount a small tmpfs");
    const QString path = (fullDisk ? scratch.path() : plain.path()) + QStringLiteral("/storage.ini");
    // An old file of 10,000 bytes and more, with a byte order mark.
    QByteArray before("\xEF\xBB\xBF[frMain]\r\nEditor_TabWidth=4\r\n");
    for (int i = 0; before.size() < 10000; ++i)
        before += "[frMain\\Editor_Keystrokes\\Item" + QByteArray::number(i) + "]\r\nCommand=ecUp\r\n\r\n";
    mft::writeFile(path, before);
    const bool inPlace = cause.endsWith(QLatin1String("linked"));
    // A rename would give the new content to one name and leave the other on the old file, which
    // is why a hard-linked file is written in place.
    if (inPlace)
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData()), 0);
    if (fullDisk) {
        QFile filler(scratch.filePath(QStringLiteral("filler")));
        // Unbuffered, so that a write reports the lack of space at once. The loop ends at the
        // first short or failed write, and the filler stays to keep the disk full during save().
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }

    IniFileStorage s(path, work.path());
    s.load();
    QVERIFY(!s.isReadOnly());
    // The new file needs more pages than the old one, and is smaller than a
    // file buffer (16 KiB), so that a buffered write fails only when flushed.
    for (int i = 0; s.content().size() < 14000; ++i)
        s.writeString(QStringLiteral("frMain\\Editor_Keystrokes\\Item%1\\ShortCut").arg(i), QString::number(i));
    QString message;
    {
        // A pointer because just one row needs the limit. It ends with this block, before the file
        // is read back. At 8 KiB it lies below the 14,000 bytes to be written.
        std::unique_ptr<mft::FileSizeLimit> limit;
        if (!fullDisk)
            limit = std::make_unique<mft::FileSizeLimit>(8 * 1024);
        // If save() raises nothing, message stays empty and the comparison below fails.
        try {
            s.save();
        } catch (const Error &e) {
            message = e.message();
        }
    }
    QCOMPARE(mft::readFile(path), before);
    // Taken from strerror() because the wording belongs to the system: ENOSPC for the full disk,
    // EFBIG for the size limit.
    const QString reason = QString::fromLocal8Bit(std::strerror(fullDisk ? ENOSPC : EFBIG));
    // The endings differ with the way of saving: writing in place has already touched the file and
    // must restore it, whereas a failed replacement leaves the old file as it was.
    QCOMPARE(message, QStringLiteral("Unable to write to %1: %2").arg(path, reason)
                          + (inPlace ? QStringLiteral(". The file was put back as it was.")
                                     : QStringLiteral("\nThe file keeps its old contents.")));
    // Built in the order in which the listing sorts: filler, storage.ini, storage.ini.link. Hidden
    // files are listed too, so a leftover work file can't escape by its name.
    QStringList names{"storage.ini"};
    if (inPlace)
        names << "storage.ini.link";
    if (fullDisk)
        names.prepend("filler");
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
    QVERIFY(QDir(work.path()).isEmpty());
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestIniFileStorage)
#include "tst_inifilestorage.moc"
