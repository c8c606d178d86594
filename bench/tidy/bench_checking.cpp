// Check as you type and the changes shown before Run tidy replaces the text:
// the CPU time of the window's thread per key typed on a 1 MB page with the
// check on (and off), what the pause's snapshot of the text costs beside the
// plain copy, and the time from tidy's end to "Changes by tidy" on screen for a
// 26 MB page (with how late the window's timer ticks get meanwhile), beside
// the bare diff.
//   build/bench/tidy/bench_checking
#include "BenchSupport.h"
#include "editor/CodeEditor.h"
#include "main/CheckAsYouType.h"
#include "main/MainWindow.h"
#include "tidy/ChangesModel.h"
#include "tidy/ChangesPreview.h"
#include "tidy/LineDiff.h"
#include "tidy/ProcessRunner.h"
#include "tidy/TidyCommandLine.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr qint64 OneMB = 1000 * 1000;
constexpr qint64 BigDoc = 26LL * 1000 * 1000;

// tidy's output for the page, made once.
QString tidiedOf(const QString &page)
{
    const QString path = page + QStringLiteral(".tidied");
    if (QFileInfo::exists(path))
        return path;
    QTemporaryDir dir;
    mf::RunProcessAndWait(mf::tidyProgram(dir.path()), {"-config", QStringLiteral(MF_DEFAULT_TIDY), "-utf8", "-o",
                                                        path, "-f", dir.filePath("report"), page});
    return path;
}

void pressKey(QWidget *to, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

// Keys typed in the middle of a 1 MB page, in bursts of 25 with a pause
// between them long enough for a check to start (not timed): the first key
// of each burst stops the check going, as a user's key does. Arg: check as
// you type on (1) or off (0). CPU is the window's thread only.
void BM_TypingWithCheckAsYouType(benchmark::State &state)
{
    const bool on = state.range(0) == 1;
    QTemporaryDir appDir;
    QFile::copy(QStringLiteral(MF_DEFAULT_TIDY), appDir.filePath(QStringLiteral("default.tidy")));
    mfb::setViewSwitches(appDir.path(), on, false);
    mf::MainWindow window(mfb::foldersIn(appDir.path()), {mfb::errorFreeHtmlDocument(OneMB)});
    window.show();
    QCoreApplication::processEvents();
    mf::CodeEditor *editor = window.editor();
    editor->setFocus();
    editor->setCursorPosition(editor->lines() / 2, 0);
    int keys = 0;
    int checksStopped = 0;
    for (auto _ : state) {
        pressKey(editor, Qt::Key_A, QStringLiteral("a"));
        QCoreApplication::processEvents();
        if (++keys % 25 != 0)
            continue;
        state.PauseTiming();
        if (on) {
            QElapsedTimer waited;
            waited.start();
            while (!window.checkAsYouType()->isRunning() && waited.elapsed() < 3000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            checksStopped += window.checkAsYouType()->isRunning() ? 1 : 0;
            QThread::msleep(30); // tidy is at work when the next key comes
        }
        state.ResumeTiming();
    }
    state.counters["checks_stopped_by_a_key"] = checksStopped;
    state.SetLabel(on ? "check as you type on" : "check as you type off");
    window.checkAsYouType()->cancel();
    editor->setDocumentModified(false);
}
BENCHMARK(BM_TypingWithCheckAsYouType)->Arg(0)->Arg(1)->Iterations(500)->Unit(benchmark::kMicrosecond);

// The copy of the text a check starts from, on the window's thread, after a
// key in the middle: the snapshot from both sides of Scintilla's gap, beside
// the copy through the character pointer (which moves the gap to the end).
void BM_CheckSnapshot(benchmark::State &state)
{
    const bool plain = state.range(1) == 1;
    mf::CodeEditor editor;
    editor.loadFile(mfb::errorFreeHtmlDocument(state.range(0)));
    editor.setCursorPosition(editor.lines() / 2, 0);
    for (auto _ : state) {
        pressKey(&editor, Qt::Key_A, QStringLiteral("a"));
        QByteArray copy = plain ? QByteArray(editor.characterPointer(), editor.textLength()) : editor.textSnapshot();
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetLabel(plain ? "copy through the character pointer" : "snapshot around the gap");
    editor.setDocumentModified(false);
}
BENCHMARK(BM_CheckSnapshot)
    ->Args({OneMB, 0})->Args({OneMB, 1})->Args({5 * OneMB, 0})->Args({5 * OneMB, 1})
    ->Iterations(50)->Unit(benchmark::kMicrosecond);

// The bare diff of a 26 MB page and tidy's output for it.
void BM_LineDiff26MB(benchmark::State &state)
{
    const QString page = mfb::errorFreeHtmlDocument(BigDoc);
    QFile a(page);
    QFile b(tidiedOf(page));
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        qFatal("cannot read the pages");
    const QByteArray before = a.readAll();
    const QByteArray after = b.readAll();
    std::size_t rows = 0;
    for (auto _ : state) {
        const mf::LineDiff diff(before, after);
        rows = diff.rows().size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LineDiff26MB)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// From tidy's end to "Changes by tidy" on screen, for a 26 MB page in the
// editor: the snapshot of the text, reading tidy's output, the diff on its
// thread and the dialog shown. A 10 ms timer notes how late the window gets.
void BM_ChangesShown26MB(benchmark::State &state)
{
    const QString page = mfb::errorFreeHtmlDocument(BigDoc);
    const QString tidied = tidiedOf(page);
    QWidget window;
    window.resize(1000, 700);
    window.show();
    mf::CodeEditor editor(&window);
    editor.loadFile(page);
    QCoreApplication::processEvents();
    double worstLate = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        mf::ChangesPreview preview(&window);
        QEventLoop wait;
        QObject::connect(&preview, &mf::ChangesPreview::shown, &wait, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0;
        qint64 late = 0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            late = std::max(late, now - lastTick - 10);
            lastTick = now;
        });
        ticker.start();
        bool answered = false;
        preview.start(editor.textSnapshot(), tidied, editor.isUtf8(),
                      [&](mf::ChangesPreview::Answer, const QString &) { answered = true; wait.quit(); });
        if (!answered)
            wait.exec();
        QCoreApplication::processEvents(); // the dialog's first paint
        ticker.stop();
        state.PauseTiming();
        worstLate = std::max(worstLate, double(late));
        if (preview.dialog())
            rows = preview.dialog()->model()->rowCount();
        else
            state.SkipWithError("no dialog came up");
        preview.stop();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["worst_tick_late_ms"] = worstLate;
}
BENCHMARK(BM_ChangesShown26MB)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
