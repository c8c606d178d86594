// "Run tidy" on a 5 MB document in the main window, against the two bare tidy
// passes it is made of (same configuration, same files).
//   build/bench/tidy/bench_tidy
#include "BenchSupport.h"
#include "editor/CodeEditor.h"
#include "main/TfrMain.h"
#include "tidy/MessageList.h"
#include "tidy/ProcessRunner.h"
#include "tidy/TidyCommandLine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 DocSize = 5LL * 1000 * 1000;

void BM_TwoBareTidyPasses(benchmark::State &state)
{
    const QString doc = mfb::htmlDocument(DocSize);
    QTemporaryDir dir;
    const QString config = QStringLiteral(MF_DEFAULT_TIDY);
    const QString out = dir.filePath(QStringLiteral("~doc.htm"));
    const QString tidy = mf::tidyProgram(dir.path());
    for (auto _ : state) {
        mf::RunProcessAndWait(tidy, mf::tidyArguments({config, out, dir.filePath("r1"), doc}));
        mf::RunProcessAndWait(tidy, mf::tidyArguments({config, out, dir.filePath("r2"), out}));
    }
}
BENCHMARK(BM_TwoBareTidyPasses)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_RunTidyInWindow(benchmark::State &state)
{
    const QString doc = mfb::htmlDocument(DocSize);
    QTemporaryDir appDir;
    QFile::copy(QStringLiteral(MF_DEFAULT_TIDY), QDir(appDir.path()).filePath(QStringLiteral("default.tidy")));
    mf::TfrMain window(mfb::foldersIn(appDir.path()), {doc});
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.RunTidy1Execute();
        QCoreApplication::processEvents();
    }
    const auto *messages = window.VTmsg->messages();
    if (messages->rowCount() == 0 || messages->entry(0).Kind == mf::mkErrorSummary)
        state.SkipWithError("the document has errors: only one pass ran");
    state.counters["messages"] = messages->rowCount();
    window.Editor->setDocumentModified(false);
}
BENCHMARK(BM_RunTidyInWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
