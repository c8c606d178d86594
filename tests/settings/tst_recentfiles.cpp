/*
 * Checks the list of recently used files and the toolbar setting, both kept in INI files through
 * ProfileFile. RecentFileList holds paths in memory and stores them under the keys MRU1 to MRU8,
 * while ReadMainSettings and WriteMainSettings handle one flag. The last tests use
 * SharedRecentFiles for several windows sharing one file: load a list, change it, then store it,
 * which applies the recorded changes to whatever the file holds by then. Failing saves must raise
 * Error and lose neither the old file nor the pending changes.
 */
#include "common/Error.h"
#include "common/Folders.h"
#include "settings/MainSettings.h"
#include "settings/ProfileFile.h"
#include "settings/RecentFileList.h"
#include "settings/SharedRecentFiles.h"

#include "DiskFaults.h"
#include "TestSupport.h"

#include <QDir>
#include <QtTest>

using namespace mf;

class TestRecentFiles : public QObject
{
    Q_OBJECT
private slots:
    void loadClosesGaps();
    void saveWritesExactlyTheList();
    void saveSkipsPathsWithLineBreaks();
    void saveToUnwritableFileRaises();
    void failedSaveKeepsTheWholeOldList();
    void removeComparesLetterCase();
    void menuCaptionShowsAmpersands_data();
    void menuCaptionShowsAmpersands();
    void readMainSettings_data();
    void readMainSettings();
    void writeMainSettings();
    void storeMergesWithTheFile_data();
    void storeMergesWithTheFile();
    void failedStoreKeepsTheChanges();

private:
    // Removes what an earlier row or test left under this name. The rows for the main settings all
    // use one file name, and the row for a missing file works only if the file is really gone.
    QString freshPath(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        return path;
    }
    QTemporaryDir m_dir;
};

void TestRecentFiles::loadClosesGaps()
{
    const QString path = freshPath(QStringLiteral("gaps.ini"));
    // MRU1 is absent from the wanted section, MRU3 is empty and MRU9 lies past the eighth slot, so
    // just two paths count. The MRU1 of the section Other must not be picked up for the missing
    // one.
    mft::writeFile(path, "[Other]\r\nMRU1=/not/this\r\n[mrulist]\r\nMRU2=/b/two.htm\r\nMRU3=\r\nmru5=/e/Five.htm\r\n"
                         "MRU9=/beyond/eight.htm\r\n");
    RecentFileList list;
    // Loading has to replace what the list held before; the old entry would show up if the paths
    // were appended.
    list.setItems({QStringLiteral("/old.htm")});
    list.LoadRecentFiles(ProfileFile(path), QStringLiteral("MRUList"));
    QCOMPARE(list.items(), QStringList({"/b/two.htm", "/e/Five.htm"}));

    // The next save writes them from MRU1 on and deletes the rest.
    ProfileFile ini(path);
    list.SaveRecentFiles(ini, QStringLiteral("MRUList"));
    // MRU2 is overwritten where it stands, while MRU3 and mru5 are deleted. MRU1 is a new key and
    // goes after the section's last one, which is why the file order becomes 2, 9, 1. MRU9 is
    // outside the eight slots and stays untouched.
    QCOMPARE(mft::readFile(path), QByteArray("[Other]\r\nMRU1=/not/this\r\n[mrulist]\r\nMRU2=/e/Five.htm\r\n"
                                             "MRU9=/beyond/eight.htm\r\nMRU1=/b/two.htm\r\n"));
    QCOMPARE(ini.sectionKeys(QStringLiteral("MRUList")), QStringList({"MRU2", "MRU9", "MRU1"}));

    RecentFileList none;
    none.LoadRecentFiles(ProfileFile(m_dir.filePath(QStringLiteral("missing.ini"))), QStringLiteral("MRUList"));
    QCOMPARE(none.count(), 0);
}

