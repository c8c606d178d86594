#include "common/Error.h"
#include "settings/ProfileFile.h"

#include "DiskFaults.h"
#include "TestSupport.h"

#include <unistd.h>

#include <QtTest>

using namespace mf;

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

private:
    QTemporaryDir m_dir;
};

void TestProfileFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray basic("[Main]\r\nName=one\r\n[Other]\r\nName=two\r\n");
    QTest::newRow("value of its own section") << basic << "Other" << "Name" << "two";
    QTest::newRow("names ignore letter case") << basic << "mAIN" << "NAME" << "one";
    QTest::newRow("missing key gives the default") << basic << "Main" << "Size" << "?";
    QTest::newRow("missing section gives the default") << basic << "Nothing" << "Name" << "?";
    QTest::newRow("lines are trimmed") << QByteArray("  [ Main ]  \n\t Name =  a b  \n") << "Main" << "Name" << "a b";
    QTest::newRow("enclosing quotes removed") << QByteArray("[M]\nA=\"x y\"\n") << "M" << "A" << "x y";
    QTest::newRow("empty value") << QByteArray("[M]\nA=\n") << "M" << "A" << "";
    QTest::newRow("lines ending with CR") << QByteArray("[M]\rA=1\rB=2\r") << "M" << "B" << "2";
    QTest::newRow("lines ending with LF, no final break") << QByteArray("[M]\nA=1\nB=2") << "M" << "B" << "2";
    QTest::newRow("comment lines are no keys") << QByteArray("[M]\n;A=1\n# A=2\nA=3\n") << "M" << "A" << "3";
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
    QCOMPARE(ProfileFile(path).readString(section, key, QStringLiteral("?")), expected);
}

void TestProfileFile::sectionKeysInFileOrder()
{
    const QString path = m_dir.filePath(QStringLiteral("keys.ini"));
    mft::writeFile(path, "[a]\nx=1\n[Style]\nZeta=1\n; c=2\nalpha = 2\n\n[b]\ny=3\n");
    const ProfileFile file(path);
    QCOMPARE(file.sectionKeys(QStringLiteral("style")), QStringList({"Zeta", "alpha"}));
    QCOMPARE(file.sectionKeys(QStringLiteral("none")), QStringList());
    QCOMPARE(file.sections(), QStringList({"a", "Style", "b"}));
    QCOMPARE(ProfileFile(m_dir.filePath(QStringLiteral("missing.ini"))).sectionKeys(QStringLiteral("a")), QStringList());
}

void TestProfileFile::writeString_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("missing file is created") << false << QByteArray() << "S" << "K" << "V"
                                             << QByteArray("[S]\r\nK=V\r\n");
    QTest::newRow("missing section appended, break added first")
        << true << QByteArray("[A]\nx=1") << "S" << "K" << "V" << QByteArray("[A]\nx=1\r\n[S]\r\nK=V\r\n");
    QTest::newRow("missing key goes after the section's last key")
        << true << QByteArray("[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n") << "s" << "K" << "V"
        << QByteArray("[S]\r\na=1\r\nK=V\r\n\r\n[T]\r\nb=2\r\n");
    QTest::newRow("key of a section without keys goes after its header")
        << true << QByteArray("[S]\n; note\n[T]\n") << "S" << "K" << "V" << QByteArray("[S]\nK=V\r\n; note\n[T]\n");
    QTest::newRow("section's last line without a break")
        << true << QByteArray("[S]\r\na=1") << "S" << "K" << "V" << QByteArray("[S]\r\na=1\r\nK=V\r\n");
    QTest::newRow("existing value replaced in place, every other byte kept")
        << true << QByteArray("; note\n[s]\n  k = old  \n[t]\nk=x\n") << "S" << "K" << "new"
        << QByteArray("; note\n[s]\n  k = new  \n[t]\nk=x\n");
    QTest::newRow("value with outer blanks is quoted")
        << false << QByteArray() << "S" << "K" << " padded\t" << QByteArray("[S]\r\nK=\" padded\t\"\r\n");
    QTest::newRow("value in quotes keeps them")
        << true << QByteArray("[S]\nK=old\n") << "S" << "K" << "'x'" << QByteArray("[S]\nK=\"'x'\"\n");
    QTest::newRow("a single quote is no pair")
        << true << QByteArray("[S]\nK=old\n") << "S" << "K" << "\"" << QByteArray("[S]\nK=\"\n");
    QTest::newRow("byte order mark kept, first section found")
        << true << QByteArray("\xef\xbb\xbf[S]\r\nK=1\r\n") << "S" << "K" << "2"
        << QByteArray("\xef\xbb\xbf[S]\r\nK=2\r\n");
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
    QFile::remove(path);
    if (exists)
        mft::writeFile(path, before);
    ProfileFile file(path);
    file.writeString(section, key, value);
    QCOMPARE(mft::readFile(path), after);
    QCOMPARE(file.readString(section, key), value);
}

void TestProfileFile::deleteKey_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("line removed with its break") << QByteArray("[S]\r\na=1\r\nb=2\r\n") << "A"
                                                 << QByteArray("[S]\r\nb=2\r\n");
    QTest::newRow("last line without a break") << QByteArray("[S]\na=1\nb=2") << "b" << QByteArray("[S]\na=1\n");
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
    // /proc takes no new files, not even from root.
    QTest::newRow("read-only folder") << "/proc/marrowfane.ini" << "1";
    QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("no/such/folder/x.ini")) << "1";
    QTest::newRow("path names a folder") << m_dir.path() << "1";
    QTest::newRow("value with a line break") << m_dir.filePath(QStringLiteral("break.ini")) << "a\nb";
}

void TestProfileFile::unwritable()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    try {
        ProfileFile(path).writeString(QStringLiteral("S"), QStringLiteral("K"), value);
        QFAIL("no error raised");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QStringLiteral("Unable to write to %1").arg(path));
    }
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
    QTest::newRow("key with outer blanks") << "S" << " K " << "1";
    QTest::newRow("key with =") << "S" << "a=b" << "1";
    QTest::newRow("empty key") << "S" << "" << "1";
    QTest::newRow("section with outer blanks") << " S" << "K" << "1";
    QTest::newRow("section with ]") << "a]b" << "K" << "1";
    QTest::newRow("empty section") << "" << "K" << "1";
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
    for (int i = 0; i < 2; ++i) {
        try {
            ProfileFile(path).writeString(section, key, value);
            QFAIL("no error raised");
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Unable to write to %1").arg(path));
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
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".2").constData()) == 0);
    ProfileFile file(path, work.path());
    try {
        mft::FileSizeLimit limit(64);
        file.writeString(QStringLiteral("MRUList"), QStringLiteral("MRU2"), QString(200, QLatin1Char('p')));
        QFAIL("no error raised");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QStringLiteral("Unable to write to %1").arg(path));
    }
    QCOMPARE(mft::readFile(path), before);
    QVERIFY(QDir(work.path()).isEmpty());
    file.writeString(QStringLiteral("MRUList"), QStringLiteral("MRU2"), QStringLiteral("/b.htm"));
    QCOMPARE(mft::readFile(path + ".2"), before + "MRU2=/b.htm\r\n");
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
