// "Run tidy" in the main window against the two bare tidy passes it is made
// of (same configuration, same files), on 5 MB and 26 MB documents, and how
// long the window takes to answer a repaint while a 26 MB run is going.
//   build/bench/tidy/bench_tidy
// As the user meets it, from the Ctrl+R key to the window idle again:
//   build/bench/tidy/bench_tidy --benchmark_filter='TwoBare|FromCtrlR'
#include "BenchSupport.h"
#include "editor/CodeEditor.h"
#include "main/MainWindow.h"
#include "main/TidyController.h"
#include "tidy/MessageList.h"
#include "tidy/PageEncoding.h"
#include "tidy/ProcessRunner.h"
#include "tidy/TidyCommandLine.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <ctime>

namespace {

constexpr qint64 SmallDoc = 5LL * 1000 * 1000;
constexpr qint64 BigDoc = 26LL * 1000 * 1000;

// The two bare tidy passes over `doc` (same configuration, same files as a
// run), tidy writing its output file itself; answers their wall time in ms.
struct BarePasses
{
    QTemporaryDir dir;
    QString doc;

    explicit BarePasses(QString page) : doc(std::move(page)) {}

    double run()
    {
        const QString config = QStringLiteral(MF_DEFAULT_TIDY);
        const QString out = dir.filePath(QStringLiteral("~doc.htm"));
        const QString tidy = mf::tidyProgram(dir.path());
        const auto bare = [&](const QString &report, const QString &input) {
            return QStringList{"-config", config, "-utf8", "-o", out, "-f", report, input};
        };
        QElapsedTimer wall;
        wall.start();
        mf::RunProcessAndWait(tidy, bare(dir.filePath("r1"), doc));
        mf::RunProcessAndWait(tidy, bare(dir.filePath("r2"), out));
        return double(wall.nsecsElapsed()) / 1e6;
    }
};

void BM_TwoBareTidyPasses(benchmark::State &state)
{
    BarePasses bare(mfb::errorFreeHtmlDocument(state.range(0)));
    for (auto _ : state)
        bare.run();
}
BENCHMARK(BM_TwoBareTidyPasses)->Arg(SmallDoc)->Arg(BigDoc)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// What a run adds around tidy: reading the page's encoding, and one pass
// whose output comes through a pipe and is written with every write checked
// (runTidyPass) beside one pass where tidy writes its output file itself.
void BM_PageEncoding(benchmark::State &state)
{
    const QString doc = mfb::errorFreeHtmlDocument(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(mf::PageEncoding::ofFile(doc).isUtf8());
}
BENCHMARK(BM_PageEncoding)->Arg(BigDoc)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OnePass(benchmark::State &state)
{
    const QString doc = mfb::errorFreeHtmlDocument(BigDoc);
    QTemporaryDir dir;
    const QString config = QStringLiteral(MF_DEFAULT_TIDY);
    const QString out = dir.filePath(QStringLiteral("~doc.htm"));
    const QString tidy = mf::tidyProgram(dir.path());
    const bool piped = state.range(0) == 1;
    for (auto _ : state) {
        if (piped)
            mf::runTidyPass(tidy, {config, out, dir.filePath("r"), doc}, dir.path());
        else
            mf::RunProcessAndWait(tidy, {"-config", config, "-utf8", "-o", out, "-f", dir.filePath("r"), doc});
    }
    state.SetLabel(piped ? "through the pipe, checked" : "bare, tidy writes the file");
}
BENCHMARK(BM_OnePass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A program folder with data/default.tidy as its tidy configuration.
QString withDefaultTidy(const QTemporaryDir &dir)
{
    QFile::copy(QStringLiteral(MF_DEFAULT_TIDY), QDir(dir.path()).filePath(QStringLiteral("default.tidy")));
    // Run tidy as it always ran: no check as you type, the text replaced without a question.
    mfb::setViewSwitches(dir.path(), false, false);
    return dir.path();
}

// The main window, shown with `doc`, in a program folder of its own.
struct ShownWindow
{
    QTemporaryDir appDir;
    mf::MainWindow window;

    explicit ShownWindow(const QString &doc) : window(mfb::foldersIn(withDefaultTidy(appDir)), {doc})
    {
        window.documents()->finishLoading();
        window.show();
        QCoreApplication::processEvents();
    }
};

// Runs tidy in the window and returns once its outcome is shown.
void runAndWait(mf::MainWindow &window)
{
    QEventLoop wait;
    QObject::connect(window.tidy(), &mf::TidyController::finished, &wait, &QEventLoop::quit);
    window.RunTidy1Execute();
    if (window.tidy()->isRunning())
        wait.exec();
}

bool hadErrors(const mf::MainWindow &window, benchmark::State &state)
{
    const auto *messages = window.messageList()->messages();
    if (messages->rowCount() == 0 || messages->entry(0).Kind == mf::mkErrorSummary
        || messages->entry(0).Kind == mf::mkError) {
        state.SkipWithError("the document has errors, or the run failed: only one pass ran");
        return true;
    }
    return false;
}

// Each round loads the document afresh (not timed), so every run checks the
// file as the bare passes do.
void BM_RunTidyInWindow(benchmark::State &state)
{
    const QString doc = mfb::errorFreeHtmlDocument(state.range(0));
    ShownWindow shown(doc);
    mf::MainWindow &window = shown.window;
    for (auto _ : state) {
        runAndWait(window);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (hadErrors(window, state))
            break;
        window.editor()->setDocumentModified(false);
        window.LoadDocument(doc);
        window.documents()->finishLoading();
        state.ResumeTiming();
    }
    state.counters["messages"] = window.messageList()->messages()->rowCount();
    window.editor()->setDocumentModified(false);
}
BENCHMARK(BM_RunTidyInWindow)->Arg(SmallDoc)->Arg(BigDoc)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Whether any process this one started is still there.
bool hasChildren()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty())
            return true;
    }
    return false;
}

