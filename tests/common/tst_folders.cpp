// Where the program's files live: the four folders and the choices between them.
#include "common/Error.h"
#include "common/Folders.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using mf::Folders;

// Checks which file mf::Folders picks when a user's copy and a shipped one compete, when its
// folders come into being, and what it derives from the environment. Apart from forApplication(),
// the tests build their object through folders(), on paths under one temporary root that lasts for
// the whole run. init() removes the subfolders again before each test function and data row, so
// each starts with no settings or working folder.
class TestFolders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    // The last two paths lie two levels below the root, and init() leaves even "config" and
    // "cache" unmade, so making either folder has to create its parent as well.
    Folders folders() const
    {
        return Folders(m_root.filePath("bin"), m_root.filePath("share"), m_root.filePath("config/marrowfane"),
                       m_root.filePath("cache/marrowfane"));
    }

    // Catches mf::Error only; another exception escapes and fails the test. The "<no error>" text
    // makes a missing error show up as a readable mismatch in QCOMPARE.
    static QString errorOf(const std::function<void()> &fn)
    {
        try {
            fn();
        } catch (const mf::Error &e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    }

private slots:
    void init()
    {
        for (const char *sub : {"bin", "share", "config", "cache"})
            QDir(m_root.filePath(sub)).removeRecursively();
        QVERIFY(QDir().mkpath(m_root.filePath("bin")));
        QVERIFY(QDir().mkpath(m_root.filePath("share")));
    }

    void tidyConfigurationUserWins()
    {
        const Folders f = folders();
        const QString user = m_root.filePath("config/marrowfane/default.tidy");
        const QString shipped = m_root.filePath("share/default.tidy");
        // The two-argument arg() fills both places in one pass, so a "%" sequence inside a path is
        // not replaced again. The user's path is named first.
        QCOMPARE(errorOf([&] { f.tidyConfig(); }),
                 QStringLiteral("The tidy configuration is missing: neither \"%1\" nor \"%2\" exists.").arg(user, shipped));
        mft::writeFile(shipped, "shipped");
        QCOMPARE(f.tidyConfig(), shipped);
        // The shipped file is still there, so the next check shows a preference and not just the
        // only candidate.
        mft::writeFile(user, "the user's");
        QCOMPARE(f.tidyConfig(), user);
    }

    void languageFilesFallBackToData()
    {
        const Folders f = folders();
        const QString user = m_root.filePath("config/marrowfane/HTML.ini");
        const QString shipped = m_root.filePath("share/HTML.ini");
        // Neither: the settings folder's, where it will be written.
        QCOMPARE(f.languageFileToRead("HTML"), user);
        mft::writeFile(shipped, "[x]\n");
        QCOMPARE(f.languageFileToRead("HTML"), shipped);
        mft::writeFile(user, "[y]\n");
        QCOMPARE(f.languageFileToRead("HTML"), user);
        QCOMPARE(f.settingsFile("storage.ini"), m_root.filePath("config/marrowfane/storage.ini"));
    }

    void foldersAreMadeWhenFirstUsed()
    {
        const Folders f = folders();
        // Asking for a path must not create it; only the ensure calls below do.
        QVERIFY(!QFileInfo::exists(f.workingFolder()));
        QVERIFY(!QFileInfo::exists(f.settingsFolder()));
        QCOMPARE(f.ensureWorkingFolder(), m_root.filePath("cache/marrowfane"));
        QCOMPARE(f.ensureSettingsFolder(), m_root.filePath("config/marrowfane"));
        QVERIFY(QFileInfo(f.workingFolder()).isDir());
        QVERIFY(QFileInfo(f.settingsFolder()).isDir());
        // The working files carry document names: only the user may look in.
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(f.workingFolder()).constData(), &st), 0);
        // The mask drops the file type bits. The literal is unsigned because QCOMPARE wants both
        // sides of the same type.
        QCOMPARE(st.st_mode & 0777, 0700u);
        // Made once, used as it is afterwards.
        QCOMPARE(f.ensureWorkingFolder(), m_root.filePath("cache/marrowfane"));
    }

    void folderThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<QString>("named");
        QTest::newRow("a file has the folder's name") << "cache/marrowfane" << "cache/marrowfane";
        // The error names the path that blocks, here the parent "cache", not the deeper folder
        // that was asked for.
        QTest::newRow("a file has its parent's name") << "cache" << "cache";
    }

    void folderThatCannotBeMade()
    {
        QFETCH(QString, inTheWay);
        QFETCH(QString, named);
        mft::writeFile(m_root.filePath(inTheWay), "x");
        QCOMPARE(errorOf([&] { folders().ensureWorkingFolder(); }),
                 QStringLiteral("Cannot use the folder \"%1\": Not a directory").arg(m_root.filePath(named)));
    }

    void forApplication()
    {
        // Both variables must be set before forApplication(), since the settings and working
        // folders expected below lie under them.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath("xdg-config")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.filePath("xdg-cache")));
        const Folders f = Folders::forApplication();
        const QString program = QCoreApplication::applicationDirPath();
        QCOMPARE(f.programFolder(), program);
        // No default.tidy beside this test program: the data folder is the prefix's.
        QVERIFY(!QFileInfo::exists(program + "/default.tidy"));
        // A program in /opt/x/bin gives /opt/x/share/marrowfane; cleanPath folds the ".." so the
        // strings can be compared.
        QCOMPARE(f.dataFolder(), QDir::cleanPath(program + "/../share/marrowfane"));
        QCOMPARE(f.settingsFolder(), m_root.filePath("xdg-config/marrowfane"));
        QCOMPARE(f.workingFolder(), m_root.filePath("xdg-cache/marrowfane"));
        // Nothing is made until it is written.
        QVERIFY(!QFileInfo::exists(m_root.filePath("xdg-config")));
        QVERIFY(!QFileInfo::exists(m_root.filePath("xdg-cache")));
    }
};

// applicationDirPath() needs an application object, which this main creates without needing a
// display.
QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
