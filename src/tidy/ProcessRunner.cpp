#include "tidy/ProcessRunner.h"

#include <QProcess>

namespace mf {

QString ProcessResult::describe() const
{
    switch (end) {
    case ProcessEnd::NotStarted:
        return QStringLiteral("could not be started: %1").arg(errorText);
    case ProcessEnd::Signalled:
        return QStringLiteral("ended by a signal");
    case ProcessEnd::Stopped:
        return QStringLiteral("stopped");
    case ProcessEnd::Exited:
        break;
    }
    return QStringLiteral("exit status %1").arg(exitCode);
}

ProcessResult RunProcessAndWait(const QString &program, const QStringList &arguments,
                                const QString &workingFolder, const std::atomic<bool> *stop)
{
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
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());

    ProcessResult result;
    process.start();
    if (!process.waitForStarted(-1)) {
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;
    if (!stop) {
        process.waitForFinished(-1);
    } else {
        // Look at the flag often enough that a stop feels immediate.
        while (!process.waitForFinished(20)) {
            if (process.state() == QProcess::NotRunning)
                break;
            if (stop->load()) {
                process.kill();
                process.waitForFinished(-1);
                result.end = ProcessEnd::Stopped;
                result.errorText = QStringLiteral("stopped");
                return result;
            }
        }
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
