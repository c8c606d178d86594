// Installs the build into a temporary prefix and runs the installed program
// from a read-only tree, the way it runs from /usr or /usr/local.
#include "app/Version.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The stem shared by the names of the desktop entry, the metadata file and the icons, and the icon
// name inside the entry.
const QString Id = QLatin1String(mf::DesktopId);

// Every entry under root with what a write would change.
QStringList snapshot(const QString &root)
{
    // An entry holds the relative path, the size, the modification time in milliseconds and the
    // permissions in hexadecimal. A rewritten file shows in its size or time, and a created or
    // deleted one as a line more or less. The root folder itself has no entry.
    QStringList entries;
    // Hidden adds dot files and System adds broken links and special files, so that a stray lock
    // or temporary file would show as well. Folders are included.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QStringLiteral("%1 %2 %3 %4")
                       .arg(QDir(root).relativeFilePath(info.filePath()))
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch())
                       .arg(int(info.permissions()), 0, 16);
    }
    // The iterator promises no order, and two snapshots are compared as text.
    entries.sort();
    return entries;
}

// The text of every element called name in an XML file.
QStringList elementTexts(const QByteArray &xml, const QString &name)
{
    QStringList texts;
    QXmlStreamReader reader(xml);
    // atEnd() also becomes true on an XML error, so a malformed file ends the loop and yields the
    // texts found up to there. readElementText() moves the reader on to the closing tag, and a
    // child element inside counts as an error by default.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            texts << reader.readElementText();
    }
    return texts;
}

// What a gzip-compressed file holds.
QByteArray gunzip(const QString &path)
{
    QProcess gzip;
    gzip.start("gzip", {"-dc", path});
    gzip.waitForFinished(60000);
    // On a failing exit code the marker takes the place of the content, so the caller's check of
    // the page's beginning fails and prints it.
    return gzip.exitCode() == 0 ? gzip.readAllStandardOutput() : QByteArray("<not gzip>");
}

// Lists files without folders, relative to root and sorted, so that the result can be compared
// with a list written by hand.
QStringList installedFiles(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Taking write access away clears the bit for all classes, but giving it back sets it for the
// owner alone: 0664 becomes 0444 and then 0644. That is enough to let the tree be deleted.
void setWritable(const QString &root, bool writable)
{
    const QFile::Permissions write = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The paths are gathered before any permission changes, so the walk is finished by the time
    // the tree is altered. The root is added by hand because the iterator does not return it.
    QStringList paths{root};
    while (it.hasNext())
        paths << it.next();
    for (const QString &path : paths) {
        const QFile::Permissions p = QFile::permissions(path);
        QFile::setPermissions(path, writable ? p | QFile::WriteOwner | QFile::WriteUser : p & ~write);
    }
}

} // namespace

