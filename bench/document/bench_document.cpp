// Loading and saving big documents: the core file layer on its own, and a
// document opened in the main window's editor against a bare QsciScintilla fed
// the same bytes in the cheapest way the control allows.
//
// Run each editor benchmark in its own process so its peak memory is its own,
// the two side by side (bench/document/load-side-by-side.sh does rounds of them):
//   build/bench/document/bench_document --benchmark_filter=EditorLoadBare/atEnd:0
//   build/bench/document/bench_document --benchmark_filter=EditorLoadProgram/atEnd:0
// (atEnd:1 types the first key at the end of the page instead of its start).
#include "BenchSupport.h"
#include "editor/CodeEditor.h"
#include "editor/TextFile.h"
#include "main/MainWindow.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr qint64 DocSize = 100LL * 1000 * 1000;

// Adding up one byte of each piece gives the callback a result that is used, so the compiler
// cannot drop the work.
void BM_ReadFile(benchmark::State &state)
{
    const QString path = mfb::htmlDocument(DocSize);
    qint64 sum = 0;
    for (auto _ : state) {
        const mf::TextFileInfo info = mf::TextFile::read(path, [&](const char *d, qsizetype n) { sum += d[n - 1]; });
        benchmark::DoNotOptimize(info);
    }
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// The page is read into memory before the loop, so only writing is timed. Each round writes over
// the same output file, which is removed at the end.
void BM_WriteFile(benchmark::State &state)
{
    const QString path = mfb::htmlDocument(DocSize);
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const QString out = mfb::benchDir() + QStringLiteral("/written.htm");
    for (auto _ : state)
        mf::TextFile::write(out, bytes.constData(), bytes.size(), mf::LineBreak::LF);
    state.SetBytesProcessed(state.iterations() * bytes.size());
    QFile::remove(out);
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reports how far memory rose above the level before loading. With 60 MB before, a peak of 260 MB
// and a 100 MB file, peak_MB is 200 and peak_x_file is 2.
void reportMemory(benchmark::State &state, qint64 before, qint64 fileSize)
{
    const qint64 peak = mfb::peakResidentBytes();
    state.counters["peak_MB"] = double(peak - before) / 1e6;
    state.counters["peak_x_file"] = double(peak - before) / double(fileSize);
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Notes when a widget's first paint is done, on `clock`.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *widget, const QElapsedTimer &clock) : m_widget(widget), m_clock(clock)
    {
        widget->installEventFilter(this);
    }
    double ms = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && ms < 0) {
            m_widget->removeEventFilter(this);
            QCoreApplication::sendEvent(m_widget, event);
            ms = double(m_clock.nsecsElapsed()) / 1e6;
            return true;
        }
        return false;
    }

private:
    QWidget *m_widget;
    const QElapsedTimer &m_clock;
};

// The first key after the load, at the start of the page (arg 0) or at its
// end (arg 1): the caret put there, the key typed and the editor repainted;
// its CPU time is reported.
void firstKey(benchmark::State &state, QsciScintilla *editor)
{
    const bool atEnd = state.range(0) != 0;
    const long pos = atEnd ? editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) : 0;
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    editor->viewport()->repaint();
    QCoreApplication::processEvents();
    const double cpu = threadCpuMs();
    QElapsedTimer wall;
    wall.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editor, &release);
    editor->viewport()->repaint();
    QCoreApplication::processEvents();
    state.counters["first_key_cpu_ms"] = threadCpuMs() - cpu;
    state.counters["first_key_ms"] = double(wall.nsecsElapsed()) / 1e6;
    if (editor->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(pos)) != 'x')
        state.SkipWithError("the key typed nothing");
}

// A bare control: space reserved, modification events and undo off, 1 MiB
// SCI_APPENDTEXTs, one repaint; its first screen is its whole load.
void BM_EditorLoadBare(benchmark::State &state)
{
    const QString path = mfb::htmlDocument(DocSize);
    const qint64 size = QFileInfo(path).size();
    for (auto _ : state) {
        auto *editor = new QsciScintilla;
        editor->setUtf8(true);
        editor->resize(640, 480);
        editor->show();
        QCoreApplication::processEvents();
        const qint64 before = mfb::residentBytes();
        mfb::resetPeakResident();
        QElapsedTimer timer;
        timer.start();
        editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0ul);
        editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0ul);
        editor->SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(size + 1));
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (qint64 n; (n = f.read(chunk.data(), chunk.size())) > 0;)
            editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(n), chunk.constData());
        editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1ul);
        editor->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.counters["first_paint_ms"] = double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        reportMemory(state, before, size);
        firstKey(state, editor);
        delete editor;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_EditorLoadBare)->ArgName("atEnd")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The main window's Open: the first slice goes in, the window paints its
// first screen (first_paint_ms, from the start of the load), the rest goes
// in between events; timed until the whole page is in and repainted.
void BM_EditorLoadProgram(benchmark::State &state)
{
    const QString path = mfb::htmlDocument(DocSize);
    const qint64 size = QFileInfo(path).size();
    QTemporaryDir appDir;
    for (auto _ : state) {
        auto *window = new mf::MainWindow(mfb::foldersIn(appDir.path()));
        window->show();
        QCoreApplication::processEvents();
        const qint64 before = mfb::residentBytes();
        mfb::resetPeakResident();
        QElapsedTimer timer;
        timer.start();
        FirstPaint painted(window->editor()->viewport(), timer);
        window->LoadDocument(path);
        while (window->documents()->isLoading())
            QCoreApplication::processEvents();
        window->editor()->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.counters["first_paint_ms"] = painted.ms;
        state.PauseTiming();
        reportMemory(state, before, size);
        if (window->editor()->textLength() != size)
            state.SkipWithError("document not loaded whole");
        firstKey(state, window->editor());
        window->editor()->setDocumentModified(false);
        delete window;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_EditorLoadProgram)->ArgName("atEnd")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
