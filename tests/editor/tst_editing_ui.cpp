// The editor control's change announcements while the user edits.
#include "editor/CodeEditor.h"

#include <QtTest>

using namespace mf;
using B = QsciScintillaBase;

class TestEditingUi : public QObject
{
    Q_OBJECT
private slots:
    void typedKeyIsAnnouncedAfterTheChange_data();
    void typedKeyIsAnnouncedAfterTheChange();
    void programChangesAreAnnouncedOnceAfterwards();
    void noInsertOrDeleteNotificationReachesTheControl();
    void firstEditsAfterALoadKeepTheStorage_data();
    void firstEditsAfterALoadKeepTheStorage();
};

namespace {

void press(CodeEditor &editor, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&editor, &event);
}

} // namespace

void TestEditingUi::typedKeyIsAnnouncedAfterTheChange_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("linesChanged");
    QTest::newRow("letter") << int(Qt::Key_X) << QStringLiteral("x") << QByteArray("abxc\nd") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return) << QStringLiteral("\r") << QByteArray("ab\nc\nd") << 1;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << QString() << QByteArray("ac\nd") << 0;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << QString() << QByteArray("ab\nd") << 0;
}

void TestEditingUi::typedKeyIsAnnouncedAfterTheChange()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QByteArray, after);
    QFETCH(int, linesChanged);
    CodeEditor editor;
    editor.SendScintilla(B::SCI_SETTEXT, "abc\nd");
    editor.SendScintilla(B::SCI_GOTOPOS, 2ul);
    QApplication::processEvents();
    QList<QByteArray> seen;
    connect(&editor, &QsciScintilla::textChanged, &editor,
            [&] { seen << QByteArray(editor.characterPointer(), int(editor.textLength())); });
    QSignalSpy lines(&editor, &QsciScintilla::linesChanged);
    // Told as soon as the key is handled, with the change already made.
    press(editor, Qt::Key(key), text);
    QCOMPARE(seen, QList<QByteArray>{after});
    QCOMPARE(lines.count(), linesChanged);
    QApplication::processEvents();
    QCOMPARE(seen.size(), 1);
}

void TestEditingUi::programChangesAreAnnouncedOnceAfterwards()
{
    CodeEditor editor;
    editor.SendScintilla(B::SCI_SETTEXT, "one");
    QApplication::processEvents();
    QSignalSpy text(&editor, &QsciScintilla::textChanged);
    QSignalSpy lines(&editor, &QsciScintilla::linesChanged);
    editor.SendScintilla(B::SCI_INSERTTEXT, 0ul, "zero\r\n");
    editor.SendScintilla(B::SCI_DELETERANGE, 6ul, 1L);
    editor.SendScintilla(B::SCI_UNDO);
    QApplication::processEvents();
    QCOMPARE(text.count(), 1);
    QCOMPARE(lines.count(), 1);
    QCOMPARE(editor.lineCount(), 2);
    // No change, no announcement.
    QApplication::processEvents();
    QCOMPARE(text.count(), 1);
}

void TestEditingUi::noInsertOrDeleteNotificationReachesTheControl()
{
    // For each notification of an insertion or a deletion QScintilla counts
    // the characters from the start of the document to the change, which
    // made every key at the end of a big page cost most of a second.
    CodeEditor editor;
    editor.SendScintilla(B::SCI_SETTEXT, "abc\r\ndef");
    editor.SendScintilla(B::SCI_GOTOPOS, 8ul);
    int counted = 0;
    connect(&editor, &QsciScintillaBase::SCN_MODIFIED, &editor, [&](int, int type) {
        if (type & (B::SC_MOD_INSERTTEXT | B::SC_MOD_DELETETEXT))
            ++counted;
    });
    press(editor, Qt::Key_X, QStringLiteral("x"));
    press(editor, Qt::Key_Backspace, QString());
    press(editor, Qt::Key_Z, QStringLiteral("z"), Qt::ControlModifier);
    editor.SendScintilla(B::SCI_INSERTTEXT, 0ul, "y");
    editor.SendScintilla(B::SCI_REDO);
    QApplication::processEvents();
    QCOMPARE(counted, 0);
    QVERIFY(editor.isDocumentModified());
}

void TestEditingUi::firstEditsAfterALoadKeepTheStorage_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("loaded") << false;
    QTest::newRow("replaced by tidied text") << true;
}

void TestEditingUi::firstEditsAfterALoadKeepTheStorage()
{
    // A document loaded to its exact size left Scintilla no room: the first
    // edit copied the whole text and its styles into fresh memory (most of a
    // second on a big page). The load, and the tidied text replacing the
    // old, leave room for edits.
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "<p>line " + QByteArray::number(i) + "</p>\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    CodeEditor editor;
    if (replaced)
        editor.replaceTextFromFile(path);
    else
        editor.loadFile(path);
    const auto storage = [&] { return editor.SendScintilla(B::SCI_GETRANGEPOINTER, 0ul, 1L); };
    const long before = storage();
    editor.SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(editor.textLength()));
    press(editor, Qt::Key_X, QStringLiteral("x"));
    editor.SendScintilla(B::SCI_GOTOPOS, 0ul);
    for (int i = 0; i < 100; ++i)
        press(editor, Qt::Key_Return, QStringLiteral("\r"));
    QCOMPARE(storage(), before);
    QCOMPARE(editor.textLength(), qint64(text.size()) + 101);
    QCOMPARE(QByteArray(editor.characterPointer() + 100, int(text.size())), text);
}

QTEST_MAIN(TestEditingUi)
#include "tst_editing_ui.moc"
