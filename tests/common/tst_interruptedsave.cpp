// A save that writes a file in place and is killed half-way leaves the file's
// complete old contents and a note naming the file; the next start finds
// them (only those whose writer is gone) and puts the old bytes back.
#include "common/Error.h"
#include "common/FileReplacer.h"
#include "common/InterruptedSave.h"
#include "common/SaveRecord.h"

#include "DiskFaults.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace mf;

namespace {

QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

QByteArray oldText(qsizetype size)
{
    QByteArray text;
    for (long line = 0; text.size() < size; ++line)
        text.append(QByteArray("<p>the old page, line ") + QByteArray::number(line) + "</p>\n");
    text.truncate(size);
    return text;
}

// What inplace_save_probe writes.
QByteArray probeText(qsizetype size)
{
    QByteArray text;
    for (long line = 0; text.size() < size; ++line)
        text.append(QByteArray("<p>new line ") + QByteArray::number(line) + "</p>\n");
    text.truncate(size);
    return text;
}

// A note and copy as a writer leaves them when it is killed during the write.
void leaveInterruptedSave(const QString &work, const QString &file, const QByteArray &old, bool complete = true,
                          bool writerAlive = false, SaveRecord *record = nullptr)
{
    SaveRecord local;
    SaveRecord &note = record ? *record : local;
    QDir().mkpath(work);
    QCOMPARE(note.create(work), 0);
    const QString copy = note.copyPathFor(QFileInfo(file).fileName());
    mft::writeFile(copy, old);
    if (complete)
        QCOMPARE(note.complete({file, QFileInfo(copy).fileName(), old.size()}), 0);
    if (!writerAlive)
        note.release();
}

} // namespace

class TstInterruptedSave : public QObject
{
    Q_OBJECT

private slots:
    // Killed (SIGKILL) at many points of a big save in place: before the
    // copy is whole, during the write, around the commit. Whatever the
    // point, the recovery leaves the file with the old text byte for byte,
    // or with the whole new text when the save had ended, and nothing in the
    // work folder.
    void killedSavesAreRestored_data()
    {
        QTest::addColumn<QString>("inPlaceBecause");
        QTest::newRow("hard-linked file") << "hard link";
        QTest::newRow("read-only folder") << "read-only folder";
    }

