/*
 * Runs mf::FileSearch over real folders made in temporary directories and checks what it finds,
 * what it skips and why, and in which order. Apart from the mask test, which needs no files, each
 * test sets a root and options and goes through runSearch, which hooks up the callbacks, runs the
 * search and hands back an Outcome to compare with exact lists. Tests share no tree: each builds
 * its own, through Fixture or by hand, and it goes away when the test returns. Plain POSIX calls
 * make the entries and permissions a test needs, so the suite expects a Unix file system.
 */
#include "batch/FileSearch.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <cstdio>
#include <filesystem>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using mf::FileSearch;

namespace {

// root/
//   a.htm  B.htm  c.txt  page.htm  ~a.htm  link.htm -> Sub1/w.htm
//   Sub1/  w.htm  y.HTM  notes.txt  deep/z.htm  loop -> root
//   sub2/  x.htm
// link.htm stands for Sub1/w.htm, found at the link's place and only there.
class Fixture
{
public:
    // The files come first because writeFile also makes their parent folders: the loop link can
    // only be created once Sub1 exists.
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
    // Prefixes the root to each entry and keeps the order. An entry may also be a "name: reason"
    // line, which is how unreadableFolder builds its expected skips.
    QStringList paths(const QStringList &relatives) const
    {
        QStringList out;
        for (const QString &r : relatives)
            out << path(r);
        return out;
    }

private:
    // Owns the tree and deletes it on destruction, so a Fixture has to outlive the search that
    // reads it.
    QTemporaryDir m_dir;
};

// What one run reported, in the order of the callbacks. A search can end incomplete without being
// aborted, as with a missing root, so the two flags are checked separately.
struct Outcome
{
    QStringList found;
    QStringList skipped; // "path: reason"
    bool complete = false;
    bool aborted = false;
};

// The callbacks refer to this call's locals and stay set on the search after it returns. Run the
// same search again only through runSearch, which replaces them.
Outcome runSearch(FileSearch &search, std::function<bool(const QStringList &)> stop = {})
{
    Outcome outcome;
    search.onFindFile = [&](const QString &p) { outcome.found << p; };
    search.onSkipFile = [&](const QString &p, const QString &reason) { outcome.skipped << p + ": " + reason; };
    // Returning true asks the search to stop. Without a stop function this is false each time, so
    // the search runs to its end.
    search.onProgress = [&] { return stop && stop(outcome.found); };
    outcome.complete = search.search();
    outcome.aborted = search.aborted();
    return outcome;
}

// Sub1/w.htm belongs to the top folder's list because link.htm leads to it, and it sits where
// "link.htm" sorts, between B.htm and page.htm.
const QStringList TopFiles = {"a.htm", "B.htm", "Sub1/w.htm", "page.htm", "~a.htm"};
// Must stay below TopFiles, which it is built from at start-up. Sub1/w.htm is not repeated among
// Sub1's files, since it was already found through the link; that leaves eight entries.
const QStringList AllFiles = TopFiles + QStringList{"Sub1/y.HTM", "Sub1/deep/z.htm", "sub2/x.htm"};

// A folder outside the tree for links to lead to, with its real path (links are reported by it).
struct Outside
{
    QTemporaryDir dir;
    // Resolves links in the temporary path itself. Otherwise the expected text would differ from
    // the reported one where the temporary folder is reached through a link.
    QString real() const { return QFileInfo(dir.path()).canonicalFilePath(); }
};


} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table, and its
// namesake then runs once for each row.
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
    void unreadableFolder_data();
    void unreadableFolder();
    void missingRootFindsNothing();
    void linksInAndOutOfTheTree_data();
    void linksInAndOutOfTheTree();
    void entriesThatAreNoPages_data();
    void entriesThatAreNoPages();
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
    // The HTML mask lets text follow ".htm", which is also how "index.html" matches.
    QTest::newRow("old.htm.bak") << "old.htm.bak" << html << true;
    QTest::newRow("notes.txt") << "notes.txt" << html << false;
    QTest::newRow(".htm") << ".htm" << html << true;
    QTest::newRow("x.HtMl") << "x.HtMl" << html << true;
    QTest::newRow("page.ht") << "page.ht" << html << false;
    QTest::newRow("htm without dot") << "pagehtm" << html << false;
    QTest::newRow("? is one character") << "a1.htm" << "a?.htm" << true;
    QTest::newRow("? is not none") << "a.htm" << "a?.htm" << false;
    // The mask has to cover the name from its first character: finding "a.htm" inside "xa.htm" is
    // not enough.
    QTest::newRow("whole name") << "xa.htm" << "a*.htm" << false;
    // A star that settled for the first ".htm" would leave a second ".htm" unmatched; it has to go
    // on and take "a.htm" for the match to succeed.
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
    // Comparing whole lists also catches a wrong order and a file reported twice.
    QCOMPARE(outcome.found, fx.paths(expected));
}

