// Throughput of each tokenizer and of the HTML page composite over a 100 MB
// document, line by line as the lexer feeds them.
#include "DocumentSamples.h"

#include "editor/LanguageSet.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace mf;

namespace {

// Each benchmark hands tokenizeAll a tokenizer from one shared LanguageSet and a generated
// document, and tokenizeAll times whole passes over the text. Document finds the line boundaries
// beforehand, which keeps that scan out of the timed loop. The documents are function statics,
// built on first use and kept when the library calls a benchmark again to settle its iteration
// count.
constexpr qsizetype DocumentSize = 100 * 1024 * 1024;

struct Document
{
    QByteArray bytes;
    std::vector<int> lineStarts;

    explicit Document(QByteArray text) : bytes(std::move(text))
    {
        lineStarts.push_back(0);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (bytes.at(i) == '\n')
                lineStarts.push_back(int(i + 1));
        // Closes a last line that has no newline: "ab\ncd" gives 0, 3, 5, while "ab\n" already
        // ends in 3 and gains no empty line.
        if (lineStarts.back() != bytes.size())
            lineStarts.push_back(int(bytes.size()));
    }
};

void tokenizeAll(benchmark::State &state, const Tokenizer &tokenizer, const Document &doc)
{
    StyleRuns runs;
    for (auto _ : state) {
        // Each pass restarts from state 0, then every line takes the state returned by the line
        // before, so order matters.
        int lineState = 0;
        size_t runCount = 0;
        for (size_t i = 0; i + 1 < doc.lineStarts.size(); ++i) {
            runs.clear();
            const int start = doc.lineStarts[i];
            // The length runs to the next line's start, so the newline is included.
            lineState = tokenizer.tokenizeLine(doc.bytes.constData() + start, doc.lineStarts[i + 1] - start, lineState,
                                               runs);
            runCount += runs.runs().size();
        }
        benchmark::DoNotOptimize(lineState);
        benchmark::DoNotOptimize(runCount);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * doc.bytes.size());
}

LanguageSet &languages()
{
    static LanguageSet set;
    return set;
}

// Shared by the HTML and composite benchmarks, so their rates compare over identical bytes.
const Document &html()
{
    static const Document d(mfbench::htmlDocument(DocumentSize));
    return d;
}

void BM_HtmlTokenizer(benchmark::State &state)
{
    tokenizeAll(state, languages().tokenizers().html(), html());
}

void BM_CssTokenizer(benchmark::State &state)
{
    static const Document d(mfbench::cssDocument(DocumentSize));
    tokenizeAll(state, languages().tokenizers().css(), d);
}

void BM_JavaScriptTokenizer(benchmark::State &state)
{
    static const Document d(mfbench::javaScriptDocument(DocumentSize));
    tokenizeAll(state, languages().tokenizers().javaScript(), d);
}

void BM_CompositeTokenizer(benchmark::State &state)
{
    tokenizeAll(state, languages().tokenizers().composite(), html());
}

} // namespace

BENCHMARK(BM_HtmlTokenizer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CssTokenizer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_JavaScriptTokenizer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CompositeTokenizer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