// Ctrl+R pressed in the shown window, timed until the run's outcome is
// shown, no tidy process is left and the window is idle: the events are
// handled until nothing has needed the main thread for half a second, and the
// time of its last piece of work is taken. Also the program's own CPU (all its
// threads, tidy's processes not counted) and the longest the window went
// without answering (the latest tick of a 5 ms timer, less the 5 ms).
void BM_RunTidyFromCtrlR(benchmark::State &state)
{
    const QString doc = mfb::errorFreeHtmlDocument(state.range(0));
    ShownWindow shown(doc);
    mf::MainWindow &window = shown.window;
    // tidy's own time drifts by a tenth over minutes: each round runs the
    // bare passes just before the key, and the run is set against them.
    BarePasses bare(doc);
    double cpuSum = 0, worstStall = 0, finishedSum = 0, bareSum = 0, runSum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bareSum += bare.run();
        state.ResumeTiming();
        window.editor()->setFocus();
        QCoreApplication::processEvents();
        QElapsedTimer wall;
        wall.start();
        const double cpu = processCpuMs();
        qint64 lastTick = 0;
        qint64 stall = 0;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            stall = std::max(stall, wall.elapsed() - lastTick - 5);
            lastTick = wall.elapsed();
        });
        tick.start();
        QEventLoop wait;
        QObject::connect(window.tidy(), &mf::TidyController::finished, &wait, &QEventLoop::quit);
        QTest::keyClick(window.editor(), Qt::Key_R, Qt::ControlModifier);
        if (window.tidy()->isRunning())
            wait.exec();
        finishedSum += double(wall.elapsed());
        qint64 busyUntil = wall.elapsed();
        double busyCpu = processCpuMs();
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 500 || hasChildren()) {
            const double before = processCpuMs();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const double after = processCpuMs();
            if (after - before > 1 || hasChildren()) {
                quiet.restart();
                busyUntil = wall.elapsed();
                busyCpu = after;
            }
        }
        tick.stop();
        state.SetIterationTime(double(busyUntil) / 1e3);
        runSum += double(busyUntil);
        cpuSum += busyCpu - cpu;
        worstStall = std::max(worstStall, double(stall));
        if (hadErrors(window, state))
            break;
        window.editor()->setDocumentModified(false);
        // The next round starts from the whole page, loaded (a key during a load does nothing).
        window.LoadDocument(doc);
        window.documents()->finishLoading();
    }
    state.counters["program_cpu_ms"] = cpuSum / double(std::max<qint64>(1, state.iterations()));
    state.counters["worst_stall_ms"] = worstStall;
    state.counters["outcome_shown_ms"] = finishedSum / double(std::max<qint64>(1, state.iterations()));
    state.counters["bare_passes_ms"] = bareSum / double(std::max<qint64>(1, state.iterations()));
    state.counters["over_bare_pct"] = bareSum > 0 ? (runSum / bareSum - 1) * 100 : 0;
    window.editor()->setDocumentModified(false);
}
BENCHMARK(BM_RunTidyFromCtrlR)->Arg(SmallDoc)->Arg(BigDoc)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// Notes how long each asked-for repaint of a widget takes to come.
struct PaintWatch : QObject
{
    QElapsedTimer clock;
    qint64 askedAt = -1;
    QList<qint64> delays; // ms from update() to the paint
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && askedAt >= 0) {
            delays << clock.elapsed() - askedAt;
            askedAt = -1;
        }
        return false;
    }
};

double worst(const QList<qint64> &values)
{
    return values.isEmpty() ? 0 : double(*std::max_element(values.begin(), values.end()));
}

