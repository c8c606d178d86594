// Runs `marrowfane --batch` the way a script or a CI job does: no display,
// private HOME and XDG folders, and checks the files, the lines and the status.
#include "BatchProgram.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using mft::BatchProgram;
using mft::CleanDoc;
using mft::ErrorDoc;
using mft::Run;
using mft::WarningDoc;

namespace {


// What bare tidy makes of a document with a configuration, and how many of
// its report lines hold "Warning".
QPair<QByteArray, int> bareTidy(const QByteArray &input, const QString &config = QStringLiteral(MF_DEFAULT_TIDY))
{
    // The expected output comes from the installed tidy itself, so the tests hold no fixed copy of
    // what one tidy release writes. The page, the output and the report live in a folder of their
    // own, which goes away on return, after both results have been read.
    QTemporaryDir dir;
    mft::writeFile(dir.filePath("in.htm"), input);
    QProcess tidy;
    // The output is the fourth argument here and the page the seventh. The fake tidies below count
    // on being called with the same places when they write to "$4" and read "$7".
    tidy.start("tidy", {"-config", config, "-o", dir.filePath("out.htm"), "-f", dir.filePath("report.txt"),
                        dir.filePath("in.htm")});
    tidy.waitForFinished(-1);
    // Counts the word's occurrences, which is the number of lines as long as no line holds it
    // twice. The search is case-sensitive, so a summary that speaks of "warnings" in lower case
    // adds nothing.
    return {mft::readFile(dir.filePath("out.htm")), int(mft::readFile(dir.filePath("report.txt")).count("Warning"))};
}

// In a child process: the superuser without the rights that let it pass by
// permission bits, so that a folder of mode 000 is closed to it as to anyone.
void withoutFileRights()
{
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
}

// True when a process started with withoutFileRights is denied the folder.
bool closedToChild(const QString &folder)
{
    // Lets ls try to list the folder under the same conditions the batch will get. Only a normal
    // exit with a status other than 0 counts as denied; an ls that does not start, crashes or
    // takes over 30 seconds gives false, and the caller then skips its test instead of failing it.
    QProcess ls;
    ls.setChildProcessModifier(withoutFileRights);
    ls.start("ls", {folder});
    return ls.waitForFinished(30000) && ls.exitStatus() == QProcess::NormalExit && ls.exitCode() != 0;
}

// A fake tidy that notes its process in STARTED, waits (at most a minute)
// while HOLD holds a file of the page's name, then marks the page as tidied.
QByteArray waitingTidy(const QString &started, const QString &hold)
{
    // The process number is written before the wait, so a line in STARTED means that a tidy is
    // running and, if its page is held, still waiting. Deleting the page's file in HOLD lets it go
    // on; otherwise it ends by itself after 1200 rounds of 0.05 s, which is 60 s. Both paths stand
    // in single quotes in the script, so they must not contain one.
    return "echo $$ >> '" + started.toUtf8() + "'\ni=0\nwhile [ -e '" + hold.toUtf8()
           + "'/\"$(basename \"$7\")\" ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n"
             "{ cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"\n";
}

// Counts line ends, so a last line still without its newline is not counted.
int lineCount(const QString &file)
{
    return int(mft::readFile(file).count('\n'));
}

} // namespace

