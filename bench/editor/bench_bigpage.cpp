// Editing a 100 MB page, in the program's main window and in a bare
// QsciScintilla control loaded with the same file, on the offscreen platform:
// typing a character at the start and at the end, opening and closing a
// comment, a style region and a script region at the top, and switching word
// wrap on. Every timed step ends with the editor repainted, as the user would
// see it. Run each family on its own, so peak memory is its own:
//   build/bench/editor/bench_bigpage --benchmark_filter=TypeKey
//   build/bench/editor/bench_bigpage --benchmark_filter=Region
//   build/bench/editor/bench_bigpage --benchmark_filter=WordWrapBare
//   build/bench/editor/bench_bigpage --benchmark_filter=WordWrapProgram
//   build/bench/editor/bench_bigpage --benchmark_filter=OpenWrappedBare
//   build/bench/editor/bench_bigpage --benchmark_filter=OpenWrappedProgram
#include "BenchSupport.h"

#include "editor/AccessibleTextEvents.h"
#include "editor/CodeEditor.h"
#include "main/MainWindow.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace {

using B = QsciScintillaBase;

constexpr qint64 DocSize = 100LL * 1000 * 1000;

void settle(QsciScintilla *editor)
{
    editor->viewport()->repaint();
    QApplication::processEvents();
}

// A bare control: the file appended in 1 MiB pieces with undo collection
// off, as a plain QScintilla program would load it; optionally with
// QScintilla's own HTML lexer.
std::unique_ptr<QsciScintilla> bareEditor(const QString &path, bool withLexer, int width = 800, bool wrap = false)
{
    auto editor = std::make_unique<QsciScintilla>();
    editor->setUtf8(true);
    if (wrap)
        editor->setWrapMode(QsciScintilla::WrapWord);
    if (withLexer)
        editor->setLexer(new QsciLexerHTML(editor.get()));
    editor->resize(width, 600);
    editor->show();
    QApplication::processEvents();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    editor->SendScintilla(B::SCI_SETUNDOCOLLECTION, 0ul);
    editor->SendScintilla(B::SCI_ALLOCATE, static_cast<unsigned long>(f.size() + 1));
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 n; (n = f.read(chunk.data(), chunk.size())) > 0;)
        editor->SendScintilla(B::SCI_APPENDTEXT, static_cast<uintptr_t>(n), chunk.constData());
    editor->SendScintilla(B::SCI_SETUNDOCOLLECTION, 1ul);
    editor->SendScintilla(B::SCI_EMPTYUNDOBUFFER);
    settle(editor.get());
    return editor;
}

// The program: the main window with the page loaded through LoadDocument.
struct Program
{
    QTemporaryDir appDir;
    std::unique_ptr<mf::MainWindow> window;

    explicit Program(const QString &path, int width = 1000, bool wrap = false)
        : window(std::make_unique<mf::MainWindow>(mfb::foldersIn(appDir.path())))
    {
        window->resize(width, 760);
        window->show();
        QApplication::processEvents();
        if (wrap) // as the stored settings put it before the start-up file is opened
            window->editor()->setWrapMode(QsciScintilla::WrapWord);
        window->LoadDocument(path);
        window->documents()->finishLoading(); // the rest of the page at once
        settle(window->editor());
    }
    ~Program() { window->editor()->setDocumentModified(false); }
};

QString page() { return mfb::htmlDocument(DocSize); }

void typeKey(QsciScintilla *editor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editor, &release);
    settle(editor);
}

void typeKeys(benchmark::State &state, QsciScintilla *editor, bool atEnd)
{
    editor->setFocus();
    const long pos = atEnd ? editor->SendScintilla(B::SCI_GETLENGTH) : 0;
    editor->SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    settle(editor);
    // The first key after the load and the caret jump moves Scintilla's gap
    // (and, with no room left after the load, reallocates the text and its
    // styles): reported on its own, not timed.
    QElapsedTimer wall;
    wall.start();
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    typeKey(editor);
    timespec cpuAfter{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuAfter);
    state.counters["first_key_ms"] = double(wall.nsecsElapsed()) / 1e6;
    state.counters["first_key_cpu_ms"] =
        double(cpuAfter.tv_sec - cpu.tv_sec) * 1e3 + double(cpuAfter.tv_nsec - cpu.tv_nsec) / 1e6;
    for (auto _ : state)
        typeKey(editor);
}

