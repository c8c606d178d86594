// The messages of a tidy run in the editor: markers in their margin that move
// with edits and go with the list, hover texts, F8 and Shift+F8, and Enter and
// Ctrl+C in the list.
#include "editor/CodeEditor.h"
#include "main/CommandSet.h"
#include "main/MainWindow.h"
#include "main/TidyController.h"
#include "tidy/MessageList.h"
#include "tidy/MessageMarkers.h"
#include "tidy/TidyRun.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

using namespace mf;
using Sci = QsciScintillaBase;

namespace {

QByteArray numberedLines(int n)
{
    QByteArray text;
    for (int i = 1; i <= n; ++i)
        text += "<p>" + QByteArray::number(i) + "</p>\n";
    return text;
}

// Pass 2 reports a warning on line 3, an error on line 7, a line past the end
// and a line without a number; the text comes back unchanged.
const QByteArray ReportingTidy =
    "#!/bin/sh\n"
    "case \"$6\" in\n"
    "  *errsx1.txt) : > \"$6\"; cp \"$7\" \"$4\" ;;\n"
    "  *) printf 'line 3 column 1 - Warning: three\\nline 7 column 2 - Warning: an Error on <seven>\\n"
    "line 900 column 1 - Warning: past the end\\nInfo: Warning without a line\\n' > \"$6\"; cat \"$7\" > \"$4\" ;;\n"
    "esac\n";

// The message markers on a line (from 1), as a bit mask of marker numbers.
unsigned markersOn(const CodeEditor *editor, int line)
{
    return unsigned(editor->SendScintilla(Sci::SCI_MARKERGET, static_cast<unsigned long>(line - 1)))
           & (0xFu << MessageMarkers::FirstMarker);
}

unsigned kindBit(int kind)
{
    return 1u << (MessageMarkers::FirstMarker + kind);
}

} // namespace

class TstMessageMarkers : public QObject
{
    Q_OBJECT

    mft::DocFolder m_docs;
    std::unique_ptr<mft::TempAppDir> m_app;
    std::unique_ptr<MainWindow> m_window;

    MainWindow &window() { return *m_window; }

    // A window after a run over 20 numbered lines.
    void runOnNumberedLines()
    {
        m_app = std::make_unique<mft::TempAppDir>();
        m_app->installFakeTidy(ReportingTidy);
        m_window = std::make_unique<MainWindow>(m_app->folders(), QStringList{m_docs.document("lines.htm", numberedLines(20))});
        MainWindow &w = window();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.runCommand(CommandId::RunTidy1);
        QTRY_VERIFY_WITH_TIMEOUT(!w.tidy()->isRunning(), 30000);
        QCOMPARE(w.messageList()->messages()->rowCount(), 4);
    }

private slots:
    void cleanup()
    {
        if (m_window)
            m_window->editor()->setDocumentModified(false);
        m_window.reset();
        m_app.reset();
    }

    // Each message with a line inside the text marks it with its kind's icon.
    void runMarksTheLines()
    {
        runOnNumberedLines();
        MainWindow &w = window();
        QCOMPARE(markersOn(w.editor(), 3), kindBit(mkWarning));
        QCOMPARE(markersOn(w.editor(), 7), kindBit(mkError));
        for (int line : {1, 2, 4, 6, 8, 20, 21})
            QCOMPARE(markersOn(w.editor(), line), 0u);
        QCOMPARE(w.markers()->markerCount(), 2);
        QCOMPARE(w.markers()->lineOf(0), 3);
        QCOMPARE(w.markers()->lineOf(1), 7);
        QCOMPARE(w.markers()->lineOf(2), 0); // past the end
        QCOMPARE(w.markers()->lineOf(3), 0); // no line
        QCOMPARE(w.editor()->marginWidth(MessageMarkers::Margin), MessageMarkers::Width);
        // Shown in their own margin only, not beside the bookmarks or numbers.
        for (int margin : {0, 1})
            QCOMPARE(w.editor()->marginMarkerMask(margin) & int(0xF << MessageMarkers::FirstMarker), 0);
        QCOMPARE(w.editor()->marginMarkerMask(MessageMarkers::Margin), int(0xF << MessageMarkers::FirstMarker));
    }