// Each test builds its own BatchProgram and page folders, runs the real program as a child process
// and compares its standard output line by line, its error text, its exit status and the bytes
// left on disk. Tests about tidy's results use the installed tidy; tests about timing, links or
// limits put a fake one on PATH, which adds a mark to the page, so that a page tidied twice would
// show two marks. cacheIsClean at the end of a test proves that the run removed its working files.
class TestBatchCommand : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // QtTest calls init before each test function and again for each data row, and a skip here
        // keeps that test from running. This holds for the tests with a fake tidy as well.
        if (!mft::haveTidy())
            QSKIP("the tidy program is not installed");
    }

    void tidiesATreeWithoutDisplay_data()
    {
        QTest::addColumn<bool>("backup");
        // Kept as text because it goes straight into the argument list. The test expects the same
        // order of lines in all four rows, so the report must follow the order of the paths and
        // not the order in which parallel jobs finish.
        QTest::addColumn<QString>("jobs");
        QTest::newRow("overwrite, one job") << false << "1";
        QTest::newRow("overwrite, two jobs") << false << "2";
        QTest::newRow("backup, two jobs") << true << "2";
        QTest::newRow("backup, four jobs") << true << "4";
    }

    void tidiesATreeWithoutDisplay()
    {
        QFETCH(bool, backup);
        QFETCH(QString, jobs);
        BatchProgram program;
        QTemporaryDir site;
        mft::writeFile(site.filePath("a.htm"), CleanDoc);
        mft::writeFile(site.filePath("err.htm"), ErrorDoc);
        mft::writeFile(site.filePath("ro.htm"), CleanDoc);
        // The content is the same clean page as a.htm, so the skip expected below can only come
        // from the missing write permission.
        QFile::setPermissions(site.filePath("ro.htm"), QFile::ReadOwner | QFile::ReadGroup);
        mft::writeFile(site.filePath("sub/w.html"), WarningDoc);
        mft::writeFile(site.filePath("sub/notes.txt"), "not a page");
        QStringList arguments{"--batch", site.path(), "--subfolders", "--jobs", jobs};
        if (backup)
            arguments << "--backup";
        const Run run = program.run(arguments);

        QCOMPARE(run.exitCode, 1); // an error page and a read-only one
        // The batch gets no --config, while bareTidy uses MF_DEFAULT_TIDY; equal bytes further
        // down therefore also show that the batch falls back to those same settings.
        const auto [cleanOut, cleanWarnings] = bareTidy(CleanDoc);
        const auto [warnOut, warnWarnings] = bareTidy(WarningDoc);
        const QString tidied = backup ? "tidied with a backup" : "tidied";
        QCOMPARE(run.out.size(), 5);
        QCOMPARE(run.out[0], QStringLiteral("%1: %2, %3 warnings").arg(site.filePath("a.htm"), tidied).arg(cleanWarnings));
        QVERIFY2(run.out[1].startsWith(site.filePath("err.htm") + ": left unchanged, tidy found errors"), qPrintable(run.out[1]));
        QVERIFY2(run.out[1].endsWith("Error: <foo> is not recognized!"), qPrintable(run.out[1]));
        QCOMPARE(run.out[2], site.filePath("ro.htm") + ": skipped: it is read-only");
        QCOMPARE(run.out[3], QStringLiteral("%1: %2, %3 warnings").arg(site.filePath("sub/w.html"), tidied).arg(warnWarnings));
        // Four files are a.htm, err.htm, ro.htm and sub/w.html: two tidied, one with errors, one
        // skipped. notes.txt is not a page and gets neither a line nor a place in the count. With
        // the summary that makes the five lines checked above.
        QVERIFY2(run.out[4].startsWith("4 files: 2 tidied, 1 left unchanged because of errors, 1 skipped; "),
                 qPrintable(run.out[4]));
        QCOMPARE(run.err, QString());

        QCOMPARE(mft::readFile(site.filePath("a.htm")), cleanOut);
        QCOMPARE(mft::readFile(site.filePath("sub/w.html")), warnOut);
        QCOMPARE(mft::readFile(site.filePath("err.htm")), ErrorDoc);
        QCOMPARE(mft::readFile(site.filePath("ro.htm")), CleanDoc);
        QCOMPARE(QFileInfo::exists(site.filePath("~a.htm")), backup);
        if (backup)
            QCOMPARE(mft::readFile(site.filePath("sub/~w.html")), WarningDoc);
        // A page that is not rewritten must not get a backup either, even in the rows with
        // --backup.
        QVERIFY(!QFileInfo::exists(site.filePath("~ro.htm")));
        QVERIFY(program.cacheIsClean());
    }

    void exitStatus_data()
    {
        // "changed" tells whether a.htm differs from its first content after the run. It is false
        // in each row with status 2: such a run is refused as a whole, before a page is written.
        QTest::addColumn<QStringList>("arguments"); // SITE stands for the fixture folder
        QTest::addColumn<bool>("withTidy");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("changed");
        QTest::newRow("every file tidied") << QStringList{"--batch", "SITE"} << true << 0 << QString() << true;
        // Nothing to do is a success: status 0, and the last line must still contain "tidied".
        QTest::newRow("an empty folder") << QStringList{"--batch", "SITE/empty"} << true << 0 << QString() << false;
        QTest::newRow("no such folder") << QStringList{"--batch", "SITE/nowhere"} << true << 2
                                        << "marrowfane: Cannot run the batch over \"SITE/nowhere\": No such file or directory\n"
                                        << false;
        QTest::newRow("a file") << QStringList{"--batch", "SITE/a.htm"} << true << 0 << QString() << true;
        // One missing path refuses the whole run, although the folder named before it could be
        // processed.
        QTest::newRow("a folder and a missing file")
            << QStringList{"--batch", "SITE/empty", "SITE/gone.htm"} << true << 2
            << "marrowfane: Cannot run the batch over \"SITE/gone.htm\": No such file or directory\n" << false;
        QTest::newRow("no tidy") << QStringList{"--batch", "SITE"} << false << 2
                                 << QStringLiteral("marrowfane: No tidy program was found (looked in %1 and on PATH).\n")
                                        .arg(QFileInfo(QStringLiteral(MF_PROGRAM)).absolutePath())
                                 << false;
        // The fixture's only ~ page lies in sub, so it is met only with --subfolders. That is why
        // the first row can tidy SITE without --yes.
        QTest::newRow("~ paths without --yes")
            << QStringList{"--batch", "SITE", "--subfolders"} << true << 2
            << "marrowfane: There are files with prefix (~) in the folder, the first is \"SITE/sub/~old.htm\". "
               "No file was changed; add --yes to tidy them as well.\n"
            << false;
        QTest::newRow("~ paths with --yes") << QStringList{"--batch", "SITE", "--subfolders", "--yes"} << true << 0
                                            << QString() << true;
        QTest::newRow("missing configuration") << QStringList{"--batch", "SITE", "--config", "SITE/none.tidy"} << true
                                               << 2
                                               << "marrowfane: Cannot read the tidy configuration \"SITE/none.tidy\": "
                                                  "No such file or directory\n"
                                               << false;
        QTest::newRow("configuration is a folder") << QStringList{"--batch", "SITE", "--config", "SITE/empty"} << true
                                                   << 2
                                                   << "marrowfane: Cannot read the tidy configuration \"SITE/empty\": "
                                                      "it is not a file\n"
                                                   << false;
        // 0 lies just below the allowed range of 1 to 256. Errors in the arguments have a second
        // line that points to --help; errors about paths or the configuration do not.
        QTest::newRow("--jobs 0") << QStringList{"--batch", "SITE", "--jobs", "0"} << true << 2
                                  << "marrowfane: The value of --jobs must be a whole number from 1 to 256: '0'.\n"
                                     "Try 'marrowfane --help' for the options.\n"
                                  << false;
        QTest::newRow("--batch without a folder") << QStringList{"--batch"} << true << 2
                                                  << "marrowfane: Missing value after '--batch'.\n"
                                                     "Try 'marrowfane --help' for the options.\n"
                                                  << false;
        // Without --batch the program is not in batch mode, and the wrong argument gives status 1,
        // not the 2 of the rows above.
        QTest::newRow("--backup without --batch") << QStringList{"--backup", "SITE/a.htm"} << true << 1
                                                  << "marrowfane: '--backup' is used with --batch only.\n"
                                                     "Try 'marrowfane --help' for the options.\n"
                                                  << false;
    }

    void exitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withTidy);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(bool, changed);
        BatchProgram program;
        // The bin folder is empty here, as no fake tidy was written into it. Used as the whole
        // PATH it hides the installed tidy from the program, which the default of /usr/bin:/bin
        // would not.
        if (!withTidy)
            program.path = program.bin.path();
        QTemporaryDir site;
        mft::writeFile(site.filePath("a.htm"), CleanDoc);
        mft::writeFile(site.filePath("sub/~old.htm"), CleanDoc);
        QVERIFY(QDir().mkpath(site.filePath("empty")));
        // The temporary folder's name is known only now, so the placeholder is replaced in both
        // the arguments and the expected error.
        arguments.replaceInStrings("SITE", site.path());
        error.replace("SITE", site.path());

        const Run run = program.run(arguments);
        QCOMPARE(run.exitCode, status);
        QCOMPARE(run.err, error);
        QCOMPARE(mft::readFile(site.filePath("a.htm")) != CleanDoc, changed);
        // A refused run must print nothing on standard output, so that a script reading the report
        // never takes a partial one for a result. Status 1 occurs only in the row for --backup
        // without --batch, where the error text is what counts.
        if (status == 2)
            QCOMPARE(run.out, QStringList());
        else if (status == 0)
            QVERIFY2(run.out.last().endsWith(" skipped") == false && run.out.last().contains(" tidied"),
                     qPrintable(run.out.join('\n')));
        QVERIFY(program.cacheIsClean());
    }

    void configurationIsPassedToTidy()
    {
        BatchProgram program;
        QTemporaryDir site, elsewhere;
        // A name no shell would pass on unharmed.
        const QString config = elsewhere.filePath("-my config; touch x.tidy");
        mft::writeFile(config, "indent: no\ntidy-mark: no\nwrap: 20\n");
        mft::writeFile(site.filePath("a.htm"), WarningDoc);
        const Run run = program.run({"--batch", site.path(), "--config", config});
        // Warnings alone do not make a batch fail; the page has some and the status is still 0.
        QCOMPARE(run.exitCode, 0);
        const QByteArray expected = bareTidy(WarningDoc, config).first;
        // Guards the test itself: if both configurations gave the same output, the next comparison
        // would pass even with --config ignored.
        QVERIFY(expected != bareTidy(WarningDoc).first);
        QCOMPARE(mft::readFile(site.filePath("a.htm")), expected);
        // A shell would end the command at the semicolon and run "touch x.tidy" in the working
        // folder, which is the private home here. The file's absence shows that the name went
        // through as one argument.
        QVERIFY(!QFileInfo::exists(program.home.filePath("x.tidy")));
    }

    void interruptStopsCleanly()
    {
        BatchProgram program;
        // Holds one process number, written only for the slow page and only after its partial
        // output. The exec in the script makes sleep take over the shell's number, so the number
        // noted stays that of the hanging process.
        const QString pids = program.home.filePath("pids");
        // Marks the pages it tidies; on the slow one it writes part of its
        // output, notes its process and hangs.
        program.useFakeTidy("case \"$7\" in *slow*) head -c 20 \"$7\" > \"$4\"; echo $$ >> '" + pids.toUtf8()
                            + "'; exec sleep 600;; esac\n{ cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"\n");
        QTemporaryDir site;
        for (const char *name : {"a.htm", "b.htm", "c-slow.htm", "d.htm", "e.htm"})
            mft::writeFile(site.filePath(name), CleanDoc);
        QProcess process;
        // One job makes the moment of the stop certain: a.htm and b.htm are finished, c-slow.htm
        // hangs, and d.htm and e.htm have not begun.
        program.start(process, {"--batch", site.path(), "--backup", "--jobs", "1"});
        // Waits until the slow tidy has noted itself. A signal sent earlier could arrive before
        // the first two pages are done, and the counts below would differ.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pids).size() > 0, 60000);
        ::kill(pid_t(process.processId()), SIGINT);
        const Run run = BatchProgram::finish(process);

        // The usual shell status for an end by a signal: 128 plus 2, the number of SIGINT.
        QCOMPARE(run.exitCode, 130);
        QVERIFY2(run.err.contains("Stopped"), qPrintable(run.err));
        // Five pages and the summary. Pages that were never begun get a line too, so the report
        // accounts for the whole list.
        QCOMPARE(run.out.size(), 6);
        QVERIFY2(run.out[2].startsWith(site.filePath("c-slow.htm") + ": stopped: "), qPrintable(run.out[2]));
        QCOMPARE(run.out[3], site.filePath("d.htm") + ": stopped: the run was stopped before this file");
        QCOMPARE(run.out[5], QStringLiteral("5 files: 2 tidied, 3 not done (stopped); 0 warnings"));
        QCOMPARE(mft::readFile(site.filePath("a.htm")), CleanDoc + "<!-- tidied -->\n");
        QCOMPARE(mft::readFile(site.filePath("~a.htm")), CleanDoc);
        // The page being tidied is as it was, without a backup; so are the rest.
        for (const char *name : {"c-slow.htm", "d.htm", "e.htm"}) {
            QCOMPARE(mft::readFile(site.filePath(name)), CleanDoc);
            QVERIFY(!QFileInfo::exists(site.filePath(QStringLiteral("~") + name)));
        }
        // Signal 0 sends nothing and only asks whether the process exists. A result other than 0
        // means that it is gone, so the program ended its hanging tidy and did not leave it
        // behind.
        QVERIFY(::kill(mft::readFile(pids).trimmed().toInt(), 0) != 0);
        QVERIFY(program.cacheIsClean());
    }

    void linksInAndOutOfTheTree_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::newRow("links out of the tree skipped") << false;
        QTest::newRow("--follow-links") << true;
    }

    void linksInAndOutOfTheTree()
    {
        QFETCH(bool, follow);
        BatchProgram program;
        program.useFakeTidy("{ cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"\n");
        QTemporaryDir site, outside;
        const QString key = outside.filePath("authorized_keys");
        mft::writeFile(key, "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5 me@host\n");
        mft::writeFile(outside.filePath("page.htm"), CleanDoc);
        mft::writeFile(site.filePath("a.htm"), CleanDoc);
        // Another name of a.htm inside the tree, and two links out of it.
        QVERIFY(QFile::link("a.htm", site.filePath("link.htm")));
        // The link has the name of a page but leads to a file that is none. Tidying through it
        // would rewrite something outside the folder the user named.
        QVERIFY(QFile::link(key, site.filePath("index.html")));
        QVERIFY(QFile::link(outside.filePath("page.htm"), site.filePath("more.htm")));
        QStringList arguments{"--batch", site.path(), "--backup"};
        if (follow)
            arguments << "--follow-links";
        const Run run = program.run(arguments);

        // The program reports link targets by their resolved path, and the temporary folder may
        // itself be reached through a link, so the expected text needs the canonical form.
        const QString realOutside = QFileInfo(outside.path()).canonicalFilePath();
        const QString out = QStringLiteral(", outside the folder being processed");
        // link.htm gets no line in either row, since it leads to a.htm, which is already in the
        // list. Hence 3 files in both summaries, though the folder holds four entries.
        QStringList lines{site.filePath("a.htm") + ": tidied with a backup, 0 warnings"};
        if (follow)
            lines << realOutside + "/authorized_keys: tidied with a backup, 0 warnings"
                  << realOutside + "/page.htm: tidied with a backup, 0 warnings"
                  << "3 files: 3 tidied; 0 warnings";
        else
            lines << site.filePath("index.html") + ": skipped: it is a symbolic link to \"" + realOutside + "/authorized_keys\"" + out
                  << site.filePath("more.htm") + ": skipped: it is a symbolic link to \"" + realOutside + "/page.htm\"" + out
                  << "3 files: 1 tidied, 2 skipped; 0 warnings";
        QCOMPARE(run.out, lines);
        // A skipped entry is enough for status 1, even though the one real page was tidied.
        QCOMPARE(run.exitCode, follow ? 0 : 1);
        QCOMPARE(run.err, QString());
        // a.htm was tidied once, under its own name: its backup is the original.
        QCOMPARE(mft::readFile(site.filePath("a.htm")), CleanDoc + "<!-- tidied -->\n");
        QCOMPARE(mft::readFile(site.filePath("~a.htm")), CleanDoc);
        QVERIFY(!QFileInfo::exists(site.filePath("~link.htm")));
        // Also with --follow-links the link must stay a link: the new content goes into its target
        // and does not replace the link by a plain file.
        QVERIFY(QFileInfo(site.filePath("index.html")).isSymLink());
        QCOMPARE(mft::readFile(outside.filePath("page.htm")), follow ? CleanDoc + "<!-- tidied -->\n" : CleanDoc);
        if (!follow)
            QCOMPARE(mft::readFile(key), QByteArray("ssh-ed25519 AAAAC3NzaC1lZDI1NTE5 me@host\n"));
        // The backup lies beside the target and bears the target's name, ~page.htm, not that of
        // the link more.htm.
        QCOMPARE(QFileInfo::exists(outside.filePath("~page.htm")), follow);
        QVERIFY(program.cacheIsClean());
    }

    void entriesThatAreNoPages()
    {
        BatchProgram program;
        program.useFakeTidy("{ cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"\n");
        QTemporaryDir site;
        mft::writeFile(site.filePath("a.htm"), CleanDoc);
        // Opening a FIFO for reading normally blocks until a writer comes, so the program has to
        // look at the kind of entry before it opens it. Otherwise the run would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(site.filePath("fifo.htm")).constData(), 0644), 0);
        // A link to its own name can never be resolved; the system gives up with "Too many levels
        // of symbolic links", which the report passes on. The next link leads to a name that does
        // not exist.
        QVERIFY(QFile::link("loop.htm", site.filePath("loop.htm")));
        QVERIFY(QFile::link("nowhere.htm", site.filePath("gone.htm")));
        const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The checks below return from the function when they fail; the guard closes the socket on
        // those ways out too.
        const auto closeSocket = qScopeGuard([sock] { ::close(sock); });
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray sockPath = QFile::encodeName(site.filePath("sock.htm"));
        // sun_path is a small fixed array. The strict comparison leaves room for the closing zero,
        // which is already there because the structure was cleared.
        QVERIFY(size_t(sockPath.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, sockPath.constData(), size_t(sockPath.size()));
        // Binding is what creates sock.htm in the folder.
        QCOMPARE(::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);

        const Run run = program.run({"--batch", site.path(), "--jobs", "2"});
        QCOMPARE(run.exitCode, 1);
        // Lines come in order of name although two jobs run. The four odd entries are each
        // reported with their reason and counted, which gives 5 files: 1 tidied, 4 skipped.
        QCOMPARE(run.out, (QStringList{site.filePath("a.htm") + ": tidied, 0 warnings",
                                       site.filePath("fifo.htm") + ": skipped: it is a FIFO, not a regular file",
                                       site.filePath("gone.htm") + ": skipped: it is a symbolic link to \"nowhere.htm\", "
                                                                   "which does not exist",
                                       site.filePath("loop.htm") + ": skipped: it is a symbolic link that loops: Too many "
                                                                   "levels of symbolic links",
                                       site.filePath("sock.htm") + ": skipped: it is a socket, not a regular file",
                                       "5 files: 1 tidied, 4 skipped; 0 warnings"}));
        QCOMPARE(run.err, QString());
        struct stat st;
        // lstat looks at the entry itself, which must still be a FIFO and not a regular file
        // written in its place.
        QVERIFY(::lstat(QFile::encodeName(site.filePath("fifo.htm")).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        QVERIFY(program.cacheIsClean());
    }

    void treeThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("closed"); // relative to SITE
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("out");
        QTest::addColumn<QString>("err");
        // A closed subfolder is one skipped entry in the count, with status 1, and the rest of the
        // tree is tidied. When the root itself is closed there is nothing to run over, so the next
        // row expects a refusal with status 2.
        QTest::newRow("a subfolder") << "closed" << 1
                                     << QStringList{"SITE/a.htm: tidied, 0 warnings",
                                                    "SITE/closed: skipped: it is a folder that cannot be read: "
                                                    "Permission denied",
                                                    "2 files: 1 tidied, 1 skipped; 0 warnings"}
                                     << QString();
        QTest::newRow("the root") << "" << 2 << QStringList{}
                                  << "marrowfane: Cannot run the batch over \"SITE\": Permission denied\n";
    }

    void treeThatCannotBeRead()
    {
        QFETCH(QString, closed);
        QFETCH(int, status);
        QFETCH(QStringList, out);
        QFETCH(QString, err);
        BatchProgram program;
        program.useFakeTidy("{ cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"\n");
        QTemporaryDir site;
        mft::writeFile(site.filePath("a.htm"), CleanDoc);
        mft::writeFile(site.filePath("closed/b.htm"), CleanDoc);
        const QString folder = closed.isEmpty() ? site.path() : site.filePath(closed);
        // An empty set of flags gives mode 000. The pages must be written before this, as nothing
        // can be added to the folder afterwards without special rights.
        QVERIFY(QFile::setPermissions(folder, {}));
        // QTemporaryDir cannot empty a folder it may not read. The guard is declared after site,
        // so it is destroyed first and the permissions are back when the folder is removed, also
        // after a skip or a failed check.
        const auto reopen = qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        // Permission bits stop the superuser only once it gives up the rights to pass them.
        program.childSetup = withoutFileRights;
        // Tested with the same child setup the batch gets. Where dropping the rights does not
        // work, as for a superuser whose system refuses it, the batch would read the folder and
        // the expected lines could not come.
        if (!closedToChild(folder))
            QSKIP("a folder of mode 000 cannot be closed to a process here");
        const Run run = program.run({"--batch", site.path(), "--subfolders"});
        QCOMPARE(run.exitCode, status);
        QCOMPARE(run.out, out.replaceInStrings("SITE", site.path()));
        QCOMPARE(run.err, err.replace("SITE", site.path()));
        QCOMPARE(mft::readFile(site.filePath("closed/b.htm")), CleanDoc);
        QVERIFY(program.cacheIsClean());
    }

    void oneBatchPerTree_data()
    {
        QTest::addColumn<QString>("second"); // the second batch's folder: SITE, or TOP that holds it, or OTHER
        QTest::addColumn<bool>("refused");
        QTest::newRow("the same folder") << "SITE" << true;
        QTest::newRow("a folder inside it") << "SITE/sub" << true;
        QTest::newRow("a file inside it, and another tree") << "SITE/sub/b.htm OTHER" << true;
        QTest::newRow("the folder that holds it") << "TOP" << true;
        QTest::newRow("the same folder through a link") << "TOP/alias" << true;
        QTest::newRow("another tree") << "OTHER" << false;
    }

    void oneBatchPerTree()
    {
        QFETCH(QString, second);
        QFETCH(bool, refused);
        BatchProgram program;
        const QString started = program.home.filePath("started");
        const QString hold = program.home.filePath("hold");
        // a.htm holds up the first batch and c.htm the second one in the row with another tree.
        // sub/b.htm is not held, so it passes as soon as its turn comes.
        for (const char *page : {"a.htm", "c.htm"})
            mft::writeFile(hold + "/" + page, "");
        program.useFakeTidy(waitingTidy(started, hold));
        QTemporaryDir top, other;
        const QString site = top.filePath("site");
        mft::writeFile(site + "/a.htm", CleanDoc);
        mft::writeFile(site + "/sub/b.htm", CleanDoc);
        mft::writeFile(other.filePath("c.htm"), CleanDoc);
        QVERIFY(QFile::link(site, top.filePath("alias")));
        // The result is later split at spaces, which is how one row names two paths; the temporary
        // paths themselves must therefore hold no space.
        second.replace("SITE", site).replace("TOP", top.path()).replace("OTHER", other.path());

        // Both make backups: two runs over one tree would back up each other's tidied pages.
        QProcess first, next;
        program.start(first, {"--batch", site, "--subfolders", "--backup", "--jobs", "1"});
        // Once a tidy has started, the first batch is past its start and holds its tree. Starting
        // the second one sooner would leave open which of the two is refused.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(started).size() > 0, 60000);
        // --yes keeps ~ pages from being the reason for a refusal, so that status 2 can only come
        // from the other batch.
        program.start(next, QStringList{"--batch"} << second.split(' ') << QStringList{"--subfolders", "--backup", "--yes"});
        if (refused) {
            const Run run = BatchProgram::finish(next);
            QCOMPARE(run.exitCode, 2);
            // A file's tree is its folder.
            const QString tree = second.split(' ').first().endsWith(".htm") ? QFileInfo(second.split(' ').first()).path()
                                                                            : second;
            // The error names the folder as it was given, so the row with the link expects
            // TOP/alias and not the folder behind it. For "SITE/sub/b.htm OTHER" it names
            // SITE/sub, and the free tree OTHER is not started on either.
            QCOMPARE(run.err, QStringLiteral("marrowfane: Cannot run the batch over \"%1\": another batch is running "
                                             "over this folder, over a folder inside it or over a folder that holds it\n")
                                  .arg(tree));
            QCOMPARE(run.out, QStringList());
        } else {
            // The second line can only come from the second batch, as the first is still held on
            // a.htm with its single job. Two lines thus prove that both run at the same time.
            QTRY_COMPARE_WITH_TIMEOUT(lineCount(started), 2, 60000);
        }
        // Removing the whole folder lets go of all waiting tidies at once.
        QVERIFY(QDir(hold).removeRecursively());
        QCOMPARE(BatchProgram::finish(first).exitCode, 0);
        if (!refused)
            QCOMPARE(BatchProgram::finish(next).exitCode, 0);
        // Every page tidied once, every backup the original.
        for (const QString &page : {site + "/a.htm", site + "/sub/b.htm"}) {
            QCOMPARE(mft::readFile(page), CleanDoc + "<!-- tidied -->\n");
            QCOMPARE(mft::readFile(QFileInfo(page).path() + "/~" + QFileInfo(page).fileName()), CleanDoc);
        }
        // A batch that took the other's backup ~a.htm for a page would have made a backup of it
        // under this name.
        QVERIFY(!QFileInfo::exists(site + "/~~a.htm"));
        // One line for each page tidied: a.htm and sub/b.htm make 2, and c.htm of the other tree
        // makes 3. A refused batch has started no tidy.
        QCOMPARE(lineCount(started), refused ? 2 : 3);
        QVERIFY(program.cacheIsClean());
    }

    void killedBatchLeavesNothingInTheWay()
    {
        BatchProgram program;
        const QString started = program.home.filePath("started");
        const QString hold = program.home.filePath("hold");
        for (const char *page : {"a.htm", "b.htm"})
            mft::writeFile(hold + "/" + page, "");
        program.useFakeTidy(waitingTidy(started, hold));
        QTemporaryDir site, other;
        mft::writeFile(site.filePath("a.htm"), CleanDoc);
        mft::writeFile(other.filePath("b.htm"), CleanDoc);
        // A batch ended by SIGKILL cannot stop its tidy, so the test ends what is left, also after
        // a failed check. Splitting leaves an empty piece after the last newline, which toInt
        // turns into 0; kill with 0 would hit the test's own process group, hence the test for a
        // positive number.
        const auto endTidies = qScopeGuard([&] {
            for (const QByteArray &pid : mft::readFile(started).split('\n'))
                if (pid.toInt() > 0)
                    ::kill(pid.toInt(), SIGKILL);
        });

        // A batch killed half-way leaves its run folder, and had its tree locked.
        QProcess killed;
        program.start(killed, {"--batch", site.path()});
        QTRY_COMPARE_WITH_TIMEOUT(lineCount(started), 1, 60000);
        ::kill(pid_t(killed.processId()), SIGKILL);
        QVERIFY(killed.waitForFinished(30000));
        // SIGKILL gives the program no chance to tidy up after itself, so its run folder must
        // still be there. The name is kept to tell it from the folder of the next batch.
        const QStringList left = program.runFolders();
        QCOMPARE(left.size(), 1);

        // The next batch removes it.
        QProcess live;
        program.start(live, {"--batch", other.path()});
        QTRY_COMPARE_WITH_TIMEOUT(lineCount(started), 2, 60000);
        const QStringList liveFolders = program.runFolders();
        // One folder with a new name shows both things at once: the dead batch's folder was
        // removed and the live batch has its own.
        QCOMPARE(liveFolders.size(), 1);
        QVERIFY(liveFolders != left);

        // A batch over the killed one's tree runs, and leaves the live batch's folder alone.
        QVERIFY(QFile::remove(hold + "/a.htm"));
        // Its page is no longer held, so this run ends at once. Status 0 shows that the killed
        // batch's hold on the tree ended with its process and needs no cleaning by hand.
        const Run run = program.run({"--batch", site.path()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(mft::readFile(site.filePath("a.htm")), CleanDoc + "<!-- tidied -->\n");
        // The live batch is still waiting on b.htm. Its folder must survive the other run's
        // cleaning, and that run must have removed its own.
        QCOMPARE(program.runFolders(), liveFolders);
        QVERIFY(QFile::remove(hold + "/b.htm"));
        QCOMPARE(BatchProgram::finish(live).exitCode, 0);
        QCOMPARE(mft::readFile(other.filePath("b.htm")), CleanDoc + "<!-- tidied -->\n");
        QVERIFY(program.cacheIsClean());
    }

    void jobsWithinTheOpenFileLimit_data()
    {
        QTest::addColumn<int>("soft");
        QTest::addColumn<int>("hard");
        QTest::addColumn<QString>("jobs");
        QTest::addColumn<bool>("capped");
        // With 128 as the hard limit too, the program cannot raise it and has to run fewer than
        // the 256 processes asked for. In the next row it may go from 128 up to 4096, where 40
        // jobs fit and no note is expected.
        QTest::newRow("a low hard limit caps the workers") << 128 << 128 << "256" << true;
        QTest::newRow("the soft limit is raised to the hard one") << 128 << 4096 << "40" << false;
    }

    void jobsWithinTheOpenFileLimit()
    {
        QFETCH(int, soft);
        QFETCH(int, hard);
        QFETCH(QString, jobs);
        QFETCH(bool, capped);
        BatchProgram program;
        const QString limits = program.home.filePath("limits");
        // Notes the limit it was started with, and takes a moment, so that many run at once.
        program.useFakeTidy("ulimit -n >> '" + limits.toUtf8() + "'\nsleep 0.2\n{ cat \"$7\"; echo '<!-- tidied -->'; } > \"$4\"\n");
        QTemporaryDir site;
        // Padded to two digits, p00.htm to p39.htm.
        for (int i = 0; i < 40; ++i)
            mft::writeFile(site.filePath(QStringLiteral("p%1.htm").arg(i, 2, 10, QLatin1Char('0'))), CleanDoc);
        // Runs in the child between fork and exec, so it does no more than one system call and
        // takes its numbers by value. The limits bind the program and the tidies it starts, not
        // the test.
        program.childSetup = [soft, hard] {
            const struct rlimit limit{rlim_t(soft), rlim_t(hard)};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        };
        const Run run = program.run({"--batch", site.path(), "--jobs", jobs});
        QCOMPARE(run.exitCode, 0);
        // 40 pages and the summary. A low limit must only slow the batch down, not make single
        // pages fail.
        QCOMPARE(run.out.size(), 41);
        QCOMPARE(run.out.last(), QStringLiteral("40 files: 40 tidied; 0 warnings"));
        if (capped) {
            const QRegularExpression note("^marrowfane: Running ([0-9]+) tidy process(es)? at once instead of 256: the "
                                          "limit of 128 open files allows no more\\.\n$");
            const QRegularExpressionMatch match = note.match(run.err);
            QVERIFY2(match.hasMatch(), qPrintable(run.err));
            // The exact number is the program's own choice. It must be at least 1 to get on at
            // all, and under 40, the number of pages, so that the cap really held processes back.
            QVERIFY(match.captured(1).toInt() >= 1 && match.captured(1).toInt() < 40);
        } else {
            QCOMPARE(run.err, QString());
        }
        const QStringList seen = QString::fromLatin1(mft::readFile(limits)).split('\n', Qt::SkipEmptyParts);
        // One line per start of the fake tidy, so each of the 40 pages was tried once and none was
        // repeated after a shortage of files.
        QCOMPARE(seen.size(), 40);
        // The tidies inherit the program's soft limit. In the second row it was set to 128, so
        // reading 4096 here shows that the program raised it before starting them.
        QCOMPARE(seen.first(), QString::number(hard));
        for (int i = 0; i < 40; ++i)
            QCOMPARE(mft::readFile(site.filePath(QStringLiteral("p%1.htm").arg(i, 2, 10, QLatin1Char('0')))),
                     CleanDoc + "<!-- tidied -->\n");
    }
};

// Uses QCoreApplication, so the test, like the program it runs, needs no display.
QTEST_GUILESS_MAIN(TestBatchCommand)
#include "tst_batchcommand.moc"
