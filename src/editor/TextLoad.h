#pragma once
#include "editor/PrefetchingReader.h"
#include "editor/TextFile.h"
#include "editor/ViewPosition.h"

#include <Qsci/qscidocument.h>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class QsciLexer;

namespace mf {

class CodeEditor;

// Puts a file into the editor as a new document, a slice at a time with the
// events handled between the slices. The first slice goes in at once, so the
// top of the page is on screen and can be scrolled while the rest comes in.
// Until the load ends the new document is read-only, keeps no undo steps and
// announces no changes. A failure or an abort puts the previous document back
// whole (its text, undo steps, Modified flag, highlighter, caret and view).
class TextLoad : public QObject
{
    Q_OBJECT
public:
    // The bytes that go in at once when the load starts: more than any screen
    // shows, and a page of this size or less is loaded before start() returns.
    static constexpr qint64 FirstSlice = 4 << 20;
    // How long a later slice may keep the events waiting, in milliseconds. A
    // slice always adds at least one chunk.
    static constexpr int DefaultSliceTime = 30;

    enum class End { Running, Loaded, Failed, Aborted };

    // Opens the file; throws mf::Error naming it when it cannot be read
    // (nothing has changed then). `lexer` is the new document's highlighter.
    TextLoad(CodeEditor &editor, const QString &path, QsciLexer *lexer, int sliceTime = DefaultSliceTime);
    // A load still going is aborted (no signal).
    ~TextLoad() override;

    // Shows the new document with its first slice, then runs the other
    // slices from the event loop. finished() follows, before start() returns
    // when the whole file was in the first slice.
    void start();
    // Does all that is left at once; finished() is emitted before this returns.
    void finishNow();
    // Puts the previous document back; finished() is emitted before this returns.
    void abort();

    End end() const { return m_end; }
    bool isRunning() const { return m_end == End::Running; }
    QString path() const { return m_path; }
    // Bytes in the editor so far, and the file's size when it was opened.
    qint64 loaded() const { return m_loaded; }
    qint64 size() const { return m_size; }
    // What the text was found to be, once Loaded.
    TextFileInfo info() const { return m_info; }
    // Why it failed, once Failed.
    QString failure() const { return m_failure; }

signals:
    // A slice went in.
    void progressed();
    void finished();

protected:
    bool event(QEvent *event) override;

private:
    // Adds chunks until `budget` bytes are in or `timeLimitMs` is up; ends
    // the load when the file is all in, or failed.
    void run(qint64 budget, qint64 timeLimitMs);
    void begin();
    void complete();
    void takeBack();
    void finishWith(End end);

    CodeEditor &m_editor;
    QString m_path;
    QsciLexer *m_lexer;
    std::optional<PrefetchingReader> m_reader; // reading while the load goes on
    QTimer m_timer;
    int m_sliceTime;
    End m_end = End::Running;
    bool m_begun = false;
    qint64 m_size = 0;
    qint64 m_loaded = 0;
    // What the editor showed before.
    QsciDocument m_previous;
    QPointer<QsciLexer> m_previousLexer;
    bool m_previousModified = false;
    ViewPosition m_view;
    TextFileInfo m_info;
    QString m_failure;
};

} // namespace mf
