// storage.ini applied to a window and its editor at the first show: what the
// user is told about it comes back as one text, so start-up shows at most one box.
#include "TestSupport.h"
#include "editor/CodeEditor.h"
#include "settings/FormStorage.h"

#include <QTest>
#include <QWidget>

using namespace mf;

class TestFormStorage : public QObject
{
    Q_OBJECT
private slots:
    void restoreTellsOnce_data();
    void restoreTellsOnce();
};

void TestFormStorage::restoreTellsOnce_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("told"); // "%1" stands for the file's path
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("tabWidth");
    QTest::addColumn<QStringList>("stored"); // extra line spacing and tab width after the close

    QTest::newRow("values in range: nothing to tell")
        << QByteArray("[frMain]\r\nEditor_ExtraLineSpacing=4\r\nEditor_TabWidth=3\r\n") << QStringList() << 4 << 3
        << QStringList{"4", "3"};
    // The restore stops at the bad value: the editor keeps what it had, and
    // the file keeps the user's settings, which were never shown.
    QTest::newRow("a placement value that is not an integer")
        << QByteArray("[frMain]\r\nShowCmd=abc\r\nEditor_TabWidth=3\r\n")
        << QStringList{"'abc' is not a valid integer value"} << 0 << 8 << QStringList{"<missing>", "3"};
    QTest::newRow("a form version below 0: nothing restored")
        << QByteArray("[frMain]\r\nFormVersion=-1\r\nEditor_TabWidth=3\r\n") << QStringList() << 0 << 8
        << QStringList{"<missing>", "3"};
    QTest::newRow("extra line spacing that blanks the editor")
        << QByteArray("[frMain]\r\nEditor_ExtraLineSpacing=2147483647\r\n")
        << QStringList{"These settings in %1 are outside the values the editor can show and were changed:",
                       "Extra line spacing (frMain\\Editor_ExtraLineSpacing) is 2147483647, outside 0 to 20: "
                       "20 is used."}
        << 20 << 8 << QStringList{"20", "8"};
    QTest::newRow("out of range after a bad placement value: only the error")
        << QByteArray("[frMain]\r\nShowCmd=abc\r\nEditor_TabWidth=0\r\nEditor_ExtraLineSpacing=2147483647\r\n")
        << QStringList{"'abc' is not a valid integer value"} << 0 << 8 << QStringList{"2147483647", "0"};
    QTest::newRow("two values out of range in one text")
        << QByteArray("[frMain]\r\nEditor_TabWidth=0\r\nEditor_ExtraLineSpacing=2147483647\r\n")
        << QStringList{"These settings in %1 are outside the values the editor can show and were changed:",
                       "Tab width (frMain\\Editor_TabWidth) is 0, outside 1 to 64: 1 is used.",
                       "Extra line spacing (frMain\\Editor_ExtraLineSpacing) is 2147483647, outside 0 to 20: "
                       "20 is used."}
        << 20 << 1 << QStringList{"20", "1"};
}

void TestFormStorage::restoreTellsOnce()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, told);
    QFETCH(int, spacing);
    QFETCH(int, tabWidth);
    QFETCH(QStringList, stored);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("storage.ini"));
    mft::writeFile(path, file);

    FormStorage storage(path, QStringLiteral("frMain"), dir.filePath(QStringLiteral("work")));
    storage.load();
    QWidget window;
    CodeEditor editor(&window);
    editor.setObjectName(QStringLiteral("Editor"));
    QCOMPARE(storage.restore(window, editor), told.join(QLatin1Char('\n')).arg(path));
    QCOMPARE(int(editor.SendScintilla(QsciScintillaBase::SCI_GETEXTRAASCENT)
                 + editor.SendScintilla(QsciScintillaBase::SCI_GETEXTRADESCENT)),
             spacing);
    QCOMPARE(editor.tabWidth(), tabWidth);

    // What the editor shows is what is stored at the close, unless the editor
    // was never given the file's values and still has its own.
    storage.store(window, editor);
    const auto value = [&](const char *key) {
        return storage.storage().readString(QLatin1String(key)).value_or(QStringLiteral("<missing>"));
    };
    QCOMPARE((QStringList{value("frMain\\Editor_ExtraLineSpacing"), value("frMain\\Editor_TabWidth")}), stored);
    QCOMPARE(value("frMain\\ShowCmd"), QStringLiteral("1"));

    // A change made after all is stored.
    editor.setTabWidth(5);
    storage.store(window, editor);
    QCOMPARE(value("frMain\\Editor_TabWidth"), QStringLiteral("5"));
}

QTEST_MAIN(TestFormStorage)
#include "tst_formstorage.moc"