void BM_TypeKeyBare(benchmark::State &state)
{
    auto editor = bareEditor(page(), false);
    typeKeys(state, editor.get(), state.range(0) != 0);
}
BENCHMARK(BM_TypeKeyBare)->ArgName("atEnd")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TypeKeyProgram(benchmark::State &state)
{
    Program program(page());
    typeKeys(state, program.window->editor(), state.range(0) != 0);
}
BENCHMARK(BM_TypeKeyProgram)->ArgName("atEnd")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same with a screen reader listening: every change and caret move is
// told with its character offset, and the reader asks, as Orca does, for
// the caret offset and the line at it. The line index is made before the
// timing starts (the first question a reader asks makes it).
void BM_TypeKeyProgramReader(benchmark::State &state)
{
    Program program(page());
    mf::CodeEditor *editor = program.window->editor();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(editor);
    QAccessibleTextInterface *text = iface->textInterface();
    QElapsedTimer index;
    index.start();
    text->characterCount();
    state.counters["index_ms"] = double(index.nsecsElapsed()) / 1e6;
    int answers = 0;
    mf::AccessibleTextEvents reader(
        *editor, [] { return true; },
        [&](QAccessibleEvent *) {
            int start = 0, end = 0;
            answers += int(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).size() > 0);
        });
    typeKeys(state, editor, state.range(0) != 0);
    state.counters["answers"] = answers;
}
BENCHMARK(BM_TypeKeyProgramReader)->ArgName("atEnd")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// Opening (arg 0..2) and closing (3..5) a comment, a style region or a
// script region on the fourth line: everything below changes colour. Closing
// types the end tag after an opening put there first (not timed).
struct RegionCase
{
    const char *open;
    const char *close;
};
constexpr RegionCase Regions[] = {
    {"<!--", "-->"},
    {"<style>", "</style>"},
    {"<script type=\"text/javascript\">", "</script>"},
};

void insertAt(QsciScintilla *editor, long pos, const char *text)
{
    editor->SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(pos), text);
    settle(editor);
}

void regionEdits(benchmark::State &state, QsciScintilla *editor)
{
    const RegionCase &c = Regions[state.range(0) % 3];
    const bool closing = state.range(0) >= 3;
    const long pos = editor->SendScintilla(B::SCI_POSITIONFROMLINE, 3ul);
    const long openLength = long(qstrlen(c.open));
    // The slowest step, and the first (the first edit after the load pays
    // whatever Scintilla has to set up for edits).
    double slowest = 0;
    double first = -1;
    for (auto _ : state) {
        QElapsedTimer step;
        if (closing) {
            state.PauseTiming();
            insertAt(editor, pos, c.open);
            state.ResumeTiming();
            step.start();
            insertAt(editor, pos + openLength, c.close);
        } else {
            step.start();
            insertAt(editor, pos, c.open);
        }
        const double ms = double(step.nsecsElapsed()) / 1e6;
        slowest = qMax(slowest, ms);
        if (first < 0)
            first = ms;
        state.PauseTiming();
        editor->SendScintilla(B::SCI_UNDO);
        if (closing)
            editor->SendScintilla(B::SCI_UNDO);
        settle(editor);
        state.ResumeTiming();
    }
    state.counters["first_ms"] = first;
    state.counters["slowest_ms"] = slowest;
}

void regionArgs(benchmark::internal::Benchmark *b)
{
    b->ArgName("case");
    for (int i = 0; i < 6; ++i)
        b->Arg(i);
}