// Uses one FileSearch twice. The second run must report the top files again although the first
// already did, so what counts as already found may not carry over between searches.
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
    // Five files come from the top folder and the sixth is Sub1/y.HTM, so the stop falls inside
    // Sub1, with deep/z.htm and sub2/x.htm still to come.
    QTest::newRow("inside a subfolder") << 6;
}

void TestFileSearch::abortDuringSearch()
{
    QFETCH(int, stopAfter);
    Fixture fx;
    FileSearch search;
    search.setRootDirectory(fx.root());
    search.setIncludeSubfolders(true);
    // The exact count holds only if the search asks onProgress between one file and the next. With
    // stopAfter 0 the first question already gets true, as 0 >= 0, and nothing may be found.
    const Outcome outcome =
        runSearch(search, [&](const QStringList &found) { return found.size() >= stopAfter; });
    QVERIFY(!outcome.complete);
    QVERIFY(outcome.aborted);
    QCOMPARE(outcome.found, fx.paths(AllFiles.mid(0, stopAfter)));
}

void TestFileSearch::unreadableFolder_data()
{
    // Relative to the fixture's root; empty stands for the root itself.
    QTest::addColumn<QString>("closed");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<bool>("complete");
    // link.htm points into the closed folder, so it can't be followed either.
    QTest::newRow("a subfolder") << "Sub1" << QStringList{"a.htm", "B.htm", "page.htm", "~a.htm", "sub2/x.htm"}
                                 << QStringList{"link.htm: it is a symbolic link that cannot be followed: Permission denied",
                                                "Sub1: it is a folder that cannot be read: Permission denied"}
                                 << true;
    // A closed root is no skipped entry: the search ends incomplete and gives the reason through
    // rootError(). A closed subfolder is only skipped, and the search still counts as complete.
    QTest::newRow("the root") << "" << QStringList{} << QStringList{} << false;
}

void TestFileSearch::unreadableFolder()
{
    QFETCH(QString, closed);
    QFETCH(QStringList, found);
    QFETCH(QStringList, skipped);
    QFETCH(bool, complete);
    Fixture fx;
    const QByteArray folder = QFile::encodeName(closed.isEmpty() ? fx.root() : fx.path(closed));
    QVERIFY(::chmod(folder.constData(), 0) == 0);
    // The superuser is never denied access: search as an ordinary user then.
    const bool privileged = ::geteuid() == 0;
    // Only the effective user changes, which lets the process switch back to root afterwards.
    if (privileged)
        QVERIFY(::seteuid(65534) == 0);
    FileSearch search;
    search.setRootDirectory(fx.root());
    search.setIncludeSubfolders(true);
    const Outcome outcome = runSearch(search);
    // User and permissions are restored before the results are checked, because a failing check
    // returns at once and would leave the later tests unprivileged and the folder closed to
    // clean-up.
    if (privileged)
        QVERIFY(::seteuid(0) == 0);
    ::chmod(folder.constData(), 0755);
    QCOMPARE(outcome.complete, complete);
    QVERIFY(!outcome.aborted);
    QCOMPARE(search.rootError(), complete ? QString() : QStringLiteral("Permission denied"));
    QCOMPARE(outcome.found, fx.paths(found));
    QCOMPARE(outcome.skipped, fx.paths(skipped));
}

// A missing root must be told apart from an empty folder: nothing is found in either, but here the
// search is incomplete and rootError() says why.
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
    QCOMPARE(search.rootError(), QStringLiteral("No such file or directory"));
}

void TestFileSearch::linksInAndOutOfTheTree_data()
{
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<bool>("follow");
    QTest::addColumn<bool>("rootThroughLink");
    QTest::newRow("subfolders") << true << false << false;
    QTest::newRow("subfolders, root given through a link") << true << false << true;
    QTest::newRow("subfolders, following links") << true << true << false;
    QTest::newRow("top folder only") << false << false << false;
    QTest::newRow("top folder only, following links") << false << true << false;
}

