#include "tidy/ProcessRunner.h"

#include <QCoreApplication>

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstring>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace mf {

QString ProcessResult::describe() const
{
    switch (end) {
    case ProcessEnd::NotStarted:
        return QCoreApplication::translate("mf::ProcessRunner", "could not be started: %1").arg(errorText);
    case ProcessEnd::Signalled:
        return QCoreApplication::translate("mf::ProcessRunner", "ended by a signal");
    case ProcessEnd::Stopped:
        return QStringLiteral("stopped");
    case ProcessEnd::Exited:
        break;
    }
    return QCoreApplication::translate("mf::ProcessRunner", "exit status %1").arg(exitCode);
}

namespace {

// The pipe of a program's standard output, when the system allows it.
constexpr int PipeSize = 1 << 20;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file that receives a program's standard output, every write checked.
class OutputFile
{
public:
    explicit OutputFile(const QString &path)
    {
        if (path.isEmpty())
            return;
        // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, and
        // O_CLOEXEC keeps the descriptor out of the started program.
        m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (m_fd < 0)
            m_error = systemText(errno);
    }
    ~OutputFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    bool used() const { return m_fd >= 0 || !m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    qint64 size() const { return m_size; }
    const LineBreakCounts &breaks() const { return m_breaks; }

    bool write(const QByteArray &bytes)
    {
        // Seen as it goes by, so that nobody reads the file again to learn its line breaks.
        m_breaks.feed(bytes.constData(), bytes.size());
        const char *p = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0 && m_error.isEmpty()) {
            const ssize_t n = ::write(m_fd, p, size_t(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                m_error = systemText(errno);
                break;
            }
            p += n;
            left -= n;
            m_size += n;
        }
        return m_error.isEmpty();
    }
    bool close()
    {
        if (m_fd < 0)
            return m_error.isEmpty();
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && m_error.isEmpty())
            m_error = systemText(errno);
        return m_error.isEmpty();
    }

private:
    int m_fd = -1;
    qint64 m_size = 0;
    LineBreakCounts m_breaks;
    QString m_error;
};

} // namespace

ProcessResult RunProcessAndWait(const QString &program, const QStringList &arguments,
                                const QString &workingFolder, const std::atomic<bool> *stop,
                                const QString &outputFile)
{
    ProcessResult result;
    OutputFile output(outputFile);
    if (!output.error().isEmpty()) {
        result.errorText = QCoreApplication::translate("mf::ProcessRunner", "cannot create \"%1\": %2").arg(outputFile, output.error());
        result.outputError = output.error();
        return result;
    }

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!output.used())
        process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
#ifdef F_SETPIPE_SZ
    if (output.used()) {
        // Room in the pipe for what the program writes while this side
        // sleeps (see below); where the system refuses, the pipe stays as it is.
        process.setChildProcessModifier([] { (void)::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, PipeSize); });
    }
#endif

    process.start();
    if (!process.waitForStarted(-1)) {
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;
    qsizetype lastDrained = 0;
    const auto drain = [&] {
        if (output.used()) {
            const QByteArray bytes = process.readAllStandardOutput();
            lastDrained = bytes.size();
            output.write(bytes);
        }
        return output.error().isEmpty();
    };
    // With an output, this side sleeps between takes instead of waiting on
    // the pipe: waiting, it was woken by every write the program made (ten
    // thousand for a tidied page of 40 MB), and each of those writes then
    // cost the program more than a write to a file (2 % of a pass). After a
    // big take it goes on at once, so a pipe that stayed small never fills.
    const auto waitForEnd = [&] {
        if (!output.used())
            return process.waitForFinished(20);
        if (process.waitForFinished(0))
            return true;
        if (lastDrained < PipeSize / 4)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
    };
    if (!stop && !output.used()) {
        process.waitForFinished(-1);
    } else {
        // Look at the flag often enough that a stop feels immediate, and take
        // the output as it comes so that it never piles up in memory.
        while (!waitForEnd()) {
            if (process.state() == QProcess::NotRunning)
                break;
            const bool written = drain();
            if ((stop && stop->load()) || !written) {
                process.kill();
                process.waitForFinished(-1);
                if (written) {
                    result.end = ProcessEnd::Stopped;
                    result.errorText = QStringLiteral("stopped");
                    return result;
                }
                break;
            }
        }
    }
    if (output.used()) {
        drain();
        output.close();
        result.outputError = output.error();
        result.outputSize = output.size();
        result.outputBreaks = output.breaks();
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        result.end = ProcessEnd::Signalled;
        result.errorText = process.errorString();
    } else {
        result.end = ProcessEnd::Exited;
        result.exitCode = static_cast<quint32>(process.exitCode());
    }
    return result;
}

} // namespace mf
