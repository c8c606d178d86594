// Loading and saving big documents: the core file layer on its own, and a
// document opened in the main window's editor against a bare QsciScintilla fed
// the same bytes in the cheapest way the control allows.
//
// Run each editor benchmark in its own process so its peak memory is its own:
//   build/bench/document/bench_document --benchmark_filter=EditorLoadBare
//   build/bench/document/bench_document --benchmark_filter=EditorLoadProgram
#include "BenchSupport.h"
#include "editor/CodeEditor.h"
#include "editor/TextFile.h"
#include "main/MainWindow.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 DocSize = 100LL * 1000 * 1000;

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

void reportMemory(benchmark::State &state, qint64 before, qint64 fileSize)
{
    const qint64 peak = mfb::peakResidentBytes();
    state.counters["peak_MB"] = double(peak - before) / 1e6;
    state.counters["peak_x_file"] = double(peak - before) / double(fileSize);
}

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
        reportMemory(state, before, size);
        delete editor;
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_EditorLoadBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
        window->LoadDocument(path);
        window->editor()->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        reportMemory(state, before, size);
        if (window->editor()->textLength() != size)
            state.SkipWithError("document not loaded whole");
        window->editor()->setDocumentModified(false);
        delete window;
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_EditorLoadProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
