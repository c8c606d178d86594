#pragma once
#include "editor/TextFile.h"
#include "editor/ViewPosition.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>

namespace mf {

class CodeEditor;

// Puts a file's text in place of the editor's as one undoable step, a slice
// of work at a time with the events handled between slices, so the window
// goes on answering while tens of megabytes go in. The old text is taken off
// from its end, then the new text is added a chunk at a time. Only the slices
// change the text: between them the editor keeps its read-only state, and its
// change signals wait for the end. A failure or an abort puts the old text,
// caret, view and line markers (bookmarks) back exactly, with nothing left to
// redo.
class TextReplacement : public QObject
{
    Q_OBJECT
public:
    // How long a slice may keep the events waiting, in milliseconds. A slice
    // always does at least one chunk of work (0: exactly one).
    static constexpr int DefaultSliceTime = 20;
    // The longest text taken away in one call (longer ones go a chunk at a
    // time from the end): its copy for undo is the longest part of that call,
    // about 30 ms for 32 MiB here.
    static constexpr qint64 DefaultRemovedInOneCall = qint64(32) << 20;

    enum class End { Running, Replaced, Failed, Aborted };

    // Opens the file; throws mf::Error naming it when it cannot be read
    // (nothing has changed then).
    TextReplacement(CodeEditor &editor, const QString &path, int sliceTime = DefaultSliceTime,
                    qint64 removedInOneCall = DefaultRemovedInOneCall);
    // A replacement still going is taken back (no signal).
    ~TextReplacement() override;

    // Begins the change and runs the slices from the event loop; finished() follows.
    void start();
    // Does all that is left at once; finished() is emitted before this returns.
    void finishNow();
    // Puts the old text back; finished() is emitted before this returns.
    void abort();

    End end() const { return m_end; }
    // What the new text was found to be, once Replaced.
    TextFileInfo info() const { return m_info; }
    // Why it failed, once Failed.
    QString failure() const { return m_failure; }

signals:
    void finished();

private:
    // One chunk of work; false once there is none left.
    bool step();
    // Runs steps until the time is up (or all is done) and ends the replacement when it is.
    void run(qint64 timeLimitMs);
    void begin();
    void complete();
    void takeBack();
    void finishWith(End end);

    CodeEditor &m_editor;
    std::optional<TextFileReader> m_reader; // open while the replacement goes on
    QTimer m_timer;
    int m_sliceTime;
    qint64 m_removedInOneCall;
    End m_end = End::Running;
    bool m_begun = false;
    enum class Stage { Removing, Adding, Finishing };
    Stage m_stage = Stage::Removing;
    qint64 m_roomTouched = 0; // bytes of the room left for edits written so far
    bool m_changed = false;   // the document has been changed
    bool m_tentative = false; // the library takes the change back itself
    ViewPosition m_view;
    struct LineMarkers
    {
        qint64 line;
        qint64 mask;
    };
    QList<LineMarkers> m_markers; // taking lines away moves or drops their markers
    TextFileInfo m_info;
    QString m_failure;
};

} // namespace mf
