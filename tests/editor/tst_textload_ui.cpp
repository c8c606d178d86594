// A page put into the editor a slice at a time: the top is there at once and
// read-only, the whole file at the end, and an abort leaves the document from
// before exactly as it was.
#include "editor/CodeEditor.h"
#include "editor/LanguageSet.h"
#include "editor/SchemeLexer.h"
#include "editor/TextLoad.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace mf;
using B = QsciScintillaBase;

namespace {

// A page of about `size` bytes of numbered lines, broken with `eol`.
QByteArray page(qint64 size, const QByteArray &eol)
{
    QByteArray text;
    text.reserve(size + 100);
    for (int i = 0; text.size() < size; ++i)
        text += "<p>line " + QByteArray::number(i) + " caf\xc3\xa9</p>" + eol;
    return text;
}

QByteArray editorText(CodeEditor &editor)
{
    return QByteArray(editor.characterPointer(), editor.textLength());
}

void finish(TextLoad &load)
{
    QTRY_VERIFY_WITH_TIMEOUT(!load.isRunning(), 20000);
}

} // namespace

class TestTextLoad : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void loadsInSlices_data();
    void loadsInSlices();
    void smallPageLoadsAtOnce();
    void abortPutsThePreviousDocumentBack_data();
    void abortPutsThePreviousDocumentBack();
    void editsDuringTheLoadAreRefused();
};

void TestTextLoad::loadsInSlices_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<int>("lineBreak");
    const qint64 size = TextLoad::FirstSlice + 3 * TextFile::ChunkSize + 1000;
    QTest::newRow("UTF-8, LF") << page(size, "\n") << true << int(LineBreak::LF);
    QTest::newRow("UTF-8, CR LF") << page(size, "\r\n") << true << int(LineBreak::CRLF);
    // What comes after the first slice decides: the top was shown as UTF-8.
    QTest::newRow("a Latin-1 byte past the first slice") << page(size, "\n") + "caf\xe9\n" << false
                                                         << int(LineBreak::LF);
}

void TestTextLoad::loadsInSlices()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, utf8);
    QFETCH(int, lineBreak);
    const QString path = write(QStringLiteral("slices.htm"), text);
    CodeEditor editor;
    editor.resize(600, 400);
    editor.show();
    TextLoad load(editor, path, nullptr, 0); // one chunk per later slice
    QSignalSpy progressed(&load, &TextLoad::progressed);
    QSignalSpy finished(&load, &TextLoad::finished);
    load.start();

    // The top of the page is there at once, shown as UTF-8, and read-only.
    QVERIFY(load.isRunning());
    QCOMPARE(load.loaded(), TextLoad::FirstSlice);
    QCOMPARE(editorText(editor), text.left(TextLoad::FirstSlice));
    QVERIFY(editor.isUtf8());
    QCOMPARE(editor.SendScintilla(B::SCI_GETREADONLY), 1L);
    QCOMPARE(finished.count(), 0);

    finish(load);
    QCOMPARE(load.end(), TextLoad::End::Loaded);
    QCOMPARE(finished.count(), 1);
    // After the first slice, and after each later chunk but the last.
    const qint64 later = text.size() - TextLoad::FirstSlice;
    QCOMPARE(progressed.count(), int((later + TextFile::ChunkSize - 1) / TextFile::ChunkSize));
    QCOMPARE(editorText(editor), text);
    QCOMPARE(editor.isUtf8(), utf8);
    QCOMPARE(load.info().utf8, utf8);
    QCOMPARE(int(load.info().lineBreak), lineBreak);
    QCOMPARE(int(editor.lineBreak()), lineBreak);
    QCOMPARE(editor.SendScintilla(B::SCI_GETREADONLY), 0L);
    QVERIFY(!editor.isUndoAvailable());
    QVERIFY(!editor.isDocumentModified());
    QCOMPARE(editor.lineCount(), int(text.count('\n')) + 1);
}

void TestTextLoad::smallPageLoadsAtOnce()
{
    const QByteArray text = page(TextLoad::FirstSlice, "\n").left(TextLoad::FirstSlice);
    const QString path = write(QStringLiteral("small.htm"), text);
    CodeEditor editor;
    TextLoad load(editor, path, nullptr);
    QSignalSpy finished(&load, &TextLoad::finished);
    load.start();
    QCOMPARE(load.end(), TextLoad::End::Loaded);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(editorText(editor), text);
    QCOMPARE(editor.SendScintilla(B::SCI_GETREADONLY), 0L);
}

void TestTextLoad::abortPutsThePreviousDocumentBack_data()
{
    QTest::addColumn<bool>("destroyed"); // else aborted
    QTest::addColumn<int>("slices");     // slices done before
    QTest::newRow("aborted after the first slice") << false << 0;
    QTest::newRow("aborted half-way") << false << 2;
    QTest::newRow("destroyed half-way") << true << 2;
}