void TestRecentFiles::saveWritesExactlyTheList()
{
    const QString path = freshPath(QStringLiteral("three.ini"));
    // Five old entries meet a list of three, with a gap from MRU5 to MRU7. MRU8 must go as well,
    // so the deletion may not stop at the first missing key.
    mft::writeFile(path, "[MRUList]\r\nMRU1=/x1\r\nMRU2=/x2\r\nMRU3=/x3\r\nMRU4=/x4\r\nMRU8=/x8\r\n");
    RecentFileList list;
    list.setItems({QStringLiteral("/a/1.htm"), QStringLiteral("/a/2.htm"), QStringLiteral("/a/3.htm")});
    ProfileFile ini(path);
    list.SaveRecentFiles(ini, QStringLiteral("MRUList"));
    QCOMPARE(mft::readFile(path), QByteArray("[MRUList]\r\nMRU1=/a/1.htm\r\nMRU2=/a/2.htm\r\nMRU3=/a/3.htm\r\n"));

    const QString created = freshPath(QStringLiteral("created.ini"));
    ProfileFile newIni(created);
    list.SaveRecentFiles(newIni, QStringLiteral("MRUList"));
    QCOMPARE(mft::readFile(created), QByteArray("[MRUList]\r\nMRU1=/a/1.htm\r\nMRU2=/a/2.htm\r\nMRU3=/a/3.htm\r\n"));

    RecentFileList back;
    // Reads through the object that has just written, which must know the new entries although the
    // file did not exist when it was created.
    back.LoadRecentFiles(newIni, QStringLiteral("MRUList"));
    QCOMPARE(back.items(), list.items());
}

void TestRecentFiles::saveSkipsPathsWithLineBreaks()
{
    const QString path = freshPath(QStringLiteral("breaks.ini"));
    RecentFileList list;
    // ProfileFile refuses a value with a line break, so one such path would make the whole save
    // fail if it were passed on. Numbers are given after skipping: the fourth path is stored as
    // MRU2 and leaves no gap.
    list.setItems({QStringLiteral("/a/one.htm"), QStringLiteral("/a/two\nlines.htm"), QStringLiteral("/a/cr\r.htm"),
                   QStringLiteral("/a/three.htm")});
    ProfileFile ini(path);
    list.SaveRecentFiles(ini, QStringLiteral("MRUList"));
    QCOMPARE(mft::readFile(path), QByteArray("[MRUList]\r\nMRU1=/a/one.htm\r\nMRU2=/a/three.htm\r\n"));
    QCOMPARE(list.count(), 4); // the list itself keeps them for this run
}

void TestRecentFiles::saveToUnwritableFileRaises()
{
    // Nobody can create files in /proc, not even root, so the test gives the same result under any
    // account.
    const QString path = QStringLiteral("/proc/mf.ini");
    RecentFileList list;
    list.setItems({QStringLiteral("/a.htm")});
    ProfileFile ini(path);
    try {
        list.SaveRecentFiles(ini, QStringLiteral("MRUList"));
        QFAIL("no error raised");
    } catch (const Error &e) {
        // The system's reason follows the name.
        QVERIFY2(e.message().startsWith(QStringLiteral("Unable to write to /proc/mf.ini: "))
                     && e.message().size() > QStringLiteral("Unable to write to /proc/mf.ini: ").size(),
                 qPrintable(e.message()));
    }
}

// The list goes in one write: a file that can't take the new list keeps the
// whole old one, not its first entries replaced.
void TestRecentFiles::failedSaveKeepsTheWholeOldList()
{
    const QString path = freshPath(QStringLiteral("full.ini"));
    const QByteArray before("[MRUList]\r\nMRU1=/a.htm\r\nMRU2=/b.htm\r\nMRU3=/c.htm\r\n");
    mft::writeFile(path, before);
    RecentFileList list;
    QStringList paths;
    for (int i = 0; i < 8; ++i)
        paths << QStringLiteral("/long/") + QString(200, QLatin1Char('a' + i)) + QStringLiteral(".htm");
    list.setItems(paths);
    ProfileFile ini(path, m_dir.filePath(QStringLiteral("work")));
    try {
        mft::FileSizeLimit limit(1024); // room for four of the new paths, not for eight
        list.SaveRecentFiles(ini, QStringLiteral("MRUList"));
        QFAIL("no error raised");
    } catch (const Error &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Unable to write to %1: ").arg(path)), qPrintable(e.message()));
    }
    // Had the entries been written one at a time, the first ones would already have replaced
    // /a.htm and those after it.
    QCOMPARE(mft::readFile(path), before);
}

void TestRecentFiles::removeComparesLetterCase()
{
    RecentFileList list;
    list.setItems({QStringLiteral("/d/Page.htm"), QStringLiteral("/d/page.htm"), QStringLiteral("/d/x.htm"),
                   QStringLiteral("/d/page.htm")});
    // Both exact matches go in one call, not just the first, while /d/Page.htm stays because paths
    // that differ in letter case can be different files.
    list.remove(QStringLiteral("/d/page.htm"));
    QCOMPARE(list.items(), QStringList({"/d/Page.htm", "/d/x.htm"}));
    list.remove(QStringLiteral("/D/X.HTM"));
    QCOMPARE(list.items(), QStringList({"/d/Page.htm", "/d/x.htm"}));
}

