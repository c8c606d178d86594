// Settings that travel with a site: the nearest .tidyrc above a page is the
// configuration in force, for Run tidy, Check and the batch.
#include "batch/BatchRun.h"
#include "common/Error.h"
#include "tidy/MessageMuting.h"
#include "tidy/TidyConfigLocator.h"
#include "tidy/TidyRun.h"
#include "RecordingTidyView.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace mf;

namespace {

// Runs fn and turns a thrown Error into its message. An empty string means that fn returned
// normally, so comparing with an expected text also fails when nothing was thrown. Exceptions of
// other types pass through to the test framework.
QString errorOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

// The list inside the body shows by its indent which configuration tidy followed. The same bytes
// are compared with the file on disk where a page must stay untouched.
const QByteArray PageWithList = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n<ul><li>one</li></ul>\n</body></html>\n";

} // namespace

// The tests that run tidy or hide a message find their configuration through HOME, which
// initTestCase points into m_root. Each of them works in its own folder below that home, so a
// .tidyrc written by one is never above a page of another. No test may put a .tidyrc directly into
// that shared home, or the tests that expect default.tidy would pick it up.
class TstTidyConfigLocator : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    QString at(const QString &relative) const { return m_root.filePath(relative); }

private slots:
    // Qt Test calls this once before the first test function, so the environment is set before any
    // run looks up the home folder.
    void initTestCase()
    {
        // The runs stop their search at this home; the pages live inside it.
        qputenv("HOME", QFile::encodeName(at("home")));
        // QTemporaryDir does not create missing parent folders, so templates such as
        // home/hide-XXXXXX need this folder to exist.
        QVERIFY(QDir().mkpath(at("home")));
    }

    // The form of a configs entry says what discovery() creates: a trailing "/" makes a folder,
    // "|fifo" a FIFO, "name->target" a symbolic link, and anything else a plain file. In an
    // expected error, %1 stands for the temporary root, which is not known until the row runs.
    void discovery_data()
    {
        QTest::addColumn<QStringList>("configs"); // the .tidyrc files there are, relative to the root
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("expected"); // relative path; "" for default.tidy, "!" + text for an error

        QTest::newRow("none: default.tidy") << QStringList{} << "home/site/sub/page.htm" << "";
        QTest::newRow("in the page's folder") << QStringList{"home/site/sub/.tidyrc"} << "home/site/sub/page.htm"
                                              << "home/site/sub/.tidyrc";
        QTest::newRow("in a folder above") << QStringList{"home/site/.tidyrc"} << "home/site/sub/deeper/page.htm"
                                           << "home/site/.tidyrc";
        QTest::newRow("the nearest wins") << QStringList{"home/site/.tidyrc", "home/site/sub/.tidyrc"}
                                          << "home/site/sub/page.htm" << "home/site/sub/.tidyrc";
        QTest::newRow("home's own counts") << QStringList{"home/.tidyrc"} << "home/site/page.htm" << "home/.tidyrc";
        // This .tidyrc lies in the root, one level above home. A search that went on past home
        // would find it and report a site configuration.
        QTest::newRow("the search stops at home") << QStringList{".tidyrc"} << "home/site/page.htm" << "";
        // The folder elsewhere is a sibling of home, so the way up from elsewhere/a/b never meets
        // home. The file is two levels above the page.
        QTest::newRow("outside home it goes on up") << QStringList{"elsewhere/.tidyrc"} << "elsewhere/a/b/page.htm"
                                                    << "elsewhere/.tidyrc";
        // The readable .tidyrc one level up is there to show that the search does not fall back to
        // it when the nearest one is unusable.
        QTest::newRow("a folder of that name is reported")
            << QStringList{"home/site/.tidyrc", "home/site/sub/.tidyrc/"} << "home/site/sub/page.htm"
            << "!Cannot read the tidy configuration \"%1/home/site/sub/.tidyrc\": it is not a file";
        // An existence check that follows links says no for a dangling link, which would let the
        // search slip past it to home/site/.tidyrc.
        QTest::newRow("a dangling link is reported, not passed over")
            << QStringList{"home/site/.tidyrc", "home/site/sub/.tidyrc->gone"} << "home/site/sub/page.htm"
            << "!Cannot read the tidy configuration \"%1/home/site/sub/.tidyrc\": No such file or directory";
        // Opening a FIFO for reading blocks until a writer appears, so a locator that tried to
        // read it would hang this test instead of failing it.
        QTest::newRow("a FIFO of that name is reported, never read")
            << QStringList{"home/site/sub/.tidyrc|fifo"} << "home/site/sub/page.htm"
            << "!Cannot read the tidy configuration \"%1/home/site/sub/.tidyrc\": it is not a file";
        // An empty page path has no folder to start from, so even the .tidyrc in home must not be
        // used.
        QTest::newRow("a never-saved page: default.tidy") << QStringList{"home/.tidyrc"} << "" << "";
    }

    void discovery()
    {
        QFETCH(QStringList, configs);
        QFETCH(QString, page);
        QFETCH(QString, expected);
        // Each row gets a fresh root, because files left by an earlier row would change what the
        // search finds.
        QTemporaryDir root;
        const QString home = root.filePath("home");
        QVERIFY(QDir().mkpath(home));
        for (const QString &config : std::as_const(configs)) {
            if (config.endsWith('/')) {
                QVERIFY(QDir().mkpath(root.filePath(config)));
            } else if (config.endsWith("|fifo")) {
                // The suffix "|fifo" is five characters long, so "home/site/sub/.tidyrc|fifo"
                // becomes "home/site/sub/.tidyrc".
                const QString fifo = root.filePath(config.chopped(5));
                QVERIFY(QDir().mkpath(QFileInfo(fifo).path()));
                QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            } else if (const qsizetype arrow = config.indexOf("->"); arrow > 0) {
                // For "home/site/sub/.tidyrc->gone" the arrow is at 21, so left(21) is the link
                // and mid(23) is its target "gone". The target is relative, is looked up beside
                // the link, and is never created.
                QVERIFY(QDir().mkpath(QFileInfo(root.filePath(config.left(arrow))).path()));
                QVERIFY(QFile::link(config.mid(arrow + 2), root.filePath(config.left(arrow))));
            } else {
                // There is no mkpath in this branch; writeFile is relied on to make the folders
                // that are missing.
                mft::writeFile(root.filePath(config), "indent: no\n");
            }
        }
        if (!page.isEmpty())
            mft::writeFile(root.filePath(page), "<p>x</p>\n");
        mft::TempAppDir app;
        // Home is handed in here, so this test does not depend on the HOME that initTestCase sets.
        const TidyConfigLocator locator(app.folders(), home);
        // An unsaved page needs a truly empty path. Passing "" to filePath would give the root
        // folder, and the search would have a place to start from.
        const QString pagePath = page.isEmpty() ? QString() : root.filePath(page);
        if (expected.startsWith('!')) {
            QCOMPARE(errorOf([&] { locator.configFor(pagePath); }), expected.mid(1).arg(root.path()));
        } else if (expected.isEmpty()) {
            // With no settings of the user's in the fresh TempAppDir, the default is the shipped
            // file in the program folder.
            QCOMPARE(locator.configFor(pagePath), (TidyConfigChoice{app.filePath("default.tidy"), TidyConfigSource::Default}));
        } else {
            QCOMPARE(locator.configFor(pagePath), (TidyConfigChoice{root.filePath(expected), TidyConfigSource::Site}));
        }
    }

    // A configuration given on the command line wins over a site's.
    void givenConfigurationWins()
    {
        // The root doubles as home, and the site has a .tidyrc that would be chosen if no
        // configuration had been given, so the test tells the two sources apart.
        QTemporaryDir root;
        mft::writeFile(root.filePath("site/.tidyrc"), "indent: no\n");
        mft::writeFile(root.filePath("given.tidy"), "indent: yes\n");
        mft::TempAppDir app;
        TidyConfigLocator locator(app.folders(), root.path());
        // This must come before configFor, which is asked about a page with a .tidyrc right beside
        // it.
        locator.setGiven(root.filePath("given.tidy"));
        QCOMPARE(locator.configFor(root.filePath("site/page.htm")),
                 (TidyConfigChoice{root.filePath("given.tidy"), TidyConfigSource::Given}));
    }

    void hideKind_data()
    {
        QTest::addColumn<QByteArray>("before"); // the site's .tidyrc; "" for none (default.tidy in force)
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("after"); // the file in force afterwards; "!" + text for an error
        // The last line has no line break. One must be added first, or the new setting would be
        // glued to "indent: no".
        QTest::newRow("a new mute setting at the end") << QByteArray("# mine\nindent: no") << "MISSING_ATTRIBUTE"
                                                       << QByteArray("# mine\nindent: no\nmute: MISSING_ATTRIBUTE\n");
        // The id joins the existing mute line ahead of its CR LF. A second mute line, or a plain
        // LF on the changed line, would fail the comparison.
        QTest::newRow("one more item of the list, CR LF kept")
            << QByteArray("mute: A_B\r\n// end\r\n") << "MISSING_ATTRIBUTE"
            << QByteArray("mute: A_B, MISSING_ATTRIBUTE\r\n// end\r\n");
        QTest::newRow("an id hidden already changes nothing")
            << QByteArray("mute: MISSING_ATTRIBUTE\n") << "MISSING_ATTRIBUTE" << QByteArray("mute: MISSING_ATTRIBUTE\n");
        // The marker <shipped> is replaced in hideKind() by the shipped file's content, so this
        // row needs no change when the shipped settings do.
        QTest::newRow("default.tidy: the user's, from the shipped one") << QByteArray() << "TRIM_EMPTY_ELEMENT"
                                                                       << QByteArray("<shipped>mute: TRIM_EMPTY_ELEMENT\n");
        QTest::newRow("no id") << QByteArray("indent: no\n") << ""
                               << QByteArray("!This message has no id that tidy could hide.");
    }

    // "Hide this kind of message" adds the id to "mute" of the configuration in force.
    void hideKind()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, id);
        QFETCH(QByteArray, after);
        // The folder lies below the HOME of initTestCase, so the search ends there and the row
        // without a .tidyrc comes down to default.tidy.
        QTemporaryDir site(at("home/hide-XXXXXX"));
        // The page itself is never written: its path alone decides which configuration is in
        // force.
        const QString page = site.filePath("page.htm");
        const QString tidyrc = site.filePath(".tidyrc");
        if (!before.isEmpty())
            mft::writeFile(tidyrc, before);
        mft::TempAppDir app;
        // Read before hide() runs, so that the last comparison can show the shipped file was not
        // edited in place.
        const QByteArray shipped = mft::readFile(app.filePath("default.tidy"));
        // Without a .tidyrc the change belongs in the user's copy in the settings folder, which
        // does not exist until hide() makes it.
        const QString inForce = before.isEmpty() ? app.settingsPath("default.tidy") : tidyrc;
        if (after.startsWith('!')) {
            QCOMPARE(errorOf([&] { MessageMuting::hide(app.folders(), page, id); }), QString::fromUtf8(after.mid(1)));
            // A refused id must leave the .tidyrc as it was, byte for byte.
            QCOMPARE(mft::readFile(tidyrc), before);
            return;
        }
        QCOMPARE(MessageMuting::hide(app.folders(), page, id), inForce);
        // The added mute line needs a line of its own, so a shipped file without a final line
        // break gets one. The copy is there because replace() changes the array it is called on.
        const QByteArray expected = QByteArray(after).replace("<shipped>", shipped.endsWith('\n') ? shipped : shipped + '\n');
        QCOMPARE(mft::readFile(inForce), expected);
        QCOMPARE(mft::readFile(app.filePath("default.tidy")), shipped);
    }

    // A .tidyrc that can't be read takes nothing, and nothing else does instead.
    void hideKindIntoAnUnreadableConfiguration()
    {
        QTemporaryDir site(at("home/hide-XXXXXX"));
        // A folder with the name .tidyrc is an easy way to get a configuration that can't be read,
        // whatever rights the test runs with.
        QVERIFY(QDir().mkdir(site.filePath(".tidyrc")));
        mft::TempAppDir app;
        QCOMPARE(errorOf([&] { MessageMuting::hide(app.folders(), site.filePath("page.htm"), "MISSING_ATTRIBUTE"); }),
                 "Cannot read the tidy configuration \"" + site.filePath(".tidyrc") + "\": it is not a file");
        // Had hide() fallen back to the default configuration, it would have created the user's
        // copy here.
        QVERIFY(!QFile::exists(app.settingsPath("default.tidy")));
    }

    // --- with the real tidy ---

    void runUsesTheSiteConfiguration_data()
    {
        QTest::addColumn<bool>("checkOnly");
        QTest::newRow("Run tidy") << false;
        QTest::newRow("Check") << true;
    }

    // The list's first line names the configuration; tidy follows it. A site's
    // options that decide where or whether tidy writes are left out, as they
    // are from default.tidy: the page on disk stays as it is.
    void runUsesTheSiteConfiguration()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        QFETCH(bool, checkOnly);
        const QString site = at("home/site-run");
        const QString escaped = at("escaped.htm");
        // Each of the last three options would leave a trace if tidy obeyed it: a rewritten page,
        // escaped.htm or escaped.htm.txt. The first one, "indent: no", must still take effect.
        mft::writeFile(site + "/.tidyrc", "indent: no\nwrite-back: yes\noutput-file: " + QFile::encodeName(escaped)
                                              + "\nerror-file: " + QFile::encodeName(escaped) + ".txt\n");
        const QString page = site + "/sub/page.htm";
        mft::writeFile(page, PageWithList);
        mft::TempAppDir app;
        mft::RecordingTidyView view;
        TidySource source = TidySource::file(page);
        source.checkOnly = checkOnly;
        TidyRun(app.folders(), view).TidyDocument(source);
        // value(0) gives a default message for an empty list, so a run that reported nothing fails
        // the comparison instead of reading past the end.
        QCOMPARE(view.messages.value(0), (TidyMessage{"Using " + site + "/.tidyrc", mkInfo}));
        QCOMPARE(mft::readFile(page), PageWithList);
        QVERIFY(!QFile::exists(escaped));
        QVERIFY(!QFile::exists(escaped + ".txt"));
        // A check reports but must not hand a new text to the view.
        QCOMPARE(view.replaced, !checkOnly);
        if (!checkOnly)
            QVERIFY2(view.replacedWith.contains("\n<ul>\n<li>one</li>\n</ul>\n"), qPrintable(view.replacedWith)); // not indented
    }

    // Without a .tidyrc the list has no such line.
    void defaultConfigurationIsNotNoted()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        // No .tidyrc is written in home/plain or in home, so the shipped configuration applies.
        const QString page = at("home/plain/page.htm");
        mft::writeFile(page, PageWithList);
        mft::TempAppDir app;
        mft::RecordingTidyView view;
        TidyRun(app.folders(), view).TidyDocument(page);
        for (const TidyMessage &m : std::as_const(view.messages))
            QVERIFY2(m.Kind != mkInfo, qPrintable(m.Text));
        // The shipped indent is 2 spaces a level: the list is two levels deep, hence 4 spaces, and
        // its item three levels deep, hence 6.
        QVERIFY2(view.replacedWith.contains("\n    <ul>\n      <li>one\n"), qPrintable(view.replacedWith)); // the shipped indent
    }

    // An unreadable .tidyrc fails the run with its name; nothing is tidied.
    void unreadableSiteConfigurationFailsTheRun()
    {
        const QString site = at("home/site-broken");
        QVERIFY(QDir().mkpath(site + "/.tidyrc"));
        const QString page = site + "/page.htm";
        mft::writeFile(page, PageWithList);
        mft::TempAppDir app;
        mft::RecordingTidyView view;
        TidyRun(app.folders(), view).TidyDocument(page);
        // The whole list is compared, so the error must be the one message: no "Using" line before
        // it and no report from tidy after it.
        QCOMPARE(view.messages,
                 (TidyMessageList{{"Cannot read the tidy configuration \"" + site + "/.tidyrc\": it is not a file", mkError}}));
        QVERIFY(!view.replaced);
    }

    void batchPerSite_data()
    {
        QTest::addColumn<bool>("given");
        QTest::newRow("each site its own") << false;
        QTest::newRow("--config wins") << true;
    }

    // Two sub-sites with different settings and a page under neither, in one
    // run with several workers: each page is tidied with the configuration in
    // force for it. A sub-site whose .tidyrc can't be read has its page
    // skipped with the reason; the others go on.
    void batchPerSite()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        QFETCH(bool, given);
        QTemporaryDir sites(at("home/batch-XXXXXX"));
        const QString root = sites.path();
        // The page in flat/deep has no .tidyrc beside it, so it also shows that the batch searches
        // upwards.
        mft::writeFile(root + "/flat/.tidyrc", "indent: no\n");
        mft::writeFile(root + "/wide/.tidyrc", "indent: yes\nindent-spaces: 5\n");
        QVERIFY(QDir().mkpath(root + "/broken/.tidyrc"));
        // The order matters: expected below has one entry for each page at the same index.
        const QStringList pages{root + "/flat/a.htm", root + "/flat/deep/b.htm", root + "/wide/c.htm",
                                root + "/other/d.htm", root + "/broken/e.htm"};
        for (const QString &page : pages)
            mft::writeFile(page, PageWithList);
        mft::TempAppDir app;
        BatchRun run(app.folders());
        if (given) {
            mft::writeFile(root + "/given.tidy", "indent: yes\nindent-spaces: 3\n");
            run.setConfig(root + "/given.tidy");
        }
        // Three workers share five pages, so pages with different configurations can be in work at
        // the same time. A configuration kept in common between workers could show up in the wrong
        // page.
        const BatchReport report = run.ProcessFileList(pages, BatchOutputOption::Overwrite, {}, 3);
        // The list's indent tells the configuration: none, 5, the shipped 2, or 3 spaces a level.
        const QByteArray flat = "\n<ul>\n<li>one</li>\n</ul>\n";
        // At 5 spaces a level the list, two levels deep, gets 10 and its item 15. The 3 spaces of
        // the given configuration make that 6 and 9.
        const QByteArray wide = "\n          <ul>\n               <li>one\n";
        const QByteArray shipped = "\n    <ul>\n      <li>one\n";
        const QByteArray three = "\n      <ul>\n         <li>one\n";
        // An empty entry marks the page that must be skipped. With a given configuration no entry
        // is empty: the unreadable .tidyrc is then not consulted, and that page is tidied like the
        // others.
        const QList<QByteArray> expected = given ? QList<QByteArray>{three, three, three, three, three}
                                                 : QList<QByteArray>{flat, flat, wide, shipped, {}};
        for (int i = 0; i < pages.size(); ++i) {
            if (expected[i].isEmpty()) {
                // The report is read by the index of the page, so its entries must follow the
                // order of the list passed in, not the order in which workers finish.
                QCOMPARE(report.files[i].outcome, BatchOutcome::Skipped);
                QCOMPARE(report.files[i].detail,
                         "its tidy configuration can't be used: Cannot read the tidy configuration \"" + root
                             + "/broken/.tidyrc\": it is not a file");
                QCOMPARE(mft::readFile(pages[i]), PageWithList);
                continue;
            }
            QVERIFY2(report.files[i].tidied(), qPrintable(pages[i] + ": " + report.files[i].describe()));
            QVERIFY2(mft::readFile(pages[i]).contains(expected[i]), qPrintable(pages[i] + "\n" + mft::readFile(pages[i])));
        }
    }
};

// Makes a main() with a QCoreApplication, so the test needs no display. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstTidyConfigLocator)
#include "tst_tidyconfiglocator.moc"