void TestTextLoad::abortPutsThePreviousDocumentBack()
{
    QFETCH(bool, destroyed);
    QFETCH(int, slices);
    const QString path = write(QStringLiteral("abort.htm"), page(TextLoad::FirstSlice * 2, "\n"));
    LanguageSet languages;
    CodeEditor editor;
    editor.resize(600, 400);
    editor.show();
    auto *before = new SchemeLexer(SchemeLexer::Css, &languages, &editor);
    auto *after = new SchemeLexer(SchemeLexer::Multi, &languages, &editor);
    editor.setLexer(before);
    QByteArray old;
    for (int i = 0; i < 300; ++i)
        old += "p { margin: " + QByteArray::number(i) + "px; }\r\n";
    editor.SendScintilla(B::SCI_SETTEXT, 0ul, old.constData());
    editor.setLineBreak(LineBreak::CRLF);
    editor.SendScintilla(B::SCI_EMPTYUNDOBUFFER);
    editor.SendScintilla(B::SCI_INSERTTEXT, 0ul, "typed");
    editor.setDocumentModified(true);
    editor.SendScintilla(B::SCI_SETFIRSTVISIBLELINE, 120ul);
    editor.SendScintilla(B::SCI_SETXOFFSET, 40ul);
    editor.SendScintilla(B::SCI_SETSEL, 3000ul, 3010l);

    auto load = std::make_unique<TextLoad>(editor, path, after, 0);
    QSignalSpy finished(load.get(), &TextLoad::finished);
    load->start();
    QVERIFY(load->isRunning());
    QCOMPARE(editor.lexer(), after);
    QCOMPARE(editor.SendScintilla(B::SCI_GETXOFFSET), 0L); // the new page shows from its left edge
    QCOMPARE(editor.isDocumentModified(), false); // the new text is not modified
    // One slice (one chunk) at a time: a wait of any length would let the
    // whole page in on a fast machine.
    for (int i = 0; i < slices; ++i) {
        const qint64 target = TextLoad::FirstSlice + (i + 1) * TextFile::ChunkSize;
        for (int n = 0; n < 10000 && load->loaded() < target; ++n)
            QCoreApplication::processEvents();
        QCOMPARE(load->loaded(), target);
    }
    if (destroyed) {
        load.reset();
        QCOMPARE(finished.count(), 0);
    } else {
        load->abort();
        QCOMPARE(load->end(), TextLoad::End::Aborted);
        QCOMPARE(finished.count(), 1);
    }
    QCOMPARE(editorText(editor), "typed" + old);
    QCOMPARE(editor.lexer(), before);
    QVERIFY(editor.isDocumentModified());
    QCOMPARE(int(editor.lineBreak()), int(LineBreak::CRLF));
    QCOMPARE(editor.SendScintilla(B::SCI_GETREADONLY), 0L);
    QCOMPARE(editor.SendScintilla(B::SCI_GETFIRSTVISIBLELINE), 120L);
    QCOMPARE(editor.SendScintilla(B::SCI_GETXOFFSET), 40L);
    QCOMPARE(editor.SendScintilla(B::SCI_GETANCHOR), 3000L);
    QCOMPARE(editor.SendScintilla(B::SCI_GETCURRENTPOS), 3010L);
    // Nothing of the page comes in later, and the undo steps are the old text's.
    QTest::qWait(50);
    QCOMPARE(editorText(editor), "typed" + old);
    editor.undo();
    QCOMPARE(editorText(editor), old);
}

void TestTextLoad::editsDuringTheLoadAreRefused()
{
    const QByteArray text = page(TextLoad::FirstSlice + 2 * TextFile::ChunkSize, "\n");
    const QString path = write(QStringLiteral("edits.htm"), text);
    CodeEditor editor;
    editor.resize(600, 400);
    editor.show();
    editor.setFocus();
    TextLoad load(editor, path, nullptr, 0);
    load.start();
    QVERIFY(load.isRunning());
    QTest::keyClick(&editor, Qt::Key_X);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_Delete);
    editor.SendScintilla(B::SCI_REPLACESEL, 0ul, "pasted");
    editor.SendScintilla(B::SCI_INSERTTEXT, 0ul, "inserted");
    QCOMPARE(editorText(editor), text.left(load.loaded()));
    // The caret still moves: the top can be read with the keys.
    QTest::keyClick(&editor, Qt::Key_PageDown);
    QVERIFY(editor.caretLine() > 1);
    finish(load);
    QCOMPARE(editorText(editor), text);
    QVERIFY(!editor.isDocumentModified());
    QVERIFY(!editor.isUndoAvailable());
}

QTEST_MAIN(TestTextLoad)
#include "tst_textload_ui.moc"