void TestRecentFiles::menuCaptionShowsAmpersands_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::newRow("plain") << QStringList{"/a/b.htm"} << 0 << "&1 /a/b.htm";
    // A menu takes a single & as the mark of an access key and shows a doubled one as &. Those in
    // the path are therefore doubled, two becoming four, but the one before the number stays
    // single so that the digit works as the key.
    QTest::newRow("ampersands doubled") << QStringList{"/x", "/R&D/a&&b.htm"} << 1 << "&2 /R&&D/a&&&&b.htm";
    QTest::newRow("eighth entry") << QStringList{"1", "2", "3", "4", "5", "6", "7", "/h&"} << 7 << "&8 /h&&";
}

void TestRecentFiles::menuCaptionShowsAmpersands()
{
    QFETCH(QStringList, items);
    QFETCH(int, index);
    QFETCH(QString, caption);
    RecentFileList list;
    list.setItems(items);
    QCOMPARE(list.menuCaption(index), caption);
}

void TestRecentFiles::readMainSettings_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("shown");
    QTest::newRow("missing file") << QByteArray("<none>") << true;
    QTest::newRow("missing key") << QByteArray("[Main]\r\nOther=0\r\n") << true;
    QTest::newRow("1") << QByteArray("[Main]\r\nToolbar=1\r\n") << true;
    QTest::newRow("0") << QByteArray("[Main]\r\nToolbar=0\r\n") << false;
    QTest::newRow("names ignore case") << QByteArray("[main]\nTOOLBAR = 0\n") << false;
    // Any number other than zero shows the toolbar, negative ones included.
    QTest::newRow("other integer") << QByteArray("[Main]\r\nToolbar=-7\r\n") << true;
    QTest::newRow("hexadecimal 0") << QByteArray("[Main]\r\nToolbar=0x00\r\n") << false;
    QTest::newRow("hexadecimal other") << QByteArray("[Main]\r\nToolbar=0X1f\r\n") << true;
    // Text that is no number counts as a missing key and gives the default, shown. The same holds
    // for the empty value and for 0x without digits, which must not be taken as zero.
    QTest::newRow("not a number") << QByteArray("[Main]\r\nToolbar=no\r\n") << true;
    QTest::newRow("empty") << QByteArray("[Main]\r\nToolbar=\r\n") << true;
    QTest::newRow("bare 0x") << QByteArray("[Main]\r\nToolbar=0x\r\n") << true;
}

void TestRecentFiles::readMainSettings()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, shown);
    const QString path = freshPath(QString::fromLatin1(MainSettings::FileName));
    if (content != "<none>")
        mft::writeFile(path, content);
    QCOMPARE(ReadMainSettings(path), shown);
}

void TestRecentFiles::writeMainSettings()
{
    const QString path = freshPath(QString::fromLatin1(MainSettings::FileName));
    WriteMainSettings(path, false);
    QCOMPARE(mft::readFile(path), QByteArray("[Main]\r\nToolbar=0\r\n"));
    QVERIFY(!ReadMainSettings(path));
    // The file exists this time, so the 0 is replaced where it stands and no second Toolbar line
    // is added.
    WriteMainSettings(path, true);
    QCOMPARE(mft::readFile(path), QByteArray("[Main]\r\nToolbar=1\r\n"));
    QVERIFY(ReadMainSettings(path));

    try {
        WriteMainSettings(QStringLiteral("/proc/marrowfane.ini"), true);
        QFAIL("no error raised");
    } catch (const Error &e) {
        // The system's reason follows the name.
        QVERIFY2(e.message().startsWith(QStringLiteral("Unable to write to /proc/marrowfane.ini: "))
                     && e.message().size() > QStringLiteral("Unable to write to /proc/marrowfane.ini: ").size(),
                 qPrintable(e.message()));
    }
}


namespace {

// Plays the other window: it saves a list as it is through its own ProfileFile, without merging
// and without the test's own list knowing of it.
void writeList(const QString &path, const QStringList &items)
{
    RecentFileList list;
    list.setItems(items);
    ProfileFile ini(path);
    list.SaveRecentFiles(ini, QStringLiteral("MRUList"));
}

// Reads the file through new objects, so the result shows what is on disk and not what a list in
// the test remembers.
QStringList fileList(const QString &path)
{
    RecentFileList list;
    list.LoadRecentFiles(ProfileFile(path), QStringLiteral("MRUList"));
    return list.items();
}

} // namespace