    void killedSavesAreRestored()
    {
        QFETCH(QString, inPlaceBecause);
        constexpr qsizetype Size = 2 * 1024 * 1024; // 32 slices
        QTemporaryDir plain, work;
        mft::ScratchMount scratch(4 * Size);
        QString path;
        if (inPlaceBecause == "hard link") {
            path = plain.filePath("page.htm");
            mft::writeFile(path, oldText(Size));
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData()), 0);
        } else {
            if (!scratch.isMounted())
                QSKIP("needs root to mount a tmpfs with a read-only view");
            mft::writeFile(scratch.filePath("page.htm"), oldText(Size));
            const QString view = scratch.readOnlyViewWithWritableFile("page.htm");
            QVERIFY(!view.isEmpty());
            path = view + "/page.htm";
        }
        const QByteArray old = oldText(Size);
        const QByteArray fresh = probeText(Size);
        for (int round = 0; round < 24; ++round) {
            mft::writeFile(path, old);
            // Even rounds stop the writer after a slice and kill it there;
            // odd rounds kill it while it runs, after 0, 2, 4... lines of progress.
            const int pause = round % 2 == 0 ? round : -1;
            const int linesBeforeKill = round % 2 == 0 ? -1 : round - 1;
            QProcess probe;
            probe.start(QStringLiteral(MF_INPLACE_SAVE_PROBE),
                        {path, work.path(), QString::number(Size), QString::number(pause)});
            QVERIFY2(probe.waitForStarted(10000), qPrintable(probe.errorString()));
            int lines = 0;
            bool paused = false;
            for (;;) {
                while (probe.canReadLine()) {
                    paused = paused || probe.readLine().startsWith("paused");
                    ++lines;
                }
                if (paused || (pause < 0 && lines > linesBeforeKill))
                    break;
                if (!probe.waitForReadyRead(10000))
                    break; // it ended, or went silent: the checks below tell
            }
            QVERIFY(pause < 0 || paused);
            ::kill(pid_t(probe.processId()), SIGKILL);
            QVERIFY(probe.waitForFinished(10000));

            const QByteArray left = mft::readFile(path);
            const bool wasTorn = left != old && left != fresh;
            if (paused)
                QVERIFY2(wasTorn, qPrintable(QString("round %1").arg(round)));

            std::vector<InterruptedSave> found = InterruptedSave::findIn(work.path());
            QVERIFY2(found.size() <= 1, qPrintable(QString("round %1").arg(round)));
            if (wasTorn)
                QCOMPARE(found.size(), size_t(1));
            for (InterruptedSave &save : found) {
                QCOMPARE(save.file(), path);
                save.restore(work.path());
            }
            const QByteArray after = mft::readFile(path);
            QVERIFY2(after == old || (found.empty() && after == fresh), qPrintable(QString("round %1").arg(round)));
            QCOMPARE(entries(work.path()), QStringList());
        }
    }

    // What the look at the work folder makes of what a writer left.
    void findTidiesWhatHoldsNothing_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("offered");
        QTest::addColumn<QStringList>("left"); // what stays in the work folder: "note", "copy"
        QTest::newRow("torn file, writer gone") << "torn" << 1 << QStringList{"copy", "note"};
        QTest::newRow("file as it was: killed before the write") << "unchanged" << 0 << QStringList{};
        QTest::newRow("note never completed") << "incomplete" << 0 << QStringList{};
        QTest::newRow("copy removed by hand") << "no copy" << 0 << QStringList{};
        QTest::newRow("writer still at work") << "locked" << 0 << QStringList{"copy", "note"};
        QTest::newRow("file deleted since") << "file gone" << 1 << QStringList{"copy", "note"};
    }

    void findTidiesWhatHoldsNothing()
    {
        QFETCH(QString, state);
        QFETCH(int, offered);
        QFETCH(QStringList, left);
        QTemporaryDir dir, work;
        const QString path = dir.filePath("page.htm");
        const QByteArray old = "<p>old</p>\n";
        mft::writeFile(path, state == "unchanged" ? old : QByteArray("<p>ne"));
        SaveRecord writer;
        leaveInterruptedSave(work.path(), path, old, state != "incomplete", state == "locked", &writer);
        if (state == "no copy") {
            for (const QString &name : entries(work.path()))
                if (!name.endsWith(SaveRecord::NoteSuffix))
                    QVERIFY(QFile::remove(work.filePath(name)));
        }
        if (state == "file gone")
            QVERIFY(QFile::remove(path));

        const std::vector<InterruptedSave> found = InterruptedSave::findIn(work.path());
        QCOMPARE(int(found.size()), offered);
        if (offered) {
            QCOMPARE(found.front().file(), path);
            QCOMPARE(mft::readFile(found.front().copy()), old);
        }
        QStringList kinds;
        for (const QString &name : entries(work.path()))
            kinds << (name.endsWith(SaveRecord::NoteSuffix) ? "note" : "copy");
        QCOMPARE(kinds, left);
    }

    // A note that is offered stays locked while it is: another copy of the
    // program starting meanwhile does not offer it too.
    void offeredSaveIsNotOfferedTwice()
    {
        QTemporaryDir dir, work;
        const QString path = dir.filePath("page.htm");
        mft::writeFile(path, "torn");
        leaveInterruptedSave(work.path(), path, "whole old text");
        std::vector<InterruptedSave> first = InterruptedSave::findIn(work.path());
        QCOMPARE(first.size(), size_t(1));
        QCOMPARE(InterruptedSave::findIn(work.path()).size(), size_t(0));
        first.clear();
        QCOMPARE(InterruptedSave::findIn(work.path()).size(), size_t(1));
    }

    void restoreAndDiscard_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restore") << true;
        QTest::newRow("keep current") << false;
    }

    void restoreAndDiscard()
    {
        QFETCH(bool, restore);
        QTemporaryDir dir, work;
        const QString path = dir.filePath("page.htm");
        const QByteArray old = oldText(300000);
        mft::writeFile(path, "torn");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        leaveInterruptedSave(work.path(), path, old);
        std::vector<InterruptedSave> found = InterruptedSave::findIn(work.path());
        QCOMPARE(found.size(), size_t(1));
        if (restore)
            found.front().restore(work.path());
        else
            found.front().discard();
        QCOMPARE(mft::readFile(path), restore ? old : QByteArray("torn"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0640); // the file stays the same file
        QCOMPARE(entries(work.path()), QStringList());
        QCOMPARE(entries(dir.path()), QStringList{"page.htm"});
        QCOMPARE(InterruptedSave::findIn(work.path()).size(), size_t(0));
    }

    // A restore that fails says why and keeps the copy for another try.
    void failedRestoreKeepsTheCopy()
    {
        QTemporaryDir dir, work;
        const QString path = dir.filePath("gone/page.htm");
        mft::writeFile(path, "torn");
        leaveInterruptedSave(work.path(), path, "old");
        QVERIFY(QDir(dir.filePath("gone")).removeRecursively());
        {
            std::vector<InterruptedSave> found = InterruptedSave::findIn(work.path());
            QCOMPARE(found.size(), size_t(1));
            try {
                found.front().restore(work.path());
                QFAIL("no error");
            } catch (const Error &e) {
                QVERIFY2(e.message().contains(path), qPrintable(e.message()));
                QVERIFY2(e.message().contains("No such file or directory"), qPrintable(e.message()));
            }
        }
        QCOMPARE(entries(work.path()).size(), 2);
        QCOMPARE(InterruptedSave::findIn(work.path()).size(), size_t(1));
    }

    // The note keeps any path: line breaks, "=", non-ASCII letters.
    void noteKeepsAnyPath()
    {
        const SaveRecord::Contents contents{"/web/a=b\nc/caf\u00e9 100%.htm", "old-abc-caf\u00e9.htm", 42};
        const std::optional<SaveRecord::Contents> back = SaveRecord::parse(SaveRecord::format(contents));
        QVERIFY(back);
        QCOMPARE(back->target, contents.target);
        QCOMPARE(back->copyName, contents.copyName);
        QCOMPARE(back->size, contents.size);
        const QByteArray whole = SaveRecord::format(contents);
        for (qsizetype cut = 0; cut < whole.size(); ++cut)
            QVERIFY2(!SaveRecord::parse(whole.left(cut)), qPrintable(QString::number(cut)));
    }
};

QTEST_GUILESS_MAIN(TstInterruptedSave)
#include "tst_interruptedsave.moc"
