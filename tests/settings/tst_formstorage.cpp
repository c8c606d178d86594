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

    QTest::newRow("values in range: nothing to tell")
        << QByteArray("[frMain]\r\nEditor_ExtraLineSpacing=4\r\nEditor_TabWidth=3\r\n") << QStringList() << 4 << 3;
    QTest::newRow("a placement value that is not an integer")
        << QByteArray("[frMain]\r\nShowCmd=abc\r\nEditor_TabWidth=3\r\n")
        << QStringList{"'abc' is not a valid integer value"} << 0 << 3;
    QTest::newRow("extra line spacing that blanks the editor")
        << QByteArray("[frMain]\r\nEditor_ExtraLineSpacing=2147483647\r\n")
        << QStringList{"These settings in %1 are outside the values the editor can show and were changed:",
                       "Extra line spacing (frMain\\Editor_ExtraLineSpacing) is 2147483647, outside 0 to 20: "
                       "20 is used."}
        << 20 << 8;
    QTest::newRow("both in one text")
        << QByteArray("[frMain]\r\nShowCmd=abc\r\nEditor_TabWidth=0\r\nEditor_ExtraLineSpacing=2147483647\r\n")
        << QStringList{"'abc' is not a valid integer value",
                       "These settings in %1 are outside the values the editor can show and were changed:",
                       "Tab width (frMain\\Editor_TabWidth) is 0, outside 1 to 64: 1 is used.",
                       "Extra line spacing (frMain\\Editor_ExtraLineSpacing) is 2147483647, outside 0 to 20: "
                       "20 is used."}
        << 20 << 1;
}

void TestFormStorage::restoreTellsOnce()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, told);
    QFETCH(int, spacing);
    QFETCH(int, tabWidth);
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

    // What the editor shows is what is stored at the close.
    storage.store(window, editor);
    QCOMPARE(storage.storage().readString(QStringLiteral("frMain\\Editor_ExtraLineSpacing")),
             std::optional<QString>(QString::number(spacing)));
    QCOMPARE(storage.storage().readString(QStringLiteral("frMain\\Editor_TabWidth")),
             std::optional<QString>(QString::number(tabWidth)));
}

QTEST_MAIN(TestFormStorage)
#include "tst_formstorage.moc"
