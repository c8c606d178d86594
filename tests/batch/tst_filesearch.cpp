#include "batch/FileSearch.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using mf::FileSearch;

namespace {

// root/
//   a.htm  B.htm  c.txt  page.htm  ~a.htm  link.htm -> Sub1/w.htm
//   Sub1/  w.htm  y.HTM  notes.txt  deep/z.htm  loop -> root
//   sub2/  x.htm
class Fixture
{
public:
    Fixture()
    {
        for (const char *name : {"a.htm", "B.htm", "c.txt", "page.htm", "~a.htm", "Sub1/w.htm", "Sub1/y.HTM",
                                 "Sub1/notes.txt", "Sub1/deep/z.htm", "sub2/x.htm"})
            mft::writeFile(path(QLatin1String(name)), "<p>x</p>");
        QFile::link(path("Sub1/w.htm"), path("link.htm"));
        QFile::link(root(), path("Sub1/loop"));
        // Readable by anyone, so a test can search it as an unprivileged user.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    }
    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QStringList paths(const QStringList &relatives) const
    {
        QStringList out;
        for (const QString &r : relatives)
            out << path(r);
        return out;
    }

private:
    QTemporaryDir m_dir;
};

struct Outcome
{
    QStringList found;
    bool complete = false;
    bool aborted = false;
};

Outcome runSearch(FileSearch &search, std::function<bool(const QStringList &)> stop = {})
{
    Outcome outcome;
    search.onFindFile = [&](const QString &p) { outcome.found << p; };
    search.onProgress = [&] { return stop && stop(outcome.found); };
    outcome.complete = search.search();
    outcome.aborted = search.aborted();
    return outcome;
}

const QStringList TopFiles = {"a.htm", "B.htm", "link.htm", "page.htm", "~a.htm"};
const QStringList AllFiles = TopFiles + QStringList{"Sub1/w.htm", "Sub1/y.HTM", "Sub1/deep/z.htm", "sub2/x.htm"};

} // namespace

class TestFileSearch : public QObject
{
    Q_OBJECT
private slots:
    void mask_data();
    void mask();
    void orderAndDepth_data();
    void orderAndDepth();
    void subfoldersOnThenOff();
    void abortDuringSearch_data();
    void abortDuringSearch();
    void folderWithoutAccessCountsAsEmpty();
    void missingRootFindsNothing();
    void rootWithTrailingSlash();
    void namesThatAreNotUtf8AreSkipped();
};

void TestFileSearch::mask_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("matches");
    const QString html = FileSearch::HtmlMask;
    QTest::newRow("index.html") << "index.html" << html << true;
    QTest::newRow("PAGE.HTM") << "PAGE.HTM" << html << true;
    QTest::newRow("old.htm.bak") << "old.htm.bak" << html << true;
    QTest::newRow("notes.txt") << "notes.txt" << html << false;
    QTest::newRow(".htm") << ".htm" << html << true;
    QTest::newRow("x.HtMl") << "x.HtMl" << html << true;
    QTest::newRow("page.ht") << "page.ht" << html << false;
    QTest::newRow("htm without dot") << "pagehtm" << html << false;
    QTest::newRow("? is one character") << "a1.htm" << "a?.htm" << true;
    QTest::newRow("? is not none") << "a.htm" << "a?.htm" << false;
    QTest::newRow("whole name") << "xa.htm" << "a*.htm" << false;
    QTest::newRow("star backtracks") << "a.htm.htm" << "*.htm" << true;
}

void TestFileSearch::mask()
{
    QFETCH(QString, name);
    QFETCH(QString, mask);
    QFETCH(bool, matches);
    QCOMPARE(FileSearch::matchesMask(name, mask), matches);
}

void TestFileSearch::orderAndDepth_data()
{
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QStringList>("expected");
    // Name order ignoring case: page.htm before ~a.htm; a folder's files before its subfolders;
    // each subfolder complete before the next; the loop link is not followed.
    QTest::newRow("with subfolders") << true << AllFiles;
    QTest::newRow("top folder only") << false << TopFiles;
}

void TestFileSearch::orderAndDepth()
{
    QFETCH(bool, subfolders);
    QFETCH(QStringList, expected);
    Fixture fx;
    FileSearch search;
    search.setRootDirectory(fx.root());
    search.setIncludeSubfolders(subfolders);
    const Outcome outcome = runSearch(search);
    QVERIFY(outcome.complete);
    QVERIFY(!outcome.aborted);
    QCOMPARE(outcome.found, fx.paths(expected));
}

