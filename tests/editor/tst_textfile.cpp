// Documents are bytes: loading and saving must keep every byte of a file that
// uses one line-break style, and a failed save must leave the old file whole.
#include "editor/LineBreakCounts.h"
#include "editor/PrefetchingReader.h"
#include "editor/TextAnalyzer.h"
#include "editor/TextFile.h"
#include "common/Error.h"
#include "DiskFaults.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mf;

// Test data columns carry LineBreak values inside QVariant, which needs the type known to Qt's
// meta-type system. The macro specialises a Qt template, so it has to stand at global scope with
// the qualified name, ahead of the first addColumn<LineBreak>.
Q_DECLARE_METATYPE(mf::LineBreak)

class TstTextFile : public QObject
{
    Q_OBJECT

    static QByteArray loadAndSave(const QString &in, const QString &out, TextFileInfo *info = nullptr)
    {
        // The chunks are gathered into one array, then written with the line-break style that
        // read() itself found. A text that mixes styles is therefore changed on the way out, while
        // one that uses a single style should come back byte for byte.
        QByteArray held;
        const TextFileInfo i = TextFile::read(in, [&](const char *d, qsizetype n) { held.append(d, n); });
        TextFile::write(out, held.constData(), held.size(), i.lineBreak);
        if (info)
            *info = i;
        return mft::readFile(out);
    }

private slots:
    // Each row gives the bytes on disk, the bytes expected after loading and saving, and the two
    // findings that read() reports. The prefetching reader's test calls this function for the same
    // rows, so a change here changes both tests.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<LineBreak>("style");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\nb\n") << LineBreak::LF << true;
        QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n") << LineBreak::CRLF << true;
        QTest::newRow("CR only") << QByteArray("a\rb\r") << QByteArray("a\rb\r") << LineBreak::CR << true;
        // One LF, one CR LF and one CR: all three come out as CR LF, and the "d" at the end gains
        // no break.
        QTest::newRow("mixed becomes CRLF") << QByteArray("a\nb\r\nc\rd") << QByteArray("a\r\nb\r\nc\r\nd")
                                            << LineBreak::CRLF << true;
        QTest::newRow("no final break") << QByteArray("<p>x</p>\n<p>y</p>") << QByteArray("<p>x</p>\n<p>y</p>")
                                        << LineBreak::LF << true;
        // With no break to judge by, the style reported is CR LF, as it is for the empty file
        // below. Nothing is added to the text.
        QTest::newRow("no break at all") << QByteArray("abc") << QByteArray("abc") << LineBreak::CRLF << true;
        QTest::newRow("empty") << QByteArray() << QByteArray() << LineBreak::CRLF << true;
        // The length 7 is given because QByteArray would otherwise stop at the first NUL and hold
        // just "a".
        QTest::newRow("NUL bytes") << QByteArray("a\0b\nc\0\n", 7) << QByteArray("a\0b\nc\0\n", 7)
                                   << LineBreak::LF << true;
        // 0xE9 opens a three-byte sequence in UTF-8, but a CR follows it, so the text is not
        // UTF-8. The bytes must still come back unchanged: the finding is reported, not acted on.
        QTest::newRow("Latin-1") << QByteArray("caf\xe9\r\n\xff\xfe\r\n") << QByteArray("caf\xe9\r\n\xff\xfe\r\n")
                                 << LineBreak::CRLF << false;
        // The three BOM bytes count as part of the text: they are in the expected output and in
        // the size.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf<p>\xc3\xa9</p>\n")
                                        << QByteArray("\xef\xbb\xbf<p>\xc3\xa9</p>\n") << LineBreak::LF << true;
        // C0 AF would spell "/" in two bytes where one is enough, which UTF-8 forbids.
        QTest::newRow("invalid UTF-8 (overlong)") << QByteArray("\xc0\xaf\n") << QByteArray("\xc0\xaf\n")
                                                  << LineBreak::LF << false;
        // ED A0 80 has the shape of a three-byte character but would give U+D800, a surrogate.
        QTest::newRow("surrogate is not UTF-8") << QByteArray("\xed\xa0\x80") << QByteArray("\xed\xa0\x80")
                                                << LineBreak::CRLF << false;
        // E2 announces three bytes and the file ends after two, so this can be found invalid only
        // once the end is known.
        QTest::newRow("truncated sequence") << QByteArray("ok\n\xe2\x82") << QByteArray("ok\n\xe2\x82")
                                            << LineBreak::LF << false;
    }

    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QFETCH(LineBreak, style);
        QFETCH(bool, utf8);
        QTemporaryDir dir;
        const QString in = dir.filePath("in.htm");
        mft::writeFile(in, bytes);
        TextFileInfo info;
        QCOMPARE(loadAndSave(in, dir.filePath("out.htm"), &info), expected);
        QCOMPARE(info.lineBreak, style);
        QCOMPARE(info.utf8, utf8);
        // The size is that of the file read, not of the one written: for the mixed row it is 8,
        // though the saved file has 10 bytes.
        QCOMPARE(info.size, qint64(bytes.size()));
    }

    // Chunks may split a CR LF pair or a multi-byte character anywhere.
    void analyzerAcrossChunks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CRLF") << QByteArray("ab\r\ncd\r\nef");
        QTest::newRow("CR") << QByteArray("ab\rcd\r\r");
        QTest::newRow("UTF-8") << QByteArray("\xe2\x82\xac\xf0\x9f\x98\x80\n\xc3\xa9");
        // The LF arrives where a third byte is due, so the sequence is broken by a wrong byte, not
        // by the end of the text.
        QTest::newRow("invalid") << QByteArray("\xe2\x82\n");
    }

    // The analyzer fed in one go is the yardstick, so this checks that cutting changes nothing,
    // not that the findings themselves are right. Cuts at 0 and at the full size feed an empty
    // piece first or last. In "ab\r\ncd\r\nef" a cut at 3 leaves the CR in one piece and its LF in
    // the next, and the pair must still count as one CR LF.
    void analyzerAcrossChunks()
    {
        QFETCH(QByteArray, bytes);
        TextAnalyzer whole;
        whole.feed(bytes.constData(), bytes.size());
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
            TextAnalyzer split;
            split.feed(bytes.constData(), cut);
            split.feed(bytes.constData() + cut, bytes.size() - cut);
            QCOMPARE(split.isUtf8(), whole.isUtf8());
            QCOMPARE(split.lineBreak(), whole.lineBreak());
            QCOMPARE(split.crCount(), whole.crCount());
            QCOMPARE(split.crlfCount(), whole.crlfCount());
        }
    }

    // Told a piece at a time, cut anywhere (a CR LF too), the counts answer
    // what a look at the whole text answers, for every style.
    void lineBreakCountsAcrossPieces_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("LF only") << QByteArray("ab\ncd\n\n");
        QTest::newRow("CR LF only") << QByteArray("ab\r\ncd\r\n");
        QTest::newRow("CR only, one at the end") << QByteArray("ab\rcd\r\r");
        QTest::newRow("CR LF and a lone LF") << QByteArray("a\r\nb\nc");
        QTest::newRow("CR LF and a lone CR") << QByteArray("a\r\nb\rc\r\n");
        // The last CR has no byte after it to tell whether it is half of a CR LF, so the answer
        // must hold with that question still open.
        QTest::newRow("CR LF, then CR at the end") << QByteArray("a\r\nb\r");
        QTest::newRow("LF CR") << QByteArray("a\n\rb");
        QTest::newRow("no break") << QByteArray("abc");
        QTest::newRow("empty") << QByteArray();
    }

    // The expected answer comes from TextFile::hasOnlyLineBreak on the whole text, so the two must
    // agree even where there is no break at all.
    void lineBreakCountsAcrossPieces()
    {
        QFETCH(QByteArray, bytes);
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
            LineBreakCounts counts;
            counts.feed(bytes.constData(), cut);
            // An empty piece between the two must change nothing. After a cut at 3 in
            // "ab\r\ncd\r\n" the CR is still waiting for its LF, and a feed of no bytes must not
            // settle it as a lone CR.
            counts.feed(bytes.constData() + cut, 0);
            counts.feed(bytes.constData() + cut, bytes.size() - cut);
            for (LineBreak style : {LineBreak::LF, LineBreak::CR, LineBreak::CRLF})
                QVERIFY2(counts.onlyBreak(style) == TextFile::hasOnlyLineBreak(bytes.constData(), bytes.size(), style),
                         qPrintable(QStringLiteral("cut at %1, style %2").arg(cut).arg(int(style))));
        }
    }

    void convertsLongTextAcrossSlices()
    {
        // Breaks straddling the 1 MiB slices used while saving must not double.
        QByteArray text;
        // Each round adds 16 bytes ending in CR, so with slices of 1 MiB the last byte of a full
        // slice is a CR, the spot where a converter must decide without seeing the next byte.
        while (text.size() < 3 * TextFile::ChunkSize)
            text.append("0123456789abcde\r"); // CR only...
        text.append("x\n"); // ...and one LF makes it mixed: saved as CR LF
        QTemporaryDir dir;
        TextFile::write(dir.filePath("big"), text.constData(), text.size(), LineBreak::CRLF);
        // The same text converted in a single call is the yardstick for what write() put on disk.
        QByteArray expected;
        TextFile::convertLineBreaks(text.constData(), text.size(), LineBreak::CRLF, expected);
        QCOMPARE(mft::readFile(dir.filePath("big")), expected);
        // Each of the breaks, CR or LF, must now be one CR and one LF. A single break left
        // unconverted would make the two counts differ.
        QCOMPARE(expected.count('\r'), expected.count('\n'));
    }

    void missingFileNamesFileAndReason()
    {
        // QFAIL returns from the test, so reaching it means that read() threw nothing. The same
        // pattern is used in the save tests below.
        try {
            TextFile::read("/nonexistent/dir/page.htm", [](const char *, qsizetype) {});
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains("/nonexistent/dir/page.htm"), qPrintable(e.message()));
            QVERIFY2(e.message().contains("No such file"), qPrintable(e.message()));
        }
    }

    // Only regular files are read. A FIFO would block the open for ever and
    // a link to /dev/zero would fill the memory: both are refused at once,
    // naming the file and what it is, by every way a file is read. Each read
    // runs in a child process with an alarm and a memory cap, so a
    // regression fails the test instead of hanging it.
    void refusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        // Three kinds of path times four ways of reading give twelve rows. The reason for a folder
        // is the system's own wording for EISDIR; the other two reasons also name the kind of
        // file.
        for (const char *how : {"check", "read", "reader", "readAll"}) {
            QTest::addRow("FIFO, %s", how) << "fifo" << how << "is not a regular file (a FIFO)";
            QTest::addRow("link to /dev/zero, %s", how) << "zero" << how << "is not a regular file (a character device)";
            QTest::addRow("folder, %s", how) << "folder" << how << "Is a directory";
        }
    }

    // The child does the read and sends the error message back through a pipe, since a forked
    // process shares no variables with its parent. The checks are made in the parent alone: the
    // child must leave through _exit, so that it neither goes on to run the remaining tests nor
    // flushes output buffers copied from the parent.
    void refusesWhatIsNotARegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "zero")
            QVERIFY(QFile::link("/dev/zero", path));
        else
            QVERIFY(QDir().mkdir(path));

        int pipeEnds[2];
        QCOMPARE(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            ::alarm(10);
            // The cap is 2 GiB of address space, set after the fork so that the test process
            // itself stays unlimited. The cast comes before the shift because 1 << 31 does not fit
            // a positive int.
            const struct rlimit memory = {rlim_t(1) << 31, rlim_t(1) << 31};
            ::setrlimit(RLIMIT_AS, &memory);
            // This text stays if nothing is thrown; it holds no path, so the parent's check on the
            // message then fails.
            QByteArray said = "no error";
            try {
                if (how == "check") {
                    TextFile::checkReadable(path);
                } else if (how == "read") {
                    TextFile::read(path, [](const char *, qsizetype) {});
                } else if (how == "reader") {
                    TextFileReader reader(path);
                    reader.next();
                } else {
                    TextFile::readAll(path);
                }
            } catch (const Error &e) {
                said = e.message().toUtf8();
            }
            (void)!::write(pipeEnds[1], said.constData(), size_t(said.size()));
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        // The parent had to close its own write end first: read() reports the end only when no
        // process holds that end open. Draining the pipe before waitpid also means that a long
        // message cannot leave the child stuck in its write.
        QByteArray said;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, n);
        ::close(pipeEnds[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child killed by SIGALRM did not exit by itself, which is how a read that blocks for
        // ever shows up here.
        QVERIFY2(WIFEXITED(status), "the read did not end by itself");
        const QString message = QString::fromUtf8(said);
        QVERIFY2(message.contains("\"" + path + "\""), qPrintable(message));
        QVERIFY2(message.endsWith(reason), qPrintable(message));
    }

    // The file is read-only in both rows; the second row takes write permission from the folder as
    // well. In the first, the folder would allow a new file to be renamed over the old one, yet
    // the save must still be refused.
    void failedSaveKeepsOldBytes_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }

    void failedSaveKeepsOldBytes()
    {
        // Root may write whatever the mode bits say, so the save would succeed and the test would
        // prove nothing.
        if (geteuid() == 0)
            QSKIP("permissions are not enforced for root");
        QFETCH(bool, readOnlyFolder);
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        mft::writeFile(path, "old bytes\n");
        QFile::setPermissions(path, QFile::ReadOwner);
        if (readOnlyFolder)
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        try {
            TextFile::write(path, "new", 3, LineBreak::LF);
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            QVERIFY2(e.message().contains("denied", Qt::CaseInsensitive), qPrintable(e.message()));
        }
        // The folder gets its write permission back so that QTemporaryDir can remove what is in
        // it.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(mft::readFile(path), QByteArray("old bytes\n"));
    }

    // Works for root too: nothing may write in /proc.
    void failedSaveOnReadOnlySystemFile()
    {
        const QByteArray before = mft::readFile("/proc/version");
        try {
            TextFile::write("/proc/version", "new", 3, LineBreak::LF);
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains("/proc/version"), qPrintable(e.message()));
            // The text after the last colon is taken as the reason. It only has to be there, as
            // its wording is not checked.
            QVERIFY2(e.message().section(':', -1).trimmed().size() > 0, qPrintable(e.message()));
        }
        QCOMPARE(mft::readFile("/proc/version"), before);
    }

    void saveIntoMissingFolderFails()
    {
        try {
            TextFile::write("/nonexistent/dir/page.htm", "x", 1, LineBreak::LF);
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains("/nonexistent/dir/page.htm"), qPrintable(e.message()));
        }
    }

    void emptyNameFails()
    {
        // A null name must end in an Error too; a quiet return would fail the test.
        QVERIFY_THROWS_EXCEPTION(Error, TextFile::write(QString(), "x", 1, LineBreak::LF));
    }

    void symlinkIsWrittenThrough()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("real.htm");
        const QString link = dir.filePath("link.htm");
        mft::writeFile(target, "old");
        QVERIFY(QFile::link(target, link));
        TextFile::write(link, "new\n", 4, LineBreak::LF);
        // Renaming a new file over the link's name would turn the link into a regular file and
        // leave "old" in the target. This check and the next one rule that out.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(mft::readFile(target), QByteArray("new\n"));
    }

    // Saving changes the page, not what it is: a private page stays private
    // and every hard link sees the new text.
    void saveKeepsModeAndHardLinks()
    {
        // The second folder goes to write() as its work folder, apart from the page's own, so
        // nothing but the two names is put beside the page.
        QTemporaryDir dir, work;
        const QString path = dir.filePath("page.htm");
        const QString other = dir.filePath("same-page.htm");
        mft::writeFile(path, "old\n");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        // The text is given with LF and saved as CR LF, so its 4 bytes become 6 on disk.
        TextFile::write(path, "a\nb\n", 4, LineBreak::CRLF, work.path());
        // Read through the other name: a save that put a new file under the first name would leave
        // "old\n" here and a link count of 1.
        QCOMPARE(mft::readFile(other), QByteArray("a\r\nb\r\n"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QCOMPARE(st.st_nlink, nlink_t(2));
    }

    // A save written in place that fails half-way puts the page back and says so.
    void failedSaveInPlacePutsPageBack()
    {
        QTemporaryDir dir, work;
        const QString path = dir.filePath("page.htm");
        mft::writeFile(path, "old page\n");
        // The second hard link is what calls for writing in place, since replacing the file would
        // part the two names.
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".2").constData()), 0);
        const QByteArray text(64 * 1024, 'x');
        try {
            // The limit lives inside the try block, so it is gone before the catch block and the
            // checks run. The 64 KiB text passes 4096 bytes part way, while the 9 bytes of the old
            // page fit under the limit when they are put back.
            mft::FileSizeLimit limit(4096);
            TextFile::write(path, text.constData(), text.size(), LineBreak::LF, work.path());
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            QVERIFY2(e.message().contains("File too large"), qPrintable(e.message()));
            QVERIFY2(e.message().contains("put back as it was"), qPrintable(e.message()));
        }
        QCOMPARE(mft::readFile(path), QByteArray("old page\n"));
        // Whatever the save kept in the work folder must be cleared away after a failure as well.
        QVERIFY(QDir(work.path()).isEmpty());
    }

    // (Last: a child process of refusesWhatIsNotARegularFile is given a
    // memory cap, which the readers' threads brought the sanitizer build over.)
    // Read a chunk ahead on a thread of its own, a file gives the same bytes
    // and the same findings as TextFile::read, however its chunks fall.
    void prefetchingReaderReadsWhatReadReads_data()
    {
        // This call comes first because it also adds the columns, which must exist before any row.
        // The rows added here fill the "expected" column too, though the test does not fetch it.
        roundTrip_data();
        const qsizetype chunk = TextFile::ChunkSize;
        QByteArray lines;
        // The running number makes each line different, so chunks that were swapped, repeated or
        // lost would show in the comparison.
        for (int i = 0; lines.size() < 3 * chunk; ++i)
            lines += "<p>line " + QByteArray::number(i) + " caf\xc3\xa9</p>\r\n";
        QTest::newRow("three chunks and a bit, CR LF") << lines << lines << LineBreak::CRLF << true;
        // A file that ends exactly at a chunk's edge must give one full chunk and then the end.
        QTest::newRow("exactly one chunk") << QByteArray(chunk, 'x') << QByteArray(chunk, 'x') << LineBreak::CRLF << true;
        // The first two chunks are plain ASCII, so the finding turns only with the 0xE9 in the
        // third. A verdict taken early would be wrong.
        const QByteArray late = QByteArray(2 * chunk, 'y') + "\n\xe9\n";
        QTest::newRow("Latin-1 in the third chunk") << late << late << LineBreak::LF << false;
    }

    void prefetchingReaderReadsWhatReadReads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(LineBreak, style);
        QFETCH(bool, utf8);
        QTemporaryDir dir;
        const QString path = dir.filePath("in.htm");
        mft::writeFile(path, bytes);
        PrefetchingReader reader(path);
        QCOMPARE(reader.size(), qint64(bytes.size()));
        QByteArray got;
        // An empty view marks the end. Each chunk is copied into "got" before next() is called
        // again, so the test does not rely on an older view staying valid.
        for (QByteArrayView chunk = reader.next(); !chunk.isEmpty(); chunk = reader.next()) {
            QVERIFY(chunk.size() <= TextFile::ChunkSize);
            got.append(chunk.constData(), chunk.size());
        }
        QCOMPARE(got, bytes);
        QCOMPARE(reader.next().size(), 0); // the end stays the end
        const TextFileInfo info = reader.info();
        QCOMPARE(info.lineBreak, style);
        QCOMPARE(info.utf8, utf8);
        // The finding so far covers only what has been seen. A text that ends in E2 82 has no
        // wrong byte yet, so this is still true, while info() knows that the text is over and says
        // false.
        QCOMPARE(reader.utf8SoFar(), utf8 || bytes.endsWith("\xe2\x82"));
        QCOMPARE(info.size, qint64(bytes.size()));
    }

    // A reader given up part way stops its thread, whether or not it is
    // waiting for a free buffer.
    void prefetchingReaderGivenUpPartWay_data()
    {
        QTest::addColumn<int>("taken");
        QTest::newRow("nothing taken") << 0;
        QTest::newRow("one chunk taken") << 1;
        // The file has five chunks, so four taken leave one unread.
        QTest::newRow("all but the last") << 4;
    }

    void prefetchingReaderGivenUpPartWay()
    {
        QFETCH(int, taken);
        QTemporaryDir dir;
        const QString path = dir.filePath("in.htm");
        mft::writeFile(path, QByteArray(5 * TextFile::ChunkSize, 'z'));
        // Held by pointer so that the reader can be destroyed at a chosen moment, after the wait.
        // The test passes if that destruction returns; a thread left waiting would hang it.
        auto reader = std::make_unique<PrefetchingReader>(path);
        for (int i = 0; i < taken; ++i)
            QCOMPARE(reader->next().size(), TextFile::ChunkSize);
        QTest::qWait(20); // the thread fills what it may and waits
        reader.reset();
    }
};

// The guiless main makes a QCoreApplication, so these tests need no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstTextFile)
#include "tst_textfile.moc"