// Tries links to files and folders, inside and outside the tree, against each option. With
// subfolders and no following, two files are found and three links skipped; with following, four
// files are found and nothing is skipped.
void TestFileSearch::linksInAndOutOfTheTree()
{
    QFETCH(bool, subfolders);
    QFETCH(bool, follow);
    QFETCH(bool, rootThroughLink);
    // root/
    //   a.htm  hard.htm (a.htm's other name)  in.htm -> sub/b.htm  out.htm -> OUT/secret.htm
    //   outdir -> OUT/dir  sub/  b.htm  back -> OUT/dir  subdir -> sub
    // OUT/
    //   secret.htm  dir/c.htm
    QTemporaryDir tree, names;
    Outside out;
    mft::writeFile(tree.filePath("a.htm"), "a");
    mft::writeFile(tree.filePath("sub/b.htm"), "b");
    mft::writeFile(out.dir.filePath("secret.htm"), "secret");
    mft::writeFile(out.dir.filePath("dir/c.htm"), "c");
    // Two names for one file: only a.htm, first in name order, is expected, and hard.htm is not
    // reported as skipped either.
    QCOMPARE(::link(QFile::encodeName(tree.filePath("a.htm")).constData(),
                    QFile::encodeName(tree.filePath("hard.htm")).constData()),
             0);
    // A relative target counts from the link's own folder, so this leads to the tree's sub/b.htm.
    QVERIFY(QFile::link("sub/b.htm", tree.filePath("in.htm")));
    QVERIFY(QFile::link(out.dir.filePath("secret.htm"), tree.filePath("out.htm")));
    QVERIFY(QFile::link(out.dir.filePath("dir"), tree.filePath("outdir")));
    QVERIFY(QFile::link(out.dir.filePath("dir"), tree.filePath("sub/back")));
    // A link to a folder inside the tree leaves no trace: subdir appears neither among the found
    // files nor among the skipped ones.
    QVERIFY(QFile::link(tree.filePath("sub"), tree.filePath("subdir")));
    // Paths in the tree are shown as the root was given.
    QString root = tree.path();
    // Found paths must then start with the link's path, while targets outside the tree still show
    // their real path.
    if (rootThroughLink) {
        root = names.filePath("site");
        QVERIFY(QFile::link(tree.path(), root));
    }

    FileSearch search;
    search.setRootDirectory(root);
    search.setIncludeSubfolders(subfolders);
    search.setFollowLinks(follow);
    const Outcome outcome = runSearch(search);
    QVERIFY(outcome.complete);

    // Each file once; in.htm as its target, where in.htm was found.
    QStringList found{root + "/a.htm", root + "/sub/b.htm"};
    QStringList skipped;
    const QString outside = QStringLiteral(", outside the folder being processed");
    if (follow)
        found << out.real() + "/secret.htm";
    else
        skipped << QStringLiteral("%1/out.htm: it is a symbolic link to \"%2/secret.htm\"").arg(root, out.real()) + outside;
    // Links to folders matter only when subfolders are searched; otherwise outdir is passed over
    // without a word.
    if (subfolders) {
        // Both outdir and sub/back lead to c.htm, which is expected once, from outdir, the first
        // in name order.
        if (follow)
            found << out.real() + "/dir/c.htm";
        else
            skipped << QStringLiteral("%1/outdir: it is a symbolic link to the folder \"%2/dir\"").arg(root, out.real()) + outside
                    << QStringLiteral("%1/sub/back: it is a symbolic link to the folder \"%2/dir\"").arg(root, out.real()) + outside;
    }
    QCOMPARE(outcome.found, found);
    QCOMPARE(outcome.skipped, skipped);
}

void TestFileSearch::entriesThatAreNoPages_data()
{
    QTest::addColumn<bool>("subfolders");
    QTest::newRow("subfolders") << true;
    QTest::newRow("top folder only") << false;
}

