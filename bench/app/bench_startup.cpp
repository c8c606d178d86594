// Starting with a small real page (an 88 KB HTML page), from the start of
// the process to the first paint of the editor, in the program and in a bare
// QScintilla window (QScintilla's HTML lexer, the file read in one piece).
// Each round starts this program again in a child mode, so everything a start
// costs (linking, the toolkit, fonts, icons, settings) is counted; the parent
// times the child from its start to its "painted" line. Run it on a real X
// display for the window system's share as well, interleaved:
//   xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb \
//     build/bench/app/bench_startup --benchmark_repetitions=9 \
//     --benchmark_enable_random_interleaving=true
#include "BenchSupport.h"

#include "app/ApplicationIdentity.h"
#include "main/DocumentWindows.h"
#include "main/MarrowfaneApplication.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <cstring>

namespace {

constexpr qint64 PageSize = 88 * 1024;

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Ends the child at the first paint of an editor's text area, reporting its
// CPU time. The window is painted and flushed to the display before the event
// loop runs again; the report is posted ahead of what else waits there (such
// as the window icon, which is set after the first paint), so that work done
// after the paint is not counted as the time to it.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->parent()
            && watched->parent()->inherits("QsciScintillaBase") && !m_posted) {
            m_posted = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        std::printf("painted %.3f\n", processCpuMs());
        std::fflush(stdout);
        std::_Exit(0);
    }

private:
    bool m_posted = false;
};

int childProgram(int argc, char **argv, const QString &file)
{
    mf::MarrowfaneApplication app(argc, argv);
    FirstPaint watch;
    app.installEventFilter(&watch);
    mf::applyApplicationIdentity(app);
    QTemporaryDir dir;
    // The program's own start after its command line: the translation, the
    // recovery of interrupted saves, the window.
    const auto windows = mf::startDocumentWindows(mfb::foldersIn(dir.path()), {file});
    return app.exec();
}

int childBare(int argc, char **argv, const QString &file)
{
    QApplication app(argc, argv);
    FirstPaint watch;
    app.installEventFilter(&watch);
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new QsciLexerHTML(&editor));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray text = f.readAll();
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor.setWindowTitle(file);
    editor.resize(800, 600);
    editor.show();
    return app.exec();
}

void start(benchmark::State &state, const char *mode)
{
    const QString file = mfb::htmlDocument(PageSize, "\n", QStringLiteral("start-page.htm"));
    double cpu = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(mode), file});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not paint");
            return;
        }
        const QByteArray out = child.readAllStandardOutput();
        const int at = out.indexOf("painted ");
        if (at < 0) {
            state.SkipWithError("the child did not paint");
            return;
        }
        cpu += out.mid(at + 8).trimmed().toDouble();
    }
    state.counters["child_cpu_ms"] = cpu / double(state.iterations());
}

void BM_StartBare(benchmark::State &state) { start(state, "--child-bare"); }
BENCHMARK(BM_StartBare)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_StartProgram(benchmark::State &state) { start(state, "--child-program"); }
BENCHMARK(BM_StartProgram)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child-program") == 0)
        return childProgram(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--child-bare") == 0)
        return childBare(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    return mfb::runBenchmarks(argc, argv);
}
