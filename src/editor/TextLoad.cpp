#include "editor/TextLoad.h"

#include "common/Error.h"
#include "editor/CodeEditor.h"
#include "editor/ScintillaExtensions.h"
#include "editor/ViewPosition.h"
#include "editor/WritableWhile.h"

#include <Qsci/qscilexer.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <limits>

namespace mf {

using B = QsciScintillaBase;

TextLoad::TextLoad(CodeEditor &editor, const QString &path, QsciLexer *lexer, int sliceTime)
    : m_editor(editor), m_path(path), m_lexer(lexer), m_sliceTime(sliceTime)
{
    m_reader.emplace(path);
    m_size = m_reader->size();
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        run(std::numeric_limits<qint64>::max(), m_sliceTime);
        if (m_end == End::Running)
            m_timer.start();
    });
}

TextLoad::~TextLoad()
{
    if (m_end == End::Running && m_begun)
        takeBack();
}

void TextLoad::start()
{
    if (m_begun || m_end != End::Running)
        return;
    begin();
    run(FirstSlice, std::numeric_limits<qint64>::max());
    // The next slices wait for the first screen to be painted: the paint is
    // asked for with a low priority, so this event comes after it.
    if (m_end == End::Running)
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
}

bool TextLoad::event(QEvent *event)
{
    if (event->type() != QEvent::User)
        return QObject::event(event);
    if (m_end == End::Running && !m_timer.isActive())
        m_timer.start();
    return true;
}

void TextLoad::finishNow()
{
    if (m_end != End::Running)
        return;
    begin();
    m_timer.stop();
    run(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max());
}

void TextLoad::abort()
{
    if (m_end != End::Running)
        return;
    m_timer.stop();
    if (m_begun)
        takeBack();
    finishWith(End::Aborted);
}

void TextLoad::begin()
{
    if (m_begun)
        return;
    m_begun = true;
    CodeEditor &e = m_editor;
    m_previousLexer = e.lexer();
    m_previousModified = e.m_forcedModified;
    m_view = ViewPosition::of(e);
    m_previous = e.showNewDocument(m_lexer);
    // The view is the editor's, not the document's: the new page starts at its top left.
    e.SendScintilla(B::SCI_SETFIRSTVISIBLELINE, 0ul);
    e.SendScintilla(B::SCI_SETXOFFSET, 0ul);
    e.m_forcedModified = false;
    e.onSavePointChange();
    e.beginBulkLoad();
    e.SendScintilla(B::SCI_SETUNDOCOLLECTION, 0);
    e.reserveRoomFor(m_size, true);
    e.SendScintilla(B::SCI_SETREADONLY, 1);
}

void TextLoad::run(qint64 budget, qint64 timeLimitMs)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 before = m_loaded;
    bool more = true;
    bool failed = true;
    try {
        WritableWhile writable(m_editor);
        do {
            const QByteArrayView chunk = m_reader->next();
            more = !chunk.isEmpty();
            if (more) {
                m_editor.appendBytes(chunk.constData(), chunk.size());
                m_loaded += chunk.size();
            }
            // All the file's bytes in: the next read tells its end.
        } while (more && ((m_loaded - before < budget && clock.elapsed() < timeLimitMs) || m_loaded >= m_size));
        failed = false;
    } catch (const Error &e) {
        m_failure = e.message();
    } catch (const std::exception &e) {
        m_failure = QString::fromLocal8Bit(e.what());
    }
    if (failed) {
        takeBack();
        finishWith(End::Failed);
        return;
    }
    // What the text is as far as it goes: the first screen shows it in the
    // right encoding, and the line numbers fit.
    if (!m_reader->utf8SoFar() && m_editor.isUtf8())
        m_editor.setUtf8(false);
    // After the first slice: room for the lines the whole page will have if
    // the rest is like its top, and a little more; else the line starts double
    // as they grow, up to twice what they need, with a copy each time.
    if (before == 0 && more && m_loaded > 0 && m_loaded < m_size) {
        const double lines = double(m_editor.lineCount()) * double(m_size) / double(m_loaded);
        m_editor.SendScintilla(sci::AllocateLines, static_cast<unsigned long>(lines * 1.05) + 1000);
    }
    m_editor.updateLineNumberMargin();
    if (!more) {
        complete();
        return;
    }
    emit progressed();
}

void TextLoad::complete()
{
    m_timer.stop();
    CodeEditor &e = m_editor;
    // The room left for edits is written now, so the first key does not map it in.
    e.touchRoom();
    e.SendScintilla(B::SCI_SETREADONLY, 0);
    e.SendScintilla(B::SCI_SETUNDOCOLLECTION, 1);
    e.SendScintilla(B::SCI_EMPTYUNDOBUFFER);
    e.endBulkLoad();
    m_info = m_reader->info();
    e.setUtf8(m_info.utf8);
    e.setLineBreak(m_info.lineBreak);
    e.updateLineNumberMargin();
    m_previous = QsciDocument();
    emit e.textChanged();
    finishWith(End::Loaded);
}

void TextLoad::takeBack()
{
    CodeEditor &e = m_editor;
    e.endBulkLoad();
    e.setDocument(m_previous);
    // QsciDocument keeps a reference of its own to a document it stops
    // showing, and does not drop it when the document is shown again: else
    // the document would outlive the editor.
    e.SendScintilla(B::SCI_RELEASEDOCUMENT, 0ul, e.SendScintillaPtrResult(B::SCI_GETDOCPOINTER));
    m_previous = QsciDocument();
    if (e.lexer() != m_previousLexer.data())
        e.setLexer(m_previousLexer);
    m_view.restore(e);
    e.m_forcedModified = m_previousModified;
    e.onSavePointChange();
    e.updateLineNumberMargin();
    emit e.textChanged();
}

void TextLoad::finishWith(End end)
{
    m_end = end;
    m_reader.reset();
    emit finished();
}

} // namespace mf