void TestFileSearch::entriesThatAreNoPages()
{
    QFETCH(bool, subfolders);
    QTemporaryDir dir;
    const auto path = [&](const char *name) { return QFile::encodeName(dir.filePath(QLatin1String(name))); };
    mft::writeFile(dir.filePath("page.htm"), "p");
    // Opening a FIFO for reading can block until a writer appears, so the search has to judge it
    // by its type instead of opening it.
    QCOMPARE(::mkfifo(path("fifo.htm").constData(), 0644), 0);
    QCOMPARE(::mkfifo(path("pipe").constData(), 0644), 0); // no page by its name
    QVERIFY(QFile::link("fifo.htm", dir.filePath("fifo-link.htm")));
    QVERIFY(QFile::link("nowhere.htm", dir.filePath("gone.htm")));
    QVERIFY(QFile::link("loop.htm", dir.filePath("loop.htm")));
    QVERIFY(QFile::link("moved-away", dir.filePath("old-folder"))); // it may have led to a folder of pages
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(sock >= 0);
    // Closes the socket on an early return from a failed check too. The file sock.htm stays until
    // the temporary folder is removed.
    const auto closeSocket = qScopeGuard([sock] { ::close(sock); });
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray sockPath = path("sock.htm");
    // Strictly less, so that one zero byte of the cleared address remains to end the path. A very
    // long temporary path fails here instead of overrunning the field.
    QVERIFY(size_t(sockPath.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, sockPath.constData(), size_t(sockPath.size()));
    // It is bind that creates sock.htm on disk, so it has to come before the search.
    QCOMPARE(::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);

    FileSearch search;
    search.setRootDirectory(dir.path());
    search.setIncludeSubfolders(subfolders);
    const Outcome outcome = runSearch(search);
    QVERIFY(outcome.complete);
    QCOMPARE(outcome.found, QStringList{dir.filePath("page.htm")});
    QStringList skipped{"fifo-link.htm: it is a symbolic link to a FIFO, not to a regular file",
                        "fifo.htm: it is a FIFO, not a regular file",
                        "gone.htm: it is a symbolic link to \"nowhere.htm\", which does not exist",
                        "loop.htm: it is a symbolic link that loops: Too many levels of symbolic links"};
    // Its name is no page's, so this broken link is worth reporting only when folders are
    // searched. It is added here, before sock.htm, to keep the name order.
    if (subfolders)
        skipped << "old-folder: it is a symbolic link to \"moved-away\", which does not exist";
    skipped << "sock.htm: it is a socket, not a regular file";
    // The pattern "^" matches the empty start of each string, so the replacement puts the folder
    // in front. It works in place, hence the copy.
    QCOMPARE(outcome.skipped, QStringList(QStringList(skipped).replaceInStrings(QRegularExpression("^"), dir.path() + "/")));
}

// The expected paths have a single slash after the root, so the one given must not be doubled.
// Subfolders are left unset, which shows that they are off by default.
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
    // Paths are put together as bytes from here on, since a QString could not carry \xff or \xfe
    // through to the file system unchanged.
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    for (const QByteArray &name : {QByteArray("a\xff.htm"), QByteArray("a\xef\xbf\xbd.htm"), QByteArray("b\xfe.txt"),
                                   QByteArray("sub\xff/c.htm"), QByteArray("ok/d.htm")}) {
        const QByteArray path = root + name;
        const qsizetype slash = name.indexOf('/');
        // For "sub\xff/c.htm" the slash is at index 4, so the folder "sub\xff" is made first;
        // names without a slash give -1 and need none.
        if (slash > 0)
            QCOMPARE(::mkdir((root + name.left(slash)).constData(), 0755), 0);
        FILE *f = std::fopen(path.constData(), "wb");
        QVERIFY(f);
        std::fclose(f);
    }
    FileSearch search;
    search.setRootDirectory(dir.path());
    search.setIncludeSubfolders(true);
    const Outcome outcome = runSearch(search);
    const QStringList &skipped = outcome.skipped;
    QVERIFY(outcome.complete);
    QCOMPARE(outcome.found, (QStringList{dir.filePath(QStringLiteral("a\uFFFD.htm")), dir.filePath("ok/d.htm")}));
    // The file whose name is not UTF-8 and the folder of that kind are reported, the .txt is no document.
    QCOMPARE(skipped, (QStringList{dir.filePath(QStringLiteral("a\uFFFD.htm: ")) + FileSearch::undecodableReason(),
                                   dir.filePath(QStringLiteral("sub\uFFFD: ")) + FileSearch::undecodableReason()}));
}

// Supplies a main() without a GUI application. The .moc include below it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
