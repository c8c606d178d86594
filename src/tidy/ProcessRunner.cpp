#include "tidy/ProcessRunner.h"

#include <QProcess>

namespace mf {

ProcessResult RunProcessAndWait(const QString &program, const QStringList &arguments,
                                const QString &workingFolder)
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
    process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::CrashExit) {
        result.exitCode = 1;
        result.errorText = process.errorString();
    } else {
        result.exitCode = static_cast<quint32>(process.exitCode());
    }
    return result;
}

} // namespace mf
