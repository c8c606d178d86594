// Search and replace on large documents in the real editor control.
// The replace-all peaks each in a process of its own:
//   build/bench/search/bench_search --benchmark_filter=ReplaceAllPeakBare
//   build/bench/search/bench_search --benchmark_filter=ReplaceAllPeakProgram
#include "BenchSupport.h"

#include "editor/CodeEditor.h"
#include "main/MainWindow.h"
#include "search/EditorTextBuffer.h"
#include "search/PlainSearchEngine.h"
#include "search/RegexSearchEngine.h"
#include "search/SearchReplace.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace mf;

namespace {

// Lines of about 50 bytes; every line holds `needle` once when `everyLine`,
// otherwise only the last line does.
QByteArray makeDocument(qint64 bytes, bool everyLine)
{
    const QByteArray plain = "lorem ipsum dolor sit amet, consectetur elit sed\r\n";
    const QByteArray marked = "lorem ipsum dolor sit needle, consectetur elit s\r\n";
    QByteArray text;
    text.reserve(bytes + 64);
    while (text.size() + plain.size() < bytes)
        text += everyLine ? marked : plain;
    text += marked;
    return text;
}

void load(CodeEditor &editor, const QByteArray &text)
{
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0ul);
    editor.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1ul);
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0ul);
}

// A replace pass answered "Yes to all" at its first question: 1,000,000
// matches in 50 MB, one undo step.
void BM_ReplaceYesToAll(benchmark::State &state)
{
    CodeEditor editor;
    const QByteArray text = makeDocument(50'000'000, true);
    const quint8 options = ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope;
    int found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        load(editor, text);
        state.ResumeTiming();
        PlainSearchEngine engine;
        EditorTextBuffer buffer(&editor);
        found = SearchReplace::run(buffer, engine, QStringLiteral("needle"), QStringLiteral("pin"), options,
                                   [](const ReplaceQuestion &) { return raReplaceAll; });
    }
    state.counters["matches"] = found;
    // One undo brings the whole document back.
    editor.SendScintilla(QsciScintillaBase::SCI_UNDO);
    state.counters["restored_by_one_undo"] = editor.textLength() == text.size() &&
                                             !editor.SendScintilla(QsciScintillaBase::SCI_CANUNDO);
}
BENCHMARK(BM_ReplaceYesToAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// The editor's share: one replacement of a 50 MB span by the text already built.
void BM_EditorReplaceSpanOnly(benchmark::State &state)
{
    CodeEditor editor;
    const QByteArray text = makeDocument(50'000'000, true);
    QByteArray replaced = text;
    replaced.replace("needle", "pin");
    for (auto _ : state) {
        state.PauseTiming();
        load(editor, text);
        state.ResumeTiming();
        EditorTextBuffer buffer(&editor);
        buffer.beginUndoGroup();
        buffer.replaceRange(0, text.size(), replaced);
        buffer.endUndoGroup();
    }
}
BENCHMARK(BM_EditorReplaceSpanOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// A find from the start of 100 MB to the only match on the last line.
void findToEnd(benchmark::State &state, SearchEngine &engine, const QString &pattern, quint8 extra)
{
    CodeEditor editor;
    const QByteArray text = makeDocument(100'000'000, false);
    load(editor, text);
    EditorTextBuffer buffer(&editor);
    int found = 0;
    for (auto _ : state) {
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0ul);
        found = SearchReplace::run(buffer, engine, pattern, QString(), quint8(ssoEntireScope | extra));
    }
    state.counters["found"] = found;
    state.counters["at_end"] = buffer.selectionEnd() > text.size() - 60;
}

void BM_PlainFindToEnd(benchmark::State &state)
{
    PlainSearchEngine engine;
    findToEnd(state, engine, QStringLiteral("needle"), 0);
}
BENCHMARK(BM_PlainFindToEnd)->Unit(benchmark::kMillisecond);

void BM_PlainFindToEndMatchCase(benchmark::State &state)
{
    PlainSearchEngine engine;
    findToEnd(state, engine, QStringLiteral("needle"), ssoMatchCase);
}
BENCHMARK(BM_PlainFindToEndMatchCase)->Unit(benchmark::kMillisecond);

void BM_RegexFindToEnd(benchmark::State &state)
{
    RegexSearchEngine engine;
    findToEnd(state, engine, QStringLiteral("ne+dle,\\s"), 0);
}
BENCHMARK(BM_RegexFindToEnd)->Unit(benchmark::kMillisecond);


// Replace all of 2,000,000 matches in a 100 MB page, and the peak memory it
// takes over the file's size (the load included, as the user meets it). The
// bare control loads the file as a plain QScintilla program does and replaces
// match by match in one undo action, change notifications off; the program is the main window with the
// page opened, replacing as its Replace dialog's "Yes to all" does.
QString replacePage()
{
    const QString path = QDir(mfb::benchDir()).filePath(QStringLiteral("replace-100000000.htm"));
    if (!QFile::exists(path)) {
        QDir().mkpath(mfb::benchDir());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(makeDocument(100'000'000, true)) < 0)
            qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

void reportPeak(benchmark::State &state, qint64 before, qint64 size)
{
    state.counters["peak_x_file"] = double(mfb::peakResidentBytes() - before) / double(size);
}

void BM_ReplaceAllPeakBare(benchmark::State &state)
{
    const QString path = replacePage();
    const qint64 before = mfb::residentBytes();
    mfb::resetPeakResident();
    QsciScintilla editor;
    editor.setUtf8(true);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0ul);
    editor.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(f.size() + 1));
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 n; (n = f.read(chunk.data(), chunk.size())) > 0;)
        editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(n), chunk.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1ul);
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    // QScintilla counts the characters up to every change it is told of:
    // quadratic over two million replacements.
    editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0ul);
    int found = 0;
    for (auto _ : state) {
        editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
        editor.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, 0ul);
        long from = 0;
        for (;;) {
            const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
            editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), length);
            if (editor.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, 6ul, "needle") < 0)
                break;
            editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, 3ul, "pin");
            from = editor.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
            ++found;
        }
        editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    }
    state.counters["matches"] = found;
    reportPeak(state, before, f.size());
}
BENCHMARK(BM_ReplaceAllPeakBare)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReplaceAllPeakProgram(benchmark::State &state)
{
    const QString path = replacePage();
    const qint64 before = mfb::residentBytes();
    mfb::resetPeakResident();
    QTemporaryDir dir;
    MainWindow window(mfb::foldersIn(dir.path()));
    window.show();
    QApplication::processEvents();
    window.LoadDocument(path);
    QApplication::processEvents();
    int found = 0;
    for (auto _ : state) {
        PlainSearchEngine engine;
        EditorTextBuffer buffer(window.editor());
        found = SearchReplace::run(buffer, engine, QStringLiteral("needle"), QStringLiteral("pin"),
                                   ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope,
                                   [](const ReplaceQuestion &) { return raReplaceAll; });
        window.editor()->viewport()->repaint();
    }
    state.counters["matches"] = found;
    reportPeak(state, before, QFileInfo(path).size());
    window.editor()->setDocumentModified(false);
}
BENCHMARK(BM_ReplaceAllPeakProgram)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
