// The batch over 1,000 generated files (1-50 KB, nested three deep, a third
// each clean, with warnings and with errors): the core run with 1 and 2
// workers and the window, against a bare sequential loop of tidy over the same
// files that writes the same results in place, and the same bare work spread
// over two processes by `xargs -P2`.
//   QT_QPA_PLATFORM=offscreen build/bench/batch/bench_batch --benchmark_enable_random_interleaving=true
#include "batch/BatchInputs.h"
#include "batch/BatchRun.h"
#include "batch/FileSearch.h"
#include "batch/FolderEdit.h"
#include "batch/BatchWindow.h"
#include "tidy/TidyCommandLine.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

constexpr int FileCount = 1000;

// Adds whole sections until the size reaches `bytes`, so a page runs over by up to one section and
// its closing lines. The index picks the kind: page 7 gives 7 % 3 = 1, which leaves out the
// doctype and gets center elements, while page 8 gives 2 and gets an unknown element near its end.
QByteArray makeDocument(int index, qint64 bytes)
{
    QByteArray doc;
    const int kind = index % 3; // 0 clean, 1 warnings, 2 errors
    if (kind != 1)
        doc += "<!DOCTYPE html>\n";
    doc += "<html><head><title>Page " + QByteArray::number(index) + "</title></head><body>\n";
    int n = 0;
    while (doc.size() < bytes) {
        doc += "<h2>Section " + QByteArray::number(n) + "</h2><p>Lorem ipsum dolor sit amet, <b>consectetur</b> "
               "adipiscing elit, sed do eiusmod tempor <a href=\"#s" + QByteArray::number(n) + "\">incididunt</a>"
               " ut labore et dolore magna aliqua.</p>\n<table><tr><td>"
               + QByteArray::number(n * 7) + "</td><td>cell</td></tr></table>\n";
        if (kind == 1 && n % 5 == 0)
            doc += "<center>old markup</center>\n";
        ++n;
    }
    if (kind == 2)
        doc += "<p>broken<blink2>tag</blink2></p>\n";
    doc += "</body></html>\n";
    return doc;
}

// The generated site, made once per program run.
struct Site
{
    QTemporaryDir root;
    QTemporaryDir appDir;
    QList<QPair<QString, QByteArray>> files;

    Site()
    {
        QFile::copy(QStringLiteral(MF_DEFAULT_TIDY), QDir(appDir.path()).filePath(QStringLiteral("default.tidy")));
        // The fixed seed gives the same page sizes in each program run, so separate runs can be
        // compared. bounded(49000) yields 0 to 48,999, hence 1,000 to 49,999 bytes asked for a
        // page.
        QRandomGenerator random(20240601);
        for (int i = 0; i < FileCount; ++i) {
            // The two digits spread the pages over 100 folders, ten to a folder: page 123 lands in
            // d3/e2, from 123 % 10 = 3 and 12 % 10 = 2.
            const QString folder = QStringLiteral("%1/d%2/e%3").arg(root.path()).arg(i % 10).arg((i / 10) % 10);
            QDir().mkpath(folder);
            const QString path = QStringLiteral("%1/page%2.htm").arg(folder).arg(i);
            files.append({path, makeDocument(i, 1000 + random.bounded(49000))});
        }
        restore();
    }

    // Puts every document back as generated and removes the backups of an earlier run.
    void restore() const
    {
        // A backup sits beside its page under a name such as ~page5.htm, which still matches
        // *.htm, so one left behind would be an extra input for the find in BM_BareXargsP2.
        for (const auto &[path, bytes] : files) {
            const QFileInfo info(path);
            QFile::remove(info.dir().filePath(QLatin1Char('~') + info.fileName()));
            QFile f(path);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(bytes);
        }
    }

    // Built on the first call, which the benchmarks make ahead of their timed loops, so generating
    // the pages is not measured. They share this one site, so a benchmark must call restore()
    // before it measures.
    static Site &get()
    {
        static Site site;
        return site;
    }
};

// Runs args[0] with the rest as its arguments and blocks until it ends. posix_spawn does not
// search PATH, so args[0] must be a path. The answer is the raw wait status, not the exit code: an
// exit code of 1 comes back as 256.
int spawnAndWait(const std::vector<QByteArray> &args)
{
    std::vector<char *> argv;
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output is discarded so that it cannot mix with the benchmark's own report, and
    // its input ends at once, so a child that reads it does not wait.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc == 0)
        waitpid(pid, &status, 0);
    return status;
}

