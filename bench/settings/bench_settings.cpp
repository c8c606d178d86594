// Reading and writing "storage.ini" with a very long list of key bindings.
#include "settings/EditorProperties.h"
#include "settings/EditorPropertyStorage.h"
#include "settings/IniFileStorage.h"

#include <benchmark/benchmark.h>

using namespace mf;

namespace {

constexpr int Ppi = 96;

// The editor's properties with `count` key bindings, each a distinct
// two-key sequence.
EditorProperties manyBindings(int count)
{
    EditorProperties p;
    p.keystrokes.clear();
    p.keystrokes.reserve(count);
    for (int i = 0; i < count; ++i)
        p.keystrokes.append(KeyStroke{1 + i % 100, 0x4000 | ('A' + i % 26), 0x4000 | (0x30 + i / 26 % 10)});
    return p;
}

// The bytes of a storage.ini holding `count` key bindings, as the program writes them.
QByteArray storedFile(int count)
{
    IniFileStorage s;
    EditorPropertyStorage().save(s, manyBindings(count), Ppi);
    return s.content();
}

// What start-up does with the file: read it, then restore the properties.
void BM_RestoreKeyBindings(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray file = storedFile(count);
    qsizetype restored = 0;
    for (auto _ : state) {
        IniFileStorage s;
        s.setContent(file);
        EditorProperties p;
        EditorPropertyStorage().restore(s, p, Ppi);
        restored = p.keystrokes.size();
    }
    state.counters["bindings"] = double(restored);
    state.counters["file_bytes"] = double(file.size());
}
BENCHMARK(BM_RestoreKeyBindings)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What closing does: store the properties over the file read at start-up,
// with a list shorter by half, so the stale items are erased too.
void BM_StoreKeyBindings(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray file = storedFile(count);
    const EditorProperties shorter = manyBindings(count / 2);
    for (auto _ : state) {
        state.PauseTiming();
        IniFileStorage s;
        s.setContent(file);
        state.ResumeTiming();
        EditorPropertyStorage().save(s, shorter, Ppi);
        benchmark::DoNotOptimize(s.content());
    }
}
BENCHMARK(BM_StoreKeyBindings)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