    // Hovering a marker shows its message; elsewhere nothing.
    void hoverShowsTheMessage()
    {
        runOnNumberedLines();
        MainWindow &w = window();
        QWidget *viewport = w.editor()->viewport();
        const int x = w.editor()->marginWidth(0) + w.editor()->marginWidth(1) + MessageMarkers::Width / 2;
        const int lineHeight = int(w.editor()->SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL));
        const auto hover = [&](int line, int atX) {
            const QPoint pos(atX, (line - 1) * lineHeight + lineHeight / 2);
            QHelpEvent help(QEvent::ToolTip, pos, viewport->mapToGlobal(pos));
            QApplication::sendEvent(viewport, &help);
        };
        hover(7, x);
        QTRY_VERIFY(QToolTip::isVisible());
        // Shown as written, tags and all.
        QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(),
                 QStringLiteral("line 7 column 2 - Warning: an Error on <seven>"));
        hover(5, x);
        QTRY_VERIFY(!QToolTip::isVisible());
        QCOMPARE(w.markers()->textsAt(3), QStringList{"line 3 column 1 - Warning: three"});
    }

    // Edits move the markers with their lines, and a jump goes where the marker is now.
    void markersFollowEdits()
    {
        runOnNumberedLines();
        MainWindow &w = window();
        w.editor()->setCursorPosition(0, 0);
        w.editor()->insert("<p>new</p>\n<p>new</p>\n");
        QCOMPARE(markersOn(w.editor(), 3), 0u);
        QCOMPARE(markersOn(w.editor(), 5), kindBit(mkWarning));
        QCOMPARE(markersOn(w.editor(), 9), kindBit(mkError));
        QCOMPARE(w.markers()->lineOf(1), 9);
        w.messageList()->setCurrentIndex(w.messageList()->messages()->index(1));
        w.VTmsgClick();
        QCOMPARE(w.editor()->caretLine(), 9);
    }

    // F8 and Shift+F8 go to the next and previous message with a line, in
    // list order, round at the ends, choosing it in the list; from no entry
    // F8 takes the first and Shift+F8 the last.
    void nextAndPreviousMessage_data()
    {
        QTest::addColumn<QString>("keys"); // N next, P previous
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("F8 F8 F8") << "NNN" << QList<int>{0, 1, 0} << QList<int>{3, 7, 3};
        QTest::newRow("Shift+F8 Shift+F8") << "PP" << QList<int>{1, 0} << QList<int>{7, 3};
        QTest::newRow("F8 Shift+F8") << "NP" << QList<int>{0, 1} << QList<int>{3, 7};
    }

    void nextAndPreviousMessage()
    {
        QFETCH(QString, keys);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, lines);
        runOnNumberedLines();
        MainWindow &w = window();
        w.editor()->setFocus();
        QVERIFY(w.messageList()->focusedRow() < 0);
        for (int i = 0; i < keys.size(); ++i) {
            if (keys[i] == 'N')
                QTest::keyClick(w.editor(), Qt::Key_F8);
            else
                QTest::keyClick(w.editor(), Qt::Key_F8, Qt::ShiftModifier);
            QCOMPARE(w.messageList()->focusedRow(), rows[i]);
            QVERIFY(w.messageList()->selectionModel()->isRowSelected(rows[i], {}));
            QCOMPARE(w.editor()->caretLine(), lines[i]);
            QVERIFY(w.editor()->activeLineColor().isValid());
        }
        // The keys work from the list too.
        w.messageList()->setFocus();
        QTest::keyClick(w.messageList(), Qt::Key_F8);
        QCOMPARE(w.editor()->caretLine(), lines.last() == 3 ? 7 : 3);
    }

    void keysAreFree()
    {
        // F8 and Shift+F8 are not taken by another command.
        for (const CommandSpec &spec : CommandTable::commands())
            if (spec.id != CommandId::NextMessage1 && spec.id != CommandId::PrevMessage1)
                for (const QString &key : {spec.key, spec.key2})
                    QVERIFY2(key != "F8" && key != "Shift+F8", qPrintable(spec.name));
    }

    // Without markers F8 does nothing.
    void noMarkersNoJump()
    {
        mft::TempAppDir app;
        MainWindow w(app.folders(), {m_docs.document("plain.htm", numberedLines(5))});
        w.show();
        w.messageList()->messages()->append({{TidyRun::okText(), mkOk}});
        w.editor()->setCursorPosition(2, 0);
        w.runCommand(CommandId::NextMessage1);
        QCOMPARE(w.editor()->caretLine(), 3);
        QCOMPARE(w.messageList()->focusedRow(), -1);
    }

    // Enter in the list jumps as a click does; Ctrl+C copies the message.
    void enterAndCopyInTheList()
    {
        runOnNumberedLines();
        MainWindow &w = window();
        w.messageList()->setFocus();
        w.messageList()->setCurrentIndex(w.messageList()->messages()->index(1));
        QApplication::clipboard()->setText("before");
        w.editor()->SendScintilla(Sci::SCI_SETSEL, 0UL, 5L); // a selection Copy would take
        QTest::keyClick(w.messageList(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("line 7 column 2 - Warning: an Error on <seven>"));
        QTest::keyClick(w.messageList(), Qt::Key_Return);
        QCOMPARE(w.editor()->caretLine(), 7);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.editor()));
        // In the editor Ctrl+C is the editor's Copy again.
        w.editor()->SendScintilla(Sci::SCI_SETSEL, 0UL, 3L);
        QTest::keyClick(w.editor(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<p>"));
    }

    // The next run, a load and Close take the markers away.
    void clearedByRunLoadAndClose_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("next run") << 0;
        QTest::newRow("load") << 1;
        QTest::newRow("close") << 2;
    }

    void clearedByRunLoadAndClose()
    {
        QFETCH(int, how);
        runOnNumberedLines();
        MainWindow &w = window();
        if (how == 0) {
            m_app->installFakeTidy("#!/bin/sh\nexec sleep 100000\n");
            w.runCommand(CommandId::RunTidy1);
            QCOMPARE(w.markers()->markerCount(), 0);
            QCOMPARE(markersOn(w.editor(), 3), 0u);
            w.tidy()->stopAndWait();
        } else if (how == 1) {
            w.editor()->setDocumentModified(false);
            w.LoadDocument(m_docs.document("other.htm", numberedLines(20)));
        } else {
            w.editor()->setDocumentModified(false);
            w.runCommand(CommandId::Close1);
        }
        QCOMPARE(w.markers()->markerCount(), 0);
        for (int line = 1; line <= w.editor()->lineCount(); ++line)
            QCOMPARE(markersOn(w.editor(), line), 0u);
        QCOMPARE(w.editor()->marginWidth(MessageMarkers::Margin), 0);
    }
};

QTEST_MAIN(TstMessageMarkers)
#include "tst_messagemarkers.moc"
