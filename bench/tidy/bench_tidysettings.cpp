// Opening "Tidy settings" as the user meets it (tidy asked for its options,
// the dialog built and shown) against the bare `tidy -xml-config` it waits
// for; and one edit of a big configuration file.
//   build/bench/tidy/bench_tidysettings
#include "tidy/ProcessRunner.h"
#include "tidy/TidyConfigFile.h"
#include "tidy/TidyQuery.h"
#include "tidy/TidySettingsDialog.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void TidyXmlConfigBare(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        const mf::ProcessResult result = mf::RunProcessAndWait(QStringLiteral("tidy"), {QStringLiteral("-xml-config")},
                                                               dir.path(), nullptr, dir.filePath(QStringLiteral("x.xml")));
        if (!result.exited())
            state.SkipWithError("tidy did not run");
    }
}
BENCHMARK(TidyXmlConfigBare)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void TidySettingsOpen(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("default.tidy"));
    for (auto _ : state) {
        mf::TidyConfigEdit edit(mf::TidyOptionCatalog::parse(mf::TidyQuery(QStringLiteral("tidy"), dir.path()).xmlConfig()),
                                config, QStringLiteral(MF_DEFAULT_TIDY));
        mf::TidySettingsDialog dialog(std::move(edit), QStringLiteral("tidy"), dir.path());
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.isVisible());
    }
}
BENCHMARK(TidySettingsOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One value changed in a configuration of `lines` settings and comments.
void TidyConfigFileSetValue(benchmark::State &state)
{
    QByteArray bytes;
    for (int i = 0; i < state.range(0); ++i)
        bytes += (i % 2 ? "# comment " : "option-") + QByteArray::number(i) + (i % 2 ? "\n" : ": value\n");
    bytes += "wrap: 68\n";
    for (auto _ : state) {
        mf::TidyConfigFile file(bytes);
        file.setValue(QStringLiteral("wrap"), QStringLiteral("80"));
        benchmark::DoNotOptimize(file.bytes().size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(TidyConfigFileSetValue)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
