// Run tidy with a selection tidies that part of the page only: it replaces
// just the selection as one undo step, and the messages and their markers are
// on the page's lines.
#include "editor/CodeEditor.h"
#include "main/MainWindow.h"
#include "main/TidyController.h"
#include "tidy/MessageList.h"
#include "tidy/MessageMarkers.h"
#include "tidy/TidyRun.h"
#include "TestSupport.h"

#include <QTest>

using namespace mf;
using Sci = QsciScintillaBase;

namespace {

const QByteArray Head = "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n";
const QByteArray Tail = "<p>after</p>\n</body>\n</html>\n";

// Selects from the start of line `from` to the start of line `to` (from 1).
void selectLines(CodeEditor *editor, int from, int to)
{
    const long start = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(from - 1));
    const long end = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(to - 1));
    editor->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(start), end);
}

} // namespace

class TstTidySelection : public QObject
{
    Q_OBJECT

    mft::DocFolder m_docs;

private slots:
    void fragmentInPlace_data()
    {
        QTest::addColumn<QByteArray>("part");     // the selected lines, from line 7 on
        QTest::addColumn<QByteArray>("tidied");   // what they become; empty: left as they are
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<int>>("marked");   // the lines the markers are on

        QTest::newRow("warnings on the page's lines")
            << QByteArray("<ul><li>one\n<li><img src=\"a.png\">\n")
            << QByteArray("<ul>\n  <li>one\n  </li>\n  <li>\n    <img src=\"a.png\">\n  </li>\n</ul>\n")
            << QStringList{"line 11 column 5 - Warning: <img> lacks \"alt\" attribute"} << QList<int>{11};
        QTest::newRow("errors leave the text alone")
            << QByteArray("<p>fine</p>\n<foo>x</foo>\n") << QByteArray()
            << QStringList{TidyRun::summaryText(), "line 8 column 1 - Error: <foo> is not recognized!"} << QList<int>{8};
    }

    void fragmentInPlace()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        QFETCH(QByteArray, part);
        QFETCH(QByteArray, tidied);
        QFETCH(QStringList, messages);
        QFETCH(QList<int>, marked);
        mft::TempAppDir app;
        const QByteArray page = Head + part + Tail;
        MainWindow w(app.folders(), {m_docs.document("page.htm", page)});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        selectLines(w.editor(), 7, 7 + int(part.count('\n')));

        w.runCommand(CommandId::RunTidy1);
        QTRY_VERIFY_WITH_TIMEOUT(!w.tidy()->isRunning(), 30000);
        QStringList listed;
        for (const TidyMessage &m : w.messageList()->messages()->entries())
            listed << m.Text;
        QCOMPARE(listed, messages);
        QList<int> lines;
        for (int row = 0; row < w.messageList()->messages()->rowCount(); ++row)
            if (const int line = w.markers()->lineOf(row); line > 0)
                lines << line;
        QCOMPARE(lines, marked);

        if (tidied.isEmpty()) {
            QCOMPARE(mft::editorBytes(w.editor()), page);
            QVERIFY(!w.editor()->isDocumentModified());
            return;
        }
        // Only the selection changed, and it stays selected.
        QCOMPARE(mft::editorBytes(w.editor()), Head + tidied + Tail);
        QCOMPARE(w.editor()->selectedText().toUtf8(), tidied);
        QVERIFY(w.editor()->isDocumentModified());
        // A click on the message goes to the page's line.
        w.messageList()->setCurrentIndex(w.messageList()->messages()->index(0));
        w.VTmsgClick();
        QCOMPARE(w.editor()->caretLine(), marked.first());
        // One Ctrl+Z brings back exactly what was there.
        w.editor()->setFocus();
        QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(mft::editorBytes(w.editor()), page);
        w.editor()->setDocumentModified(false);
    }

    // Check and a run without a selection still take the whole page.
    void noSelectionTidiesThePage()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::TempAppDir app;
        MainWindow w(app.folders(), {m_docs.document("whole.htm", Head + "<p>x\n" + Tail)});
        w.show();
        w.runCommand(CommandId::RunTidy1);
        QTRY_VERIFY_WITH_TIMEOUT(!w.tidy()->isRunning(), 30000);
        QVERIFY2(mft::editorBytes(w.editor()).startsWith("<!DOCTYPE html>\n<html>\n  <head>"), mft::editorBytes(w.editor()).constData());
        w.editor()->setDocumentModified(false);
    }
};

QTEST_MAIN(TstTidySelection)
#include "tst_tidyselection_ui.moc"
