#include "app/ApplicationIdentity.h"
#include "app/CommandLine.h"
#include "batch/BatchCommand.h"
#include "batch/ProgressLine.h"
#include "common/Folders.h"
#include "main/MarrowfaneApplication.h"
#include "main/DocumentWindows.h"
#include "tidy/TidyVersion.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <optional>

#include <atomic>
#include <csignal>
#include <cstdio>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

QStringList rawArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Set by Ctrl+C (or a polite kill) during a batch; the run stops cleanly.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void onInterrupt(int)
{
    interrupted = true;
}

// The whole standard input (a list of files for --files-from -).
bool readStandardInput(QByteArray &bytes, QString &error)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        error = input.errorString();
        return false;
    }
    bytes = input.readAll();
    return true;
}

// The terminal's width in columns, for the progress line.
int terminalWidth(int fd)
{
    struct winsize size = {};
    return ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? int(size.ws_col) : 80;
}

// The batch or the check without a window: no display is touched.
int runBatch(int argc, char **argv, const mf::CommandLine &commandLine)
{
    QCoreApplication core(argc, argv);
    // The first Ctrl+C stops the run cleanly; a second one ends the program at once.
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    const mf::BatchCommandOptions &options = commandLine.batchOptions();
    // A report on the standard output has it to itself: the lines go to the standard error.
    const bool reportOnStdout = std::any_of(options.reports.cbegin(), options.reports.cend(),
                                            [](const mf::ReportTarget &t) { return t.toStandardOutput(); });
    FILE *lines = reportOnStdout ? stderr : stdout;
    mf::BatchCommandStreams streams;
    streams.out = [lines](const QString &line) { print(lines, line + QLatin1Char('\n')); };
    streams.err = [](const QString &line) { print(stderr, QStringLiteral("marrowfane: %1\n").arg(line)); };
    streams.readStandardInput = readStandardInput;
    streams.writeStandardOutput = [](const QByteArray &bytes) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    };
    // The progress line only on a terminal: never in a log or a pipe.
    std::optional<mf::ProgressLine> progress;
    if (::isatty(STDERR_FILENO))
        progress.emplace(
            [](const QByteArray &bytes) {
                std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
                std::fflush(stderr);
            },
            terminalWidth(STDERR_FILENO));
    streams.progress = progress ? &*progress : nullptr;
    streams.linesOnProgressTerminal = progress && ::isatty(::fileno(lines));
    const mf::BatchCommand command(mf::Folders::forApplication(), options);
    return command.run(streams, &interrupted);
}

} // namespace

int main(int argc, char **argv)
{
    // The whole command line is read before the window system is touched, so
    // every answer and every refusal works without a display. Qt's own
    // options (-platform, -style...) are left for the application object.
    const mf::CommandLine commandLine = mf::CommandLine::parse(rawArguments(argc, argv));
    switch (commandLine.action()) {
    case mf::CommandLine::Action::ShowHelp:
        print(stdout, commandLine.helpText());
        return 0;
    case mf::CommandLine::Action::ShowVersion: {
        QCoreApplication core(argc, argv);
        const QString programFolder = mf::Folders::forApplication().programFolder();
        print(stdout, mf::versionReport(mf::tidyVersion(programFolder), programFolder));
        return 0;
    }
    case mf::CommandLine::Action::RunBatch:
        return runBatch(argc, argv, commandLine);
    case mf::CommandLine::Action::Fail:
        print(stderr, QStringLiteral("marrowfane: %1\nTry 'marrowfane --help' for the options.\n")
                          .arg(commandLine.errorText()));
        return commandLine.failureStatus();
    case mf::CommandLine::Action::OpenWindow:
        break;
    }

    mf::MarrowfaneApplication app(argc, argv);
    mf::applyApplicationIdentity(app);
    // One window for each document named, or one empty window.
    const auto windows = mf::startDocumentWindows(mf::Folders::forApplication(), commandLine.documents());
    return app.exec();
}