// The slots share one installed tree. Qt Test runs initTestCase first, then the tests in the order
// of declaration, and cleanupTestCase last. The last two tests make the tree read-only and leave
// it so; the ones before them just read it. Each of those two sets the permissions itself, so it
// can also be run alone.
class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;
    // Shared by the runs of the installed program, so what one run leaves in the cache folder is
    // still there for the next.
    QTemporaryDir m_home;
    // Output of the install step, kept as the message for when that step fails.
    QString m_installLog;

    // Starts the installed program as a user whose files are in the private
    // HOME and XDG folders, without any display.
    void startInstalled(QProcess &run, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a test environment that sets it to offscreen would hide a run
        // that needs a display. The rest of the environment stays, PATH included.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        const QString home = m_home.path();
        env.insert("HOME", home);
        // Setting HOME alone would not do, because XDG variables inherited from the caller take
        // precedence over the defaults below HOME.
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("XDG_CACHE_HOME", home + "/cache");
        env.insert("XDG_DATA_HOME", home + "/data");
        env.insert("XDG_STATE_HOME", home + "/state");
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(home);
        // Returns without waiting for the program to end; the caller must wait before reading its
        // output or exit code.
        run.start(m_prefix.filePath("bin/marrowfane"), arguments);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid() && m_home.isValid());
        QProcess install;
        // Puts errors and normal output into one stream, so the log shows them together.
        install.setProcessChannelMode(QProcess::MergedChannels);
        // Installs what is already built, without building it. --prefix overrides the configured
        // prefix, so nothing goes to the system folders. Should this function fail, Qt Test runs
        // none of the tests.
        install.start(QStringLiteral(MF_CMAKE_COMMAND),
                      {"--install", QStringLiteral(MF_BUILD_DIR), "--prefix", m_prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        m_installLog = QString::fromLocal8Bit(install.readAll());
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, qPrintable(m_installLog));
    }

    void installsTheProgramAndItsDesktopFilesOnly()
    {
        // The comparison is exact in both directions, so a file added to the install rules has to
        // be added here as well.
        QStringList expected{"bin/marrowfane",
                             "share/marrowfane/default.tidy",
                             "share/marrowfane/translations/marrowfane_en.qm",
                             "share/applications/" + Id + ".desktop",
                             "share/metainfo/" + Id + ".metainfo.xml",
                             "share/icons/hicolor/scalable/apps/" + Id + ".svg",
                             "share/man/man1/marrowfane.1.gz",
                             "share/doc/marrowfane/copyright",
                             "share/doc/marrowfane/changelog.gz"};
        // arg() replaces both occurrences of %1: size 48 gives share/icons/hicolor/48x48/apps/ and
        // then the name. With these seven the list comes to 16 files.
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(Id);
        expected.sort();
        // No test program, benchmark or tool comes along.
        QCOMPARE(installedFiles(m_prefix.path()).join('\n'), expected.join('\n'));
        QVERIFY(QFileInfo(m_prefix.filePath("bin/marrowfane")).isExecutable());
        QCOMPARE(mft::readFile(m_prefix.filePath("share/marrowfane/default.tidy")),
                 mft::readFile(QStringLiteral(MF_DEFAULT_TIDY)));
    }

    void desktopEntryStartsTheInstalledProgram()
    {
        const QByteArray entry = mft::readFile(m_prefix.filePath("share/applications/" + Id + ".desktop"));
        // The line breaks on both sides make this match a whole line, so that TryExec= can't pass
        // for Exec=. The command has no folder and is therefore looked up on PATH; %f stands for a
        // single file.
        QVERIFY(entry.contains("\nExec=marrowfane %f\n"));
        QVERIFY(entry.contains("\nIcon=" + Id.toUtf8() + "\n"));
        const QByteArray meta = mft::readFile(m_prefix.filePath("share/metainfo/" + Id + ".metainfo.xml"));
        QVERIFY(meta.contains("<launchable type=\"desktop-id\">" + Id.toUtf8() + ".desktop</launchable>"));
        // The needle stops after the version because more attributes may follow. Raising
        // ProgramVersion without adding a release to the metadata fails here.
        QVERIFY(meta.contains("<release version=\"" + QByteArray(mf::ProgramVersion) + "\""));
    }

    void desktopEntryAndMetadataOfferTheSameTypes()
    {
        const QByteArray entry = mft::readFile(m_prefix.filePath("share/applications/" + Id + ".desktop"));
        // The multiline option lets ^ and $ match at the ends of a line and not just at the ends
        // of the whole file.
        const QRegularExpressionMatch line =
            QRegularExpression(QStringLiteral("^MimeType=(.*)$"), QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(entry));
        QVERIFY(line.hasMatch());
        // The list may end in a semicolon, which would give an empty last part: "text/html;" must
        // count as one type.
        QStringList offered = line.captured(1).split(';', Qt::SkipEmptyParts);
        QStringList provided =
            elementTexts(mft::readFile(m_prefix.filePath("share/metainfo/" + Id + ".metainfo.xml")), "mediatype");
        offered.sort();
        provided.sort();
        // Without this, two empty lists would count as equal.
        QVERIFY(offered.contains("text/html"));
        QCOMPARE(provided, offered);
    }

    // The licence software centres show is the one the copyright file gives the program.
    void metadataNamesTheProgramsLicence()
    {
        const QStringList licences =
            elementTexts(mft::readFile(m_prefix.filePath("share/metainfo/" + Id + ".metainfo.xml")), "project_license");
        const QString copyright = QString::fromUtf8(mft::readFile(m_prefix.filePath("share/doc/marrowfane/copyright")));
        const QRegularExpressionMatch whole =
            QRegularExpression(QStringLiteral("^Files: \\*\nCopyright: .*\nLicense: (.*)$"),
                               QRegularExpression::MultilineOption)
                .match(copyright);
        QVERIFY2(whole.hasMatch(), qPrintable(copyright.left(400)));
        // Comparing with a list of one also demands that the metadata has exactly one licence
        // element.
        QCOMPARE(licences, QStringList{whole.captured(1)});
    }

    // The manual page describes every option --help lists.
    void manualPageListsEveryOption()
    {
        QProcess help;
        startInstalled(help, {"--help"});
        QVERIFY(help.waitForFinished(60000));
        const QString options = QString::fromLocal8Bit(help.readAllStandardOutput());
        const QString page = QString::fromUtf8(gunzip(m_prefix.filePath("share/man/man1/marrowfane.1.gz")));
        // Checks that the file unpacked and begins like a roff source, with a comment, before its
        // text is searched.
        QVERIFY2(page.startsWith(".\\\"") && page.contains(".SH NAME\nmarrowfane \\- "), qPrintable(page.left(400)));
        QSet<QString> seen;
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("--([a-z][a-z-]*)")).globalMatch(options);
        while (it.hasNext())
            seen.insert(it.next().captured(1));
        // Makes sure that options were found at all; with an empty set the loop below would check
        // nothing.
        QVERIFY(seen.contains("batch"));
        // In the manual page's source a hyphen of an option is written as a backslash and a
        // hyphen, so files-from is looked up as \-\-files\-from.
        for (const QString &option : seen)
            QVERIFY2(page.contains("\\-\\-" + QString(option).replace('-', "\\-")), qPrintable(option));
    }

    void runsFromAReadOnlyTreeAndWritesNothingThere()
    {
        setWritable(m_prefix.path(), false);
        // Taken after the permissions are changed, since they are part of the entries and would
        // differ otherwise.
        const QStringList before = snapshot(m_prefix.path());

        QProcess run;
        startInstalled(run, {"--version"});
        QVERIFY(run.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(run.readAllStandardError())));
        QVERIFY2(out.startsWith(QStringLiteral("Marrowfane %1\n").arg(QLatin1String(mf::ProgramVersion))),
                 qPrintable(out));
        // The second line of the output is tidy's own version line, which can be expected only
        // where tidy is installed.
        if (mft::haveTidy())
            QVERIFY2(out.section('\n', 1, 1).startsWith("HTML Tidy"), qPrintable(out));

        // Run as root the permissions stop nothing: the snapshot is the check.
        QCOMPARE(snapshot(m_prefix.path()).join('\n'), before.join('\n'));
    }

    void tidyRunThroughInstalledProgram()
    {
        if (!mft::haveTidy())
            QSKIP("the tidy program is not installed");
        setWritable(m_prefix.path(), false);
        const QStringList before = snapshot(m_prefix.path());
        // The center element inside an unclosed paragraph gives tidy something to change, so the
        // result differs from the input.
        const QByteArray page = "<html><head><title>t</title></head><body><p>one<center>two</center></body></html>";
        QTemporaryDir site;
        mft::writeFile(site.filePath("page.htm"), page);
        mft::writeFile(site.filePath("sub/deeper.html"), page);

        // The installed program, headless, over the user's folder.
        QProcess run;
        startInstalled(run, {"--batch", site.path(), "--subfolders", "--backup"});
        QVERIFY(run.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(run.readAllStandardError());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(out + err));
        QVERIFY2(out.contains(site.filePath("page.htm") + ": tidied with a backup"), qPrintable(out));

        // The document comes out as bare tidy makes it with the installed configuration.
        QTemporaryDir bare;
        mft::writeFile(bare.filePath("page.htm"), page);
        QProcess tidy;
        // The exit code is not compared, since tidy returns 1 for mere warnings; the output file
        // is judged instead. -f sends the messages to a file.
        tidy.start("tidy", {"-config", m_prefix.filePath("share/marrowfane/default.tidy"), "-o",
                            bare.filePath("out.htm"), "-f", bare.filePath("report.txt"), bare.filePath("page.htm")});
        QVERIFY(tidy.waitForFinished(60000));
        const QByteArray expected = mft::readFile(bare.filePath("out.htm"));
        // Guards the comparisons below: if bare tidy left the page unchanged, a program that did
        // nothing would pass them too.
        QVERIFY(expected != page && expected != "<missing>");
        QCOMPARE(mft::readFile(site.filePath("page.htm")), expected);
        // The page in the subfolder is reached through --subfolders and must come out the same as
        // the one at the top.
        QCOMPARE(mft::readFile(site.filePath("sub/deeper.html")), expected);
        // The backup sits beside the page with a tilde before its name and holds the original
        // bytes.
        QCOMPARE(mft::readFile(site.filePath("~page.htm")), page);

        // The working files went to the user's cache folder, and are gone.
        const QString work = m_home.filePath("cache/marrowfane");
        // That the folder exists shows that the run used it; that it is empty shows that the run
        // removed its working files but not the folder.
        QVERIFY(QFileInfo(work).isDir());
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(snapshot(m_prefix.path()).join('\n'), before.join('\n'));
    }

    void cleanupTestCase()
    {
        // A user other than root can't delete entries from a read-only folder, so the temporary
        // tree could not be removed when m_prefix is destroyed. Qt Test calls this even after a
        // failed test.
        setWritable(m_prefix.path(), true);
    }
};

// Gives the test a QCoreApplication without a GUI, so the test program itself needs no display
// either.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
