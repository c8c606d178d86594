#include "editor/TextReplacement.h"

#include "common/Error.h"
#include "editor/CodeEditor.h"
#include "editor/ScintillaExtensions.h"
#include "editor/ViewPosition.h"
#include "editor/WritableWhile.h"

#include <QElapsedTimer>

#include <limits>
#include <utility>

namespace mf {

TextReplacement::TextReplacement(CodeEditor &editor, const QString &path, int sliceTime, qint64 removedInOneCall)
    : m_editor(editor), m_sliceTime(sliceTime), m_removedInOneCall(removedInOneCall)
{
    m_reader.emplace(path);
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] { run(m_sliceTime); });
}

TextReplacement::~TextReplacement()
{
    // Without this the editor would keep an open undo group and stay in bulk loading.
    if (m_end == End::Running && m_begun)
        takeBack();
}

void TextReplacement::start()
{
    begin();
    m_timer.start();
}

void TextReplacement::finishNow()
{
    if (m_end != End::Running)
        return;
    // Does nothing if start() has already begun the change; the slices done so far count, and the
    // work goes on from the current stage.
    begin();
    m_timer.stop();
    // No clock reaches this limit, so the loop ends only when step() has no more to do or throws.
    run(std::numeric_limits<qint64>::max());
}

void TextReplacement::abort()
{
    if (m_end != End::Running)
        return;
    m_timer.stop();
    if (m_begun)
        takeBack();
    finishWith(End::Aborted);
}

void TextReplacement::begin()
{
    if (m_begun)
        return;
    m_begun = true;
    m_view = ViewPosition::of(m_editor);
    for (long line = m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0ul, -1l); line >= 0;
         line = m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, static_cast<unsigned long>(line + 1), -1l))
        m_markers.append({line, m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERGET, static_cast<unsigned long>(line))});
    m_editor.beginBulkLoad();
    m_tentative = m_editor.SendScintilla(sci::BeginTentativeChange) == 1;
    m_editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
}

bool TextReplacement::step()
{
    switch (m_stage) {
    case Stage::Removing: {
        // The whole text in one call where that is quick: Scintilla then
        // starts its lines afresh instead of looking at every byte for the
        // line ends it takes away (two fifths of the step). A long text goes
        // from its end a chunk at a time, so that no slice keeps the window
        // waiting; Scintilla keeps its buffers until the last chunk goes, so
        // nothing is moved or copied.
        const qint64 length = m_editor.textLength();
        if (length > 0) {
            const qint64 n = length <= m_removedInOneCall ? length : qMin<qint64>(length, TextFile::ChunkSize);
            m_editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(length - n),
                                   static_cast<long>(n));
            m_changed = true;
            return true;
        }
        // The new text's pages are mapped in as its chunks are written.
        m_editor.reserveRoomFor(m_reader->size(), true);
        m_stage = Stage::Adding;
        return true;
    }
    case Stage::Adding: {
        const QByteArrayView chunk = m_reader->next();
        if (chunk.isEmpty()) {
            m_stage = Stage::Finishing;
            return true;
        }
        m_editor.appendBytes(chunk.constData(), chunk.size());
        m_changed = true;
        return true;
    }
    case Stage::Finishing: {
        // The room left for edits, a chunk at a time, so the first key does not map it in.
        const qint64 room = m_editor.SendScintilla(sci::TouchGap, static_cast<unsigned long>(m_roomTouched),
                                                   static_cast<long>(TextFile::ChunkSize));
        m_roomTouched += TextFile::ChunkSize;
        return m_roomTouched < room;
    }
    }
    return false;
}

void TextReplacement::run(qint64 timeLimitMs)
{
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    // Cleared only when the loop ends without an exception. The inner scope has restored the
    // read-only state by then, so takeBack() lifts it again for itself.
    bool failed = true;
    try {
        WritableWhile writable(m_editor);
        do
            more = step();
        while (more && clock.elapsed() < timeLimitMs);
        failed = false;
    } catch (const Error &e) {
        m_failure = e.message();
    } catch (const std::exception &e) {
        m_failure = QString::fromLocal8Bit(e.what());
    }
    if (failed) {
        takeBack();
        finishWith(End::Failed);
    } else if (more) {
        m_timer.start();
    } else {
        complete();
    }
}

void TextReplacement::complete()
{
    // The undo group is closed before the tentative change around it is committed. The info is
    // fetched before finishWith() destroys the reader.
    m_editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    if (m_tentative)
        m_editor.SendScintilla(sci::CommitTentativeChange);
    m_editor.endBulkLoad();
    m_info = m_reader->info();
    m_editor.applyLoadInfo(m_info);
    emit m_editor.textChanged();
    finishWith(End::Replaced);
}

void TextReplacement::takeBack()
{
    WritableWhile writable(m_editor);
    m_editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    if (m_tentative)
        m_editor.SendScintilla(m_changed ? sci::UndoTentativeChange : sci::CommitTentativeChange);
    else if (m_changed)
        m_editor.SendScintilla(QsciScintillaBase::SCI_UNDO);
    m_editor.endBulkLoad();
    if (m_changed) {
        m_view.restore(m_editor);
        m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, -1l);
        for (const LineMarkers &m : std::as_const(m_markers))
            m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERADDSET, static_cast<unsigned long>(m.line),
                                   static_cast<long>(m.mask));
        emit m_editor.textChanged();
    }
}

void TextReplacement::finishWith(End end)
{
    // Set before the signal, so that slots read the final state from end() and a late abort() or
    // finishNow() returns at once.
    m_end = end;
    m_reader.reset();
    emit finished();
}

} // namespace mf