void BM_BareTidyLoop(benchmark::State &state)
{
    Site &site = Site::get();
    const QByteArray tidy = QFile::encodeName(mf::tidyProgram(site.appDir.path()));
    const QByteArray config = QFile::encodeName(QDir(site.appDir.path()).filePath(QStringLiteral("default.tidy")));
    const QByteArray report = QFile::encodeName(QDir(site.appDir.path()).filePath(QStringLiteral("report.txt")));
    for (auto _ : state) {
        // The run before rewrote the pages, and tidying tidied pages is different work, so the
        // originals go back with the clock stopped.
        state.PauseTiming();
        site.restore();
        state.ResumeTiming();
        // tidy -m rewrites the file in place, and leaves it alone when it has errors.
        for (const auto &[path, bytes] : site.files)
            spawnAndWait({tidy, "-config", config, "-f", report, "-m", QFile::encodeName(path)});
    }
    state.counters["files"] = FileCount;
}
// Wall time is what counts here: the work is done in child processes, whose CPU time is not part
// of this thread's.
BENCHMARK(BM_BareTidyLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

// The same bare tidy calls, two at a time: the best a shell loop does on two cores.
void BM_BareXargsP2(benchmark::State &state)
{
    Site &site = Site::get();
    const QString tidy = mf::tidyProgram(site.appDir.path());
    const QString config = QDir(site.appDir.path()).filePath(QStringLiteral("default.tidy"));
    // Pairing -print0 with -0 keeps the names whole, and -n1 starts one tidy per page, as the loop
    // above does. Messages go to /dev/null because two processes at a time would otherwise share
    // one report file. The shell and find are part of the measured time.
    const QString script = QStringLiteral("find '%1' -name '*.htm' -print0 | xargs -0 -P2 -n1 '%2' -config '%3' -f /dev/null -m")
                               .arg(site.root.path(), tidy, config);
    for (auto _ : state) {
        state.PauseTiming();
        site.restore();
        state.ResumeTiming();
        spawnAndWait({"/bin/sh", "-c", script.toLocal8Bit()});
    }
    state.counters["files"] = FileCount;
}
BENCHMARK(BM_BareXargsP2)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

// The batch's core (search included) with a number of workers.
void BM_BatchCore(benchmark::State &state)
{
    Site &site = Site::get();
    // Settings and working files go under appDir, outside the searched root, so they are not taken
    // for pages.
    const mf::Folders folders(site.appDir.path(), site.appDir.path(), site.appDir.path() + "/settings",
                              site.appDir.path() + "/work");
    const auto option = state.range(1) ? mf::BatchOutputOption::Backup : mf::BatchOutputOption::Overwrite;
    for (auto _ : state) {
        state.PauseTiming();
        site.restore();
        state.ResumeTiming();
        QStringList files;
        mf::FileSearch search;
        search.setRootDirectory(site.root.path());
        search.setIncludeSubfolders(true);
        search.onFindFile = [&files](const QString &path) { files << path; };
        search.search();
        const mf::BatchReport report =
            mf::BatchRun(folders).ProcessFileList(files, option, {}, int(state.range(0)));
        // A run that missed pages would look fast, so a count other than 1,000 marks the
        // measurement as failed.
        if (report.processed() != FileCount)
            state.SkipWithError("the batch did not handle every file");
    }
    state.counters["files"] = FileCount;
}
BENCHMARK(BM_BatchCore)
    ->ArgNames({"workers", "backup"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

// The check (search included): the batch's core with nothing written but its working files.
void BM_CheckCore(benchmark::State &state)
{
    Site &site = Site::get();
    const mf::Folders folders(site.appDir.path(), site.appDir.path(), site.appDir.path() + "/settings",
                              site.appDir.path() + "/work");
    for (auto _ : state) {
        state.PauseTiming();
        // Needed although the check leaves the pages alone: a benchmark that ran earlier may have
        // rewritten them or left backups, and the order can be interleaved at random.
        site.restore();
        state.ResumeTiming();
        mf::BatchInputs inputs(true, false);
        inputs.gather({site.root.path()});
        const mf::BatchReport report = mf::BatchRun(folders).ProcessFileList(inputs.files(), mf::BatchOutputOption::Check,
                                                                            {}, int(state.range(0)));
        if (report.processed() != FileCount)
            state.SkipWithError("the check did not handle every file");
    }
    state.counters["files"] = FileCount;
}
BENCHMARK(BM_CheckCore)
    ->ArgNames({"workers"})
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

// Sets up a new window with the clock stopped, then times the click on its run button. The label
// is read right after click(), with no events handled here in between, so the run has to finish
// inside click() for the check to pass.
void runBatchWindow(benchmark::State &state, int outputOption)
{
    Site &site = Site::get();
    for (auto _ : state) {
        state.PauseTiming();
        site.restore();
        mf::BatchWindow window(mf::Folders(site.appDir.path(), site.appDir.path(), site.appDir.path() + "/settings", site.appDir.path() + "/work"));
        window.edRootFolder->setText(site.root.path());
        window.cbIterate->setChecked(true);
        window.setOutputOption(outputOption);
        window.setWorkers(2);
        window.show();
        // Handles the showing of the window now, so that it is not counted in the run.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.btRun->click();
        state.PauseTiming();
        if (window.Label1->text() != QStringLiteral("%1 Files processed").arg(FileCount))
            state.SkipWithError("the batch did not handle every file");
        // The library stops the clock itself when the loop ends and needs it to be running then.
        state.ResumeTiming();
    }
    state.counters["files"] = FileCount;
}

void BM_BatchWindowOverwrite(benchmark::State &state)
{
    runBatchWindow(state, 0);
}
BENCHMARK(BM_BatchWindowOverwrite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

void BM_BatchWindowBackup(benchmark::State &state)
{
    runBatchWindow(state, 1);
}
BENCHMARK(BM_BatchWindowBackup)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace
