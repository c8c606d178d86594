// Replacing the editor's text with a file's in slices between events: one
// undo step when done; an abort (or a failure) puts text, caret, view and
// history back as they were, with nothing left to redo.
#include "common/Error.h"
#include "editor/CodeEditor.h"
#include "editor/TextReplacement.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace mf;
using B = QsciScintillaBase;

namespace {

constexpr qint64 MiB = TextFile::ChunkSize;

// `size` bytes of numbered lines ending in `eol`, with `extra` in each line.
QByteArray lines(qint64 size, const QByteArray &eol, const QByteArray &extra = {})
{
    QByteArray text;
    for (int i = 0; text.size() < size; ++i)
        text += "<p>line " + QByteArray::number(i) + extra + "</p>" + eol;
    text.truncate(size);
    return text;
}

// The editor holds `old` (loaded from a file) and one edit typed after the load.
struct Fixture
{
    QTemporaryDir dir;
    CodeEditor editor;
    QByteArray loaded;
    QByteArray before; // after the edit

    explicit Fixture(const QByteArray &old)
    {
        const QString path = dir.filePath(QStringLiteral("old.htm"));
        mft::writeFile(path, old);
        editor.resize(400, 300);
        editor.loadFile(path);
        loaded = old;
        editor.SendScintilla(B::SCI_GOTOPOS, 5ul);
        editor.SendScintilla(B::SCI_ADDTEXT, 4ul, "edit");
        before = mft::editorBytes(&editor);
    }

    QString file(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("new.htm"));
        mft::writeFile(path, bytes);
        return path;
    }

    long sci(unsigned int message) { return editor.SendScintilla(message); }
};

// Handles events until `done` holds; false when it never did.
bool runUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 10000 && !done(); ++i)
        QCoreApplication::processEvents();
    return done();
}

} // namespace

class TestTextReplacementUi : public QObject
{
    Q_OBJECT
private slots:
    void replacesInSlicesAsOneUndoStep_data()
    {
        QTest::addColumn<QByteArray>("newText");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<int>("lineBreak");
        QTest::addColumn<bool>("readOnly");
        // The old text (2 MiB) goes in one call, or from its end a chunk at a time when longer than the limit.
        QTest::addColumn<qint64>("removedInOneCall");
        QTest::newRow("UTF-8, LF") << lines(3 * MiB + 100, "\n", " caf\xc3\xa9") << true << int(LineBreak::LF) << false
                                   << TextReplacement::DefaultRemovedInOneCall;
        QTest::newRow("Latin-1, CR LF, read-only editor, removed in chunks")
            << lines(3 * MiB + 100, "\r\n", " caf\xe9") << false << int(LineBreak::CRLF) << true << qint64(MiB / 2);
        QTest::newRow("empty file, removed in chunks") << QByteArray() << true << int(LineBreak::CRLF) << false
                                                       << qint64(MiB / 2);
    }

    void replacesInSlicesAsOneUndoStep()
    {
        QFETCH(QByteArray, newText);
        QFETCH(bool, utf8);
        QFETCH(int, lineBreak);
        QFETCH(bool, readOnly);
        QFETCH(qint64, removedInOneCall);
        Fixture f(lines(2 * MiB + 10, "\n"));
        f.editor.setReadOnly(readOnly);
        TextReplacement replacement(f.editor, f.file(newText), 0, removedInOneCall);
        QSignalSpy finished(&replacement, &TextReplacement::finished);
        replacement.start();
        QCOMPARE(mft::editorBytes(&f.editor), f.before); // the work is done from the event loop

        // Between the slices the window's events are handled and the editor keeps its state.
        QSet<qint64> lengthsSeen;
        bool readOnlyKept = true;
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, [&] {
            lengthsSeen.insert(f.editor.textLength());
            readOnlyKept = readOnlyKept && f.editor.isReadOnly() == readOnly;
        });
        watcher.start();
        QVERIFY(finished.wait(30000));
        watcher.stop();
        QCOMPARE(finished.count(), 1);
        QVERIFY2(lengthsSeen.size() >= (newText.isEmpty() ? 2 : 5), qPrintable(QString::number(lengthsSeen.size())));
        QVERIFY(readOnlyKept);

        QCOMPARE(replacement.end(), TextReplacement::End::Replaced);
        QCOMPARE(mft::editorBytes(&f.editor), newText);
        QCOMPARE(replacement.info().utf8, utf8);
        QCOMPARE(int(replacement.info().lineBreak), lineBreak);
        QCOMPARE(int(f.editor.lineBreak()), lineBreak);
        QCOMPARE(f.editor.isReadOnly(), readOnly);
        QCOMPARE(f.editor.caretLine(), 1);

