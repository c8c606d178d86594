// Search and replace on large documents in the real editor control.
#include "editor/CodeEditor.h"
#include "search/EditorTextBuffer.h"
#include "search/PlainSearchEngine.h"
#include "search/RegexSearchEngine.h"
#include "search/SearchReplace.h"

#include <QApplication>
#include <benchmark/benchmark.h>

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

} // namespace
