// The lexer in the real editor control on the offscreen platform, over a
// 100 MB HTML page written to a temporary folder: opening it (only the first
// screen is styled) and jumping to its end with Ctrl+End (everything up to
// the end is styled then, since each line's state depends on the lines
// before it).
#include "DocumentSamples.h"

#include "editor/CodeEditor.h"
#include "editor/LanguageSet.h"
#include "editor/SchemeLexer.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace mf;
using B = QsciScintillaBase;

namespace {

constexpr qsizetype DocumentSize = 100 * 1024 * 1024;

struct Fixture
{
    QTemporaryDir dir;
    QString path;
    LanguageSet languages;
    CodeEditor editor;
    SchemeLexer *lexer;

    Fixture() : path(dir.filePath(QStringLiteral("big.htm"))), lexer(new SchemeLexer(SchemeLexer::Multi, &languages))
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(mfbench::htmlDocument(DocumentSize)) < 0)
            qFatal("cannot write the test document");
        file.close();
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::Monospace);
        font.setPixelSize(13);
        lexer->setDefaultFont(font);
        editor.setLexer(lexer);
        editor.resize(800, 600);
        editor.show();
        QApplication::processEvents();
    }

    long styledTo() const { return editor.SendScintilla(B::SCI_GETENDSTYLED); }
    long length() const { return editor.SendScintilla(B::SCI_GETLENGTH); }
    void paint()
    {
        editor.viewport()->repaint();
        QApplication::processEvents();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_OpenLargeHtml(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.editor.loadFile(f.path);
        f.paint();
    }
    state.counters["document_MB"] = double(f.length()) / (1024 * 1024);
    state.counters["styled_bytes"] = double(f.styledTo());
}

void BM_CtrlEndInLargeHtml(benchmark::State &state)
{
    Fixture &f = fixture();
    double colouringMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.editor.loadFile(f.path);
        f.paint();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(&f.editor, &press);
        f.paint();
        state.PauseTiming();
        // Not timed: the styling that goes on while idle, up to the end.
        QElapsedTimer colouring;
        colouring.start();
        while (f.styledTo() < f.length() && colouring.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        colouringMs += double(colouring.elapsed());
        state.ResumeTiming();
    }
    if (f.editor.SendScintilla(B::SCI_GETCURRENTPOS) != f.length())
        state.SkipWithError("Ctrl+End did not reach the end");
    state.counters["styled_bytes"] = double(f.styledTo());
    state.counters["idle_colouring_ms"] = colouringMs / double(state.iterations());
}

// Showing the last screen without moving the caret: the lexer's share of the
// jump (every line up to the end styled).
void BM_ScrollToEndOfLargeHtml(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.editor.loadFile(f.path);
        f.paint();
        state.ResumeTiming();
        f.editor.SendScintilla(B::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(f.editor.lineCount() - 10));
        f.paint();
    }
    state.counters["styled_bytes"] = double(f.styledTo());
}

// The same jump with no highlighter: what the editor control costs by itself.
void BM_CtrlEndWithoutLexer(benchmark::State &state)
{
    Fixture &f = fixture();
    f.editor.setLexer(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        f.editor.loadFile(f.path);
        f.paint();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(&f.editor, &press);
        f.paint();
    }
    f.editor.setLexer(f.lexer);
}

} // namespace

BENCHMARK(BM_CtrlEndWithoutLexer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenLargeHtml)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollToEndOfLargeHtml)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CtrlEndInLargeHtml)->Unit(benchmark::kMillisecond)->Iterations(3);