void TestFileSearch::subfoldersOnThenOff()
{
    Fixture fx;
    FileSearch search;
    search.setRootDirectory(fx.root());
    search.setIncludeSubfolders(true);
    QCOMPARE(runSearch(search).found, fx.paths(AllFiles));
    search.setIncludeSubfolders(false);
    QCOMPARE(runSearch(search).found, fx.paths(TopFiles));
}

void TestFileSearch::abortDuringSearch_data()
{
    QTest::addColumn<int>("stopAfter");
    QTest::newRow("before the first entry") << 0;
    QTest::newRow("after two files") << 2;
    QTest::newRow("inside a subfolder") << 6;
}

void TestFileSearch::abortDuringSearch()
{
    QFETCH(int, stopAfter);
    Fixture fx;
    FileSearch search;
    search.setRootDirectory(fx.root());
    search.setIncludeSubfolders(true);
    const Outcome outcome =
        runSearch(search, [&](const QStringList &found) { return found.size() >= stopAfter; });
    QVERIFY(!outcome.complete);
    QVERIFY(outcome.aborted);
    QCOMPARE(outcome.found, fx.paths(AllFiles.mid(0, stopAfter)));
}

void TestFileSearch::folderWithoutAccessCountsAsEmpty()
{
    Fixture fx;
    QVERIFY(::chmod(QFile::encodeName(fx.path("Sub1")).constData(), 0) == 0);
    // The superuser is never denied access: search as an ordinary user then.
    const bool privileged = ::geteuid() == 0;
    if (privileged)
        QVERIFY(::seteuid(65534) == 0);
    FileSearch search;
    search.setRootDirectory(fx.root());
    search.setIncludeSubfolders(true);
    const Outcome outcome = runSearch(search);
    if (privileged)
        QVERIFY(::seteuid(0) == 0);
    ::chmod(QFile::encodeName(fx.path("Sub1")).constData(), 0755);
    QVERIFY(outcome.complete);
    // link.htm points into the closed folder, so it can't be seen as a file either.
    QCOMPARE(outcome.found, fx.paths({"a.htm", "B.htm", "page.htm", "~a.htm", "sub2/x.htm"}));
}

void TestFileSearch::missingRootFindsNothing()
{
    QTemporaryDir dir;
    FileSearch search;
    search.setRootDirectory(dir.filePath("does-not-exist"));
    search.setIncludeSubfolders(true);
    const Outcome outcome = runSearch(search);
    QVERIFY(!outcome.complete);
    QVERIFY(!outcome.aborted);
    QVERIFY(outcome.found.isEmpty());
}

void TestFileSearch::rootWithTrailingSlash()
{
    Fixture fx;
    FileSearch search;
    search.setRootDirectory(fx.root() + "/");
    QCOMPARE(runSearch(search).found, fx.paths(TopFiles));
}

void TestFileSearch::namesThatAreNotUtf8AreSkipped()
{
    // "a\xff.htm" is not UTF-8; "a\uFFFD.htm" is the name it would be mistaken for.
    QTemporaryDir dir;
    // QTemporaryDir cannot remove names that are not UTF-8.
    const auto cleanUp = qScopeGuard([&] { std::filesystem::remove_all(QFile::encodeName(dir.path()).toStdString()); });
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    for (const QByteArray &name : {QByteArray("a\xff.htm"), QByteArray("a\xef\xbf\xbd.htm"), QByteArray("b\xfe.txt"),
                                   QByteArray("sub\xff/c.htm"), QByteArray("ok/d.htm")}) {
        const QByteArray path = root + name;
        const qsizetype slash = name.indexOf('/');
        if (slash > 0)
            QCOMPARE(::mkdir((root + name.left(slash)).constData(), 0755), 0);
        FILE *f = std::fopen(path.constData(), "wb");
        QVERIFY(f);
        std::fclose(f);
    }
    FileSearch search;
    search.setRootDirectory(dir.path());
    search.setIncludeSubfolders(true);
    QStringList skipped;
    search.onSkipFile = [&](const QString &path, const QString &reason) { skipped << path + ": " + reason; };
    const Outcome outcome = runSearch(search);
    QVERIFY(outcome.complete);
    QCOMPARE(outcome.found, (QStringList{dir.filePath(QStringLiteral("a\uFFFD.htm")), dir.filePath("ok/d.htm")}));
    // The file whose name is not UTF-8 and the folder of that kind are reported, the .txt is no document.
    QCOMPARE(skipped, (QStringList{dir.filePath(QStringLiteral("a\uFFFD.htm: ")) + FileSearch::UndecodableReason,
                                   dir.filePath(QStringLiteral("sub\uFFFD: ")) + FileSearch::UndecodableReason}));
}

QTEST_GUILESS_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
