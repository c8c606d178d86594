// At start the program offers back the old contents of a file whose save in
// place was killed half-way: Restore puts them back byte for byte, Keep
// Current deletes the copy, Show Folder shows where it is and asks again at
// the next start.
#include "common/FileReplacer.h"
#include "main/StartupRecovery.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace mf;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QByteArray oldText()
{
    QByteArray text;
    for (int line = 0; line < 20000; ++line)
        text.append("<p>the page before the save, line " + QByteArray::number(line) + "</p>\n");
    return text;
}

// Saves `path` in place (it has a second hard link) in a child process that
// is killed after the first bytes are written.
bool killSaveHalfWay(const QString &path, const QString &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        FileReplacer out(path, work);
        out.write("<p>torn", 7);
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

} // namespace

class TstStartupRecovery : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<bool>("copyKept");
        QTest::newRow("Restore") << int(QMessageBox::Yes) << true << false;
        QTest::newRow("Keep Current") << int(QMessageBox::Discard) << false << false;
        QTest::newRow("Show Folder") << int(QMessageBox::Open) << false << true;
    }

    void answers()
    {
        QFETCH(int, answer);
        QFETCH(bool, restored);
        QFETCH(bool, copyKept);
        QTemporaryDir dir, work;
        const QString path = dir.filePath("page.htm");
        const QByteArray old = oldText();
        mft::writeFile(path, old);
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData()), 0);
        QVERIFY(killSaveHalfWay(path, work.path()));
        const QByteArray torn = mft::readFile(path);
        QVERIFY(torn.startsWith("<p>torn"));
        QCOMPARE(entries(work.path()).size(), 2);

        QStringList shown;
        {
            mft::ModalAnswer box{QMessageBox::StandardButton(answer)};
            StartupRecovery::run(work.path(), nullptr, [&](const QString &folder) { shown << folder; });
            QVERIFY(box.seen().seen);
            QCOMPARE(box.seen().title, QStringLiteral("Interrupted save"));
            QCOMPARE(box.seen().icon, QMessageBox::Warning);
            QCOMPARE(box.seen().buttons, QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Open);
            QCOMPARE(box.seen().defaultButton, QMessageBox::Yes);
            QVERIFY2(box.seen().text.contains("\"" + path + "\""), qPrintable(box.seen().text));
            QVERIFY2(box.seen().text.contains("\"" + work.path() + "/old-"), qPrintable(box.seen().text));
        }
        QCOMPARE(mft::readFile(path), restored ? old : torn);
        QCOMPARE(mft::readFile(path + ".link"), restored ? old : torn); // the same file still
        QCOMPARE(entries(work.path()).size(), copyKept ? 2 : 0);
        QCOMPARE(shown, copyKept ? QStringList{work.path()} : QStringList{});

        // Asked again at the next start only while the copy is kept.
        mft::ModalAnswer next(QMessageBox::Yes);
        StartupRecovery::run(work.path(), nullptr, [](const QString &) {});
        QCOMPARE(next.seen().seen, copyKept);
        if (copyKept)
            QCOMPARE(mft::readFile(path), old);
        QCOMPARE(entries(work.path()), QStringList());
    }

    // A save killed before it changed the file leaves nothing to ask about.
    void nothingToAsk()
    {
        QTemporaryDir dir, work;
        const QString path = dir.filePath("page.htm");
        mft::writeFile(path, "<p>torn and more</p>"); // what the killed save wrote is what the file held
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData()), 0);
        QVERIFY(killSaveHalfWay(path, work.path()));
        mft::ModalAnswer box(QMessageBox::Yes, 500);
        StartupRecovery::run(work.path());
        QVERIFY(!box.seen().seen);
        QCOMPARE(entries(work.path()), QStringList());
    }
};

QTEST_MAIN(TstStartupRecovery)
#include "tst_startuprecovery.moc"
