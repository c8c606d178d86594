// Path helpers and the recent-files list rules.
#include "main/CommandTable.h"
#include "common/Paths.h"
#include "settings/RecentFileList.h"

#include <QDir>
#include <QTest>

using namespace mf;

// Checks path helpers on literal paths, a recent-files list through one chain of edits, and the
// command tables against each other. The slots share no state, so they can run singly; inside the
// list check each step builds on the one before.
class TstPaths : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs extension() once per row added here; the column names and types must match its
    // QFETCH lines.
    void extension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ext");
        QTest::newRow("css any case") << "/w/Site.CsS" << ".CSS";
        QTest::newRow("js") << "/w/app.js" << ".JS";
        QTest::newRow("last dot") << "/w/a.min.js" << ".JS";
        QTest::newRow("none") << "/w/README" << "";
        // The dot search must stop at the last slash, or this row would give ".D/README".
        QTest::newRow("dot in folder only") << "/w.d/README" << "";
        QTest::newRow("json is not js") << "/w/a.json" << ".JSON";
    }
    void extension()
    {
        QFETCH(QString, path);
        QFETCH(QString, ext);
        QCOMPARE(upperExtensionOf(path), ext);
    }

    void folderAndPreview()
    {
        QCOMPARE(folderOf("/web/old.htm"), QStringLiteral("/web"));
        QCOMPARE(folderOf("/old.htm"), QStringLiteral("/"));
        QCOMPARE(fileNameOf("/web/old.htm"), QStringLiteral("old.htm"));
        QCOMPARE(previewPathFor("/web/old.htm"), QStringLiteral("/web/~temp.htm"));
        // With no document there is no folder to put in front, so the bare name comes back without
        // a slash.
        QCOMPARE(previewPathFor(QString()), QStringLiteral("~temp.htm"));
        QCOMPARE(absoluteCommandLinePath("a/../b.htm"), QDir::currentPath() + "/b.htm");
        QCOMPARE(absoluteCommandLinePath("/x/y.htm"), QStringLiteral("/x/y.htm"));
    }

    void recentList()
    {
        RecentFileList list;
        for (int i = 1; i <= 8; ++i)
            list.add(QStringLiteral("/f%1").arg(i));
        QCOMPARE(list.count(), 8);
        list.add("/f9"); // a ninth drops the oldest
        QCOMPARE(list.items().first(), QStringLiteral("/f9"));
        QVERIFY(!list.items().contains("/f1"));
        QCOMPARE(list.count(), 8);
        list.add("/f5"); // a path already listed is added again at the top
        QCOMPARE(list.items().count("/f5"), 2);
        QCOMPARE(list.items().first(), QStringLiteral("/f5"));
        // moveToTop takes a position, not a path, so /f7 is looked up first.
        list.moveToTop(int(list.items().indexOf("/f7")));
        QCOMPARE(list.items().first(), QStringLiteral("/f7"));
        list.remove("/F5"); // letter case counts: another file
        QCOMPARE(list.items().count("/f5"), 2);
        list.remove("/f5"); // every copy
        QVERIFY(!list.items().contains("/f5"));
    }

    // A command with a menu caption stands in exactly one menu, and a toolbar
    // button is a command with a toolbar caption.
    void everyCaptionedCommandIsLaidOutOnce()
    {
        // One counter per command, indexed by its id, so ids must lie between 0 and CommandCount -
        // 1.
        QList<int> inMenus(CommandCount, 0);
        for (const auto &menu : CommandTable::menuBar())
            for (const LayoutEntry &e : menu.entries)
                if (e.isCommand())
                    ++inMenus[int(e.id)];
        // A captioned command counted 0 or 2 times fails, and so does one without a caption
        // counted once.
        for (const CommandSpec &c : CommandTable::commands())
            QVERIFY2(inMenus.at(int(c.id)) == (c.menuCaption.isEmpty() ? 0 : 1), qPrintable(c.name));
        // This goes one way only: a command with a toolbar caption may be absent from the toolbar.
        for (const LayoutEntry &e : CommandTable::toolbar())
            if (e.isCommand())
                QVERIFY2(!CommandTable::spec(e.id).toolbarCaption.isEmpty(), qPrintable(CommandTable::spec(e.id).name));
    }
};

// No GUI application is created, so tests here must not make widgets.
QTEST_GUILESS_MAIN(TstPaths)
#include "tst_paths.moc"