        // One undo step takes the whole replacement back; redo brings it again.
        f.editor.setReadOnly(false);
        f.sci(B::SCI_UNDO);
        QCOMPARE(mft::editorBytes(&f.editor), f.before);
        f.sci(B::SCI_REDO);
        QCOMPARE(mft::editorBytes(&f.editor), newText);
        f.sci(B::SCI_UNDO);
        f.sci(B::SCI_UNDO);
        QCOMPARE(mft::editorBytes(&f.editor), f.loaded);
    }

    // Taken back part way, by abort() or by destroying the replacement.
    void abortPutsEverythingBack_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("destroy");
        QTest::newRow("before any slice") << "start" << false;
        QTest::newRow("old text partly gone") << "removing" << false;
        QTest::newRow("new text partly in") << "adding" << false;
        QTest::newRow("destroyed with the new text partly in") << "adding" << true;
    }

    void abortPutsEverythingBack()
    {
        QFETCH(QString, when);
        QFETCH(bool, destroy);
        Fixture f(lines(3 * MiB + 10, "\r\n"));
        f.editor.setReadOnly(true);
        // Bookmarks near the top and in the part taken off first.
        const long lastLine = f.editor.lineCount() - 2;
        f.editor.SendScintilla(B::SCI_MARKERADD, 2ul, 3l);
        f.editor.SendScintilla(B::SCI_MARKERADD, static_cast<unsigned long>(lastLine), 7l);
        f.editor.SendScintilla(B::SCI_MARKERADD, static_cast<unsigned long>(lastLine), 1l);
        f.editor.SendScintilla(B::SCI_SETSEL, 20ul, 30l);
        f.editor.SendScintilla(B::SCI_SETFIRSTVISIBLELINE, 50ul);
        const QByteArray newText = lines(3 * MiB, "\n", " new");
        auto replacement = std::make_unique<TextReplacement>(f.editor, f.file(newText), 0);
        QSignalSpy finished(replacement.get(), &TextReplacement::finished);
        replacement->start();
        if (when == "removing")
            QVERIFY(runUntil([&] { return f.editor.textLength() < f.before.size(); }));
        else if (when == "adding")
            QVERIFY(runUntil([&] { return f.editor.textLength() > MiB && f.editor.textLength() < newText.size(); }));
        QCOMPARE(finished.count(), 0);

        if (destroy) {
            replacement.reset();
        } else {
            replacement->abort();
            QCOMPARE(finished.count(), 1);
            QCOMPARE(replacement->end(), TextReplacement::End::Aborted);
        }
        QCOMPARE(mft::editorBytes(&f.editor), f.before);
        QCOMPARE(f.sci(B::SCI_GETANCHOR), 20l);
        QCOMPARE(f.sci(B::SCI_GETCURRENTPOS), 30l);
        QCOMPARE(f.sci(B::SCI_GETFIRSTVISIBLELINE), 50l);
        QCOMPARE(f.editor.SendScintilla(B::SCI_MARKERGET, 2ul), 1l << 3);
        QCOMPARE(f.editor.SendScintilla(B::SCI_MARKERGET, static_cast<unsigned long>(lastLine)), (1l << 7) | (1l << 1));
        QCOMPARE(f.editor.SendScintilla(B::SCI_MARKERNEXT, 3ul, -1l), lastLine);
        QVERIFY(f.editor.isReadOnly());
        QVERIFY(f.editor.isDocumentModified());
        QCOMPARE(int(f.editor.lineBreak()), int(LineBreak::CRLF));
        // Nothing to redo, and the edit before is the step to undo.
        f.editor.setReadOnly(false);
        QVERIFY(!f.sci(B::SCI_CANREDO));
        f.sci(B::SCI_UNDO);
        QCOMPARE(mft::editorBytes(&f.editor), f.loaded);
        QVERIFY(!f.editor.isDocumentModified());
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), destroy ? 0 : 1);
    }

    // A file that cannot be read changes nothing; the error names it.
    void unreadableFileChangesNothing()
    {
        Fixture f("<p>old</p>\n");
        const QString missing = f.dir.filePath(QStringLiteral("missing.htm"));
        try {
            TextReplacement replacement(f.editor, missing);
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(missing), qPrintable(e.message()));
        }
        QCOMPARE(mft::editorBytes(&f.editor), f.before);
        f.sci(B::SCI_UNDO);
        QCOMPARE(mft::editorBytes(&f.editor), f.loaded);
    }
};

QTEST_MAIN(TestTextReplacementUi)
#include "tst_textreplacement_ui.moc"
