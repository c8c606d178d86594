// Where the editor's lines start after text goes in, in one piece or cut
// anywhere (a CR LF too), at the end or in the middle of a text already
// there: CR, LF and CR LF each end a line.
#include <Qsci/qsciscintilla.h>
#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

// The line starts a text has: 0, and the byte after every line end.
QList<qint64> expectedStarts(const QByteArray &text)
{
    QList<qint64> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            starts << i + 1;
    }
    return starts;
}

QList<qint64> editorStarts(QsciScintilla &editor)
{
    QList<qint64> starts;
    const long lines = editor.SendScintilla(Sci::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line)
        starts << editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return starts;
}

void insertAt(QsciScintilla &editor, qint64 at, const QByteArray &bytes)
{
    editor.SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(at), long(at));
    editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

} // namespace

class TestLineStartsUi : public QObject
{
    Q_OBJECT
private slots:
    void linesStartAfterEveryBreak_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("LF") << QByteArray("ab\ncd\n\nef");
        QTest::newRow("CR LF") << QByteArray("ab\r\ncd\r\n\r\n");
        QTest::newRow("CR") << QByteArray("\rab\rcd\r\r");
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\n\r\r\ne");
        QTest::newRow("no break") << QByteArray("abc");
    }

    void linesStartAfterEveryBreak()
    {
        QFETCH(QByteArray, text);
        const QByteArray around("x\r\ny");
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            // At the end: the text in two pieces.
            QsciScintilla appended;
            insertAt(appended, 0, text.left(cut));
            insertAt(appended, cut, text.mid(cut));
            QCOMPARE(editorStarts(appended), expectedStarts(text));
            // In the middle of a CR LF already there, and of the text itself.
            QsciScintilla inside;
            insertAt(inside, 0, around);
            insertAt(inside, 2, text.mid(cut));
            insertAt(inside, 2, text.left(cut));
            QCOMPARE(editorStarts(inside), expectedStarts(around.left(2) + text + around.mid(2)));
        }
    }
};

QTEST_MAIN(TestLineStartsUi)
#include "tst_linestarts_ui.moc"
