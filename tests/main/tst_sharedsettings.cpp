// Two copies of the program write their settings: neither loses what the
// other wrote. The second copy is this test program run again as a child
// that holds a real main window and takes its commands from standard input.
#include "main/MainWindow.h"
#include "settings/ProfileFile.h"
#include "TestSupport.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <string>

using namespace mf;

namespace {

const char ChildOption[] = "--window-child";

// The child: a main window over the folders under root; "open PATH" loads a
// document, "quit" closes the program as the user would.
int runChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[2]);
    const Folders folders(root, root, root + QStringLiteral("/settings"), root + QStringLiteral("/work"));
    auto window = std::make_unique<MainWindow>(folders);
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("open ", 0) == 0)
            window->LoadDocument(QString::fromStdString(line.substr(5)));
        else if (line == "quit")
            window.reset();
        std::cout << "ok" << std::endl;
        if (!window)
            break;
    }
    return 0;
}

class Child
{
public:
    explicit Child(const QString &root)
    {
        m_process.start(QCoreApplication::applicationFilePath(), {QLatin1String(ChildOption), root});
        expect("ready");
    }
    ~Child() { m_process.waitForFinished(10000); }

    void send(const QString &command)
    {
        m_process.write(command.toLocal8Bit() + '\n');
        expect("ok");
    }

private:
    void expect(const QByteArray &word)
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(20000))
                QFAIL("the child did not answer");
        QCOMPARE(m_process.readLine().trimmed(), word);
    }

    QProcess m_process;
};

} // namespace

class TstSharedSettings : public QObject
{
    Q_OBJECT

    mft::DocFolder m_docs;

private slots:
    // Both windows open with the same (empty) list, each loads a file, and
    // they close one after the other: "mf.ini" keeps both files, the one
    // loaded last first, whichever window closes last.
    void twoProcessesKeepBothRecentFiles_data()
    {
        QTest::addColumn<bool>("firstClosesFirst");
        QTest::newRow("first window closes first") << true;
        QTest::newRow("second window closes first") << false;
    }

    void twoProcessesKeepBothRecentFiles()
    {
        QFETCH(bool, firstClosesFirst);
        mft::TempAppDir app;
        const QString x = m_docs.document("x.htm", "x");
        const QString y = m_docs.document("y.htm", "y");
        Child first(app.path());
        Child second(app.path());
        first.send("open " + x);
        second.send("open " + y);
        (firstClosesFirst ? first : second).send("quit");
        (firstClosesFirst ? second : first).send("quit");

        const ProfileFile mru(app.settingsPath("mf.ini"));
        QCOMPARE(mru.sectionKeys("MRUList"), (QStringList{"MRU1", "MRU2"}));
        QCOMPARE(mru.readString("MRUList", "MRU1"), y);
        QCOMPARE(mru.readString("MRUList", "MRU2"), x);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], ChildOption) == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TstSharedSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharedsettings.moc"