// A window's changes are made again to the list another window wrote
// meanwhile: nothing of the other's is lost, the newest comes first and the
// limit holds.
void TestRecentFiles::storeMergesWithTheFile_data()
{
    QTest::addColumn<QStringList>("loaded");  // the file when this window read it
    QTest::addColumn<QStringList>("other");   // what another window wrote since
    QTest::addColumn<QStringList>("changes"); // this window's: "add P", "top I", "remove P"
    QTest::addColumn<QStringList>("stored");
    const QStringList eight{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"};
    QTest::newRow("both added files stay, the last first")
        << QStringList{"/a"} << QStringList{"/b", "/a"} << QStringList{"add /c"} << QStringList{"/c", "/b", "/a"};
    // The file is already full with eight paths. The new one takes the first place and /8 drops
    // off the end.
    QTest::newRow("the limit holds") << QStringList{} << eight << QStringList{"add /n"}
                                     << (QStringList{"/n"} + eight.mid(0, 7));
    QTest::newRow("a removal reaches the file") << QStringList{"/a", "/b"} << QStringList{"/c", "/a", "/b"}
                                                << QStringList{"remove /b"} << QStringList{"/c", "/a"};
    // Position 1 means /b in this window's list but /a in the file by now. The expected result
    // starts with /b, so the change has to be remembered by its path and not by its position.
    QTest::newRow("moved up in the merged list") << QStringList{"/a", "/b"} << QStringList{"/c", "/a", "/b"}
                                                 << QStringList{"top 1"} << QStringList{"/b", "/c", "/a"};
    // Moving /b up is no reason to add it: once the other window has removed it, the change has
    // nothing to act on.
    QTest::newRow("an entry the other removed is not brought back")
        << QStringList{"/a", "/b"} << QStringList{"/a"} << QStringList{"top 1"} << QStringList{"/a"};
    QTest::newRow("no change: the file's list is taken") << QStringList{"/a"} << QStringList{"/b", "/a"}
                                                          << QStringList{} << QStringList{"/b", "/a"};
}

void TestRecentFiles::storeMergesWithTheFile()
{
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, other);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, stored);
    QTemporaryDir root;
    const Folders folders(root.path(), root.path(), root.filePath("settings"), root.filePath("work"));
    const SharedRecentFiles shared(folders, QStringLiteral("mf.ini"), QStringLiteral("MRUList"));
    const QString path = folders.settingsFile(QStringLiteral("mf.ini"));
    // Has to come before the first write, since ProfileFile does not create missing folders.
    folders.ensureSettingsFolder();
    writeList(path, loaded);

    RecentFileList list;
    // The list must be loaded before the other window writes, so that it holds the older state
    // when the changes are made.
    shared.load(list);
    writeList(path, other);
    for (const QString &change : changes) {
        // Takes the text after the first blank: the path for add and remove, the position for top.
        const QString argument = change.section(QLatin1Char(' '), 1);
        if (change.startsWith("add"))
            list.add(argument);
        else if (change.startsWith("top"))
            list.moveToTop(argument.toInt());
        else
            list.remove(argument);
    }
    shared.store(list);
    QCOMPARE(fileList(path), stored);
    // After the store the window's own list equals the file, including what the other window
    // added. Its recorded changes are cleared, so the next store does not make them a second time.
    QCOMPARE(list.items(), stored);
    QVERIFY(list.changes().isEmpty());
}

// A store that fails keeps the window's changes: the next one writes them.
void TestRecentFiles::failedStoreKeepsTheChanges()
{
    QTemporaryDir root;
    const Folders folders(root.path(), root.path(), root.filePath("settings"), root.filePath("work"));
    const SharedRecentFiles shared(folders, QStringLiteral("mf.ini"), QStringLiteral("MRUList"));
    const QString path = folders.settingsFile(QStringLiteral("mf.ini"));
    // A folder under the file's name makes the write fail, for root too. mkpath also creates the
    // settings folder above it, which stays when the inner folder is removed and so lets the later
    // writes succeed.
    QVERIFY(QDir().mkpath(path)); // a folder where the file should be
    RecentFileList list;
    list.add(QStringLiteral("/a"));
    QVERIFY_THROWS_EXCEPTION(Error, shared.store(list));
    QCOMPARE(list.changes().size(), 1);
    QVERIFY(QDir(path).removeRecursively());
    // The other window's entry comes in between the failed store and the next one. The kept change
    // is then applied to this newer list, which puts /a in front of /b.
    writeList(path, {QStringLiteral("/b")});
    shared.store(list);
    QCOMPARE(fileList(path), (QStringList{"/a", "/b"}));
}

QTEST_GUILESS_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