// While a 26 MB run goes on, a timer asks the editor to repaint every 10 ms
// and notes how long each repaint takes to come, and how late each tick is.
// The figures while tidy's passes run are reported apart from those while the
// tidied text goes into the editor (from the first change of the text to the end).
void BM_RepaintDelayDuringRun(benchmark::State &state)
{
    const QString doc = mfb::errorFreeHtmlDocument(BigDoc);
    ShownWindow shown(doc);
    mf::MainWindow &window = shown.window;
    QWidget *viewport = window.editor()->viewport();
    PaintWatch watch;
    viewport->installEventFilter(&watch);

    double passesRepaint = 0, passesLate = 0, textRepaint = 0, textLate = 0, textStep = 0, lateP99 = 0;
    double repaints = 0;
    for (auto _ : state) {
        watch.delays.clear();
        watch.clock.start();
        const qint64 originalLength = window.editor()->textLength();
        qint64 lastTick = -1, textFrom = -1;
        int repaintsBeforeText = 0;
        QList<qint64> lateness;  // per tick, ms past its time
        int ticksBeforeText = 0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = watch.clock.elapsed();
            if (lastTick >= 0)
                lateness << now - lastTick - 10;
            lastTick = now;
            if (textFrom < 0 && window.editor()->textLength() != originalLength) {
                textFrom = now;
                repaintsBeforeText = int(watch.delays.size());
                ticksBeforeText = int(lateness.size());
            }
            if (watch.askedAt < 0) {
                watch.askedAt = now;
                viewport->update();
            }
        });
        ticker.start();
        runAndWait(window);
        const qint64 end = watch.clock.elapsed();
        ticker.stop();
        if (watch.askedAt >= 0)
            watch.delays << end - watch.askedAt;
        lateness << end - lastTick - 10; // the wait from the last tick to the end
        state.PauseTiming();
        if (hadErrors(window, state))
            break;
        if (textFrom < 0) { // the text went in between two ticks
            textFrom = end;
            repaintsBeforeText = int(watch.delays.size());
            ticksBeforeText = int(lateness.size()) - 1;
        }
        passesRepaint = worst(watch.delays.mid(0, repaintsBeforeText));
        textRepaint = worst(watch.delays.mid(repaintsBeforeText));
        passesLate = worst(lateness.mid(0, ticksBeforeText));
        textLate = worst(lateness.mid(ticksBeforeText));
        textStep = double(end - textFrom);
        std::sort(lateness.begin(), lateness.end());
        lateP99 = lateness.isEmpty() ? 0 : double(lateness.at(lateness.size() * 99 / 100));
        repaints = double(watch.delays.size());
        window.editor()->setDocumentModified(false);
        window.LoadDocument(doc);
        window.documents()->finishLoading();
        state.ResumeTiming();
    }
    state.counters["repaints"] = repaints;
    state.counters["passes_worst_repaint_ms"] = passesRepaint;
    state.counters["passes_worst_tick_late_ms"] = passesLate;
    state.counters["text_step_ms"] = textStep;
    state.counters["text_worst_repaint_ms"] = textRepaint;
    state.counters["text_worst_tick_late_ms"] = textLate;
    state.counters["tick_late_p99_ms"] = lateP99;
    window.editor()->setDocumentModified(false);
}
BENCHMARK(BM_RepaintDelayDuringRun)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Stop pressed while the tidied 26 MB text goes in (30 ms into it): how long
// putting the old text back holds the window.
void BM_StopWhileTextGoesIn(benchmark::State &state)
{
    const QString doc = mfb::errorFreeHtmlDocument(BigDoc);
    ShownWindow shown(doc);
    mf::MainWindow &window = shown.window;
    double stopMs = 0;
    bool restored = false;
    for (auto _ : state) {
        const QByteArray before(window.editor()->characterPointer(), window.editor()->textLength());
        QElapsedTimer clock;
        qint64 textFrom = -1;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (textFrom < 0 && window.editor()->textLength() != before.size())
                textFrom = clock.elapsed();
            if (textFrom >= 0 && clock.elapsed() - textFrom >= 30 && window.tidy()->isRunning()) {
                QElapsedTimer stopClock;
                stopClock.start();
                window.tidy()->stop();
                stopMs = double(stopClock.nsecsElapsed()) / 1e6;
                ticker.stop();
            }
        });
        clock.start();
        ticker.start();
        runAndWait(window);
        ticker.stop();
        state.PauseTiming();
        restored = QByteArray(window.editor()->characterPointer(), window.editor()->textLength()) == before;
        window.editor()->setDocumentModified(false);
        window.LoadDocument(doc);
        window.documents()->finishLoading();
        state.ResumeTiming();
    }
    if (!restored)
        state.SkipWithError("the text did not come back as it was");
    state.counters["stop_ms"] = stopMs;
}
BENCHMARK(BM_StopWhileTextGoesIn)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