void BM_RegionBare(benchmark::State &state)
{
    static auto editor = bareEditor(page(), true);
    regionEdits(state, editor.get());
}
BENCHMARK(BM_RegionBare)->Apply(regionArgs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RegionProgram(benchmark::State &state)
{
    static Program program(page());
    regionEdits(state, program.window->editor());
}
BENCHMARK(BM_RegionProgram)->Apply(regionArgs)->Unit(benchmark::kMillisecond)->Iterations(3);

void reportMemory(benchmark::State &state, qint64 before)
{
    state.counters["peak_x_file"] = double(mfb::peakResidentBytes() - before) / double(DocSize);
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void pressKey(QsciScintilla *editor, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(editor, &release);
    settle(editor);
}

// Word wrap switched on with the caret at the top (timed). Then, each
// reported in milliseconds of wall and main-thread CPU time: a key typed at
// the top at once, Ctrl+End, and the wrapping that goes on while idle
// afterwards (up to 60 s, until the display line count stays put).
template<class Switch>
void wordWrap(benchmark::State &state, QsciScintilla *editor, Switch switchOn, qint64 before)
{
    editor->setFocus();
    editor->SendScintilla(B::SCI_GOTOPOS, 0ul);
    settle(editor);
    for (auto _ : state) {
        switchOn();
        settle(editor);
        state.PauseTiming();
        const auto timed = [&](const char *name, const std::function<void()> &step) {
            QElapsedTimer wall;
            wall.start();
            const double cpu = threadCpuMs();
            step();
            state.counters[std::string(name) + "_ms"] = double(wall.nsecsElapsed()) / 1e6;
            state.counters[std::string(name) + "_cpu_ms"] = threadCpuMs() - cpu;
        };
        timed("key", [&] { pressKey(editor, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); });
        timed("ctrl_end", [&] { pressKey(editor, Qt::Key_End, Qt::ControlModifier, QString()); });
        const unsigned long lastLine = static_cast<unsigned long>(editor->lines() - 1);
        long shown = -1;
        timed("idle", [&] {
            QElapsedTimer idle;
            idle.start();
            for (int still = 0; still < 5 && idle.elapsed() < 60000;) {
                QApplication::processEvents(QEventLoop::AllEvents, 50);
                const long now = editor->SendScintilla(B::SCI_VISIBLEFROMDOCLINE, lastLine);
                still = now == shown ? still + 1 : 0;
                shown = now;
            }
        });
        state.counters["display_lines"] = double(shown + 1);
        state.counters["doc_lines"] = double(lastLine + 1);
        reportMemory(state, before);
        editor->setWrapMode(QsciScintilla::WrapNone);
        settle(editor);
        state.ResumeTiming();
    }
}

// Narrow enough that the paragraph lines (about 115 characters) wrap.
constexpr int WrapWidth = 700;

void BM_WordWrapBare(benchmark::State &state)
{
    const qint64 before = mfb::residentBytes();
    mfb::resetPeakResident();
    auto editor = bareEditor(page(), true, WrapWidth - 60);
    wordWrap(state, editor.get(), [&] { editor->setWrapMode(QsciScintilla::WrapWord); }, before);
}
BENCHMARK(BM_WordWrapBare)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WordWrapProgram(benchmark::State &state)
{
    const qint64 before = mfb::residentBytes();
    mfb::resetPeakResident();
    Program program(page(), WrapWidth);
    wordWrap(state, program.window->editor(), [&] { program.window->Wordwrap1Execute(); }, before);
}
BENCHMARK(BM_WordWrapProgram)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening the page with word wrap already on, as when it is restored from
// the settings at start-up (timed: the load and the first screen), then
// Ctrl+End at once.
template<class Open>
void openWrapped(benchmark::State &state, Open open, qint64 before)
{
    for (auto _ : state) {
        QsciScintilla *editor = open();
        state.PauseTiming();
        QElapsedTimer wall;
        wall.start();
        const double cpu = threadCpuMs();
        editor->setFocus();
        pressKey(editor, Qt::Key_End, Qt::ControlModifier, QString());
        state.counters["ctrl_end_ms"] = double(wall.nsecsElapsed()) / 1e6;
        state.counters["ctrl_end_cpu_ms"] = threadCpuMs() - cpu;
        reportMemory(state, before);
        state.ResumeTiming();
    }
}

void BM_OpenWrappedBare(benchmark::State &state)
{
    const qint64 before = mfb::residentBytes();
    mfb::resetPeakResident();
    std::unique_ptr<QsciScintilla> editor;
    openWrapped(state, [&] {
        editor = bareEditor(page(), true, WrapWidth - 60, true);
        return editor.get();
    }, before);
}
BENCHMARK(BM_OpenWrappedBare)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenWrappedProgram(benchmark::State &state)
{
    const qint64 before = mfb::residentBytes();
    mfb::resetPeakResident();
    std::unique_ptr<Program> program;
    openWrapped(state, [&] {
        program = std::make_unique<Program>(page(), WrapWidth, true);
        return program->window->editor();
    }, before);
}
BENCHMARK(BM_OpenWrappedProgram)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
