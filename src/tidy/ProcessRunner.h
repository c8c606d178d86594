#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace mf {

struct ProcessResult
{
    bool started = false;
    quint32 exitCode = 1;  // 1 when the process could not be started
    QString errorText;     // why it could not be started
};

// Starts a program with an argument vector (no shell, nothing quoted or split),
// its standard streams disconnected, and waits without a time limit for its end.
// The program's locale is English, so its reports can be read by their words.
ProcessResult RunProcessAndWait(const QString &program, const QStringList &arguments,
                                const QString &workingFolder = QString());

} // namespace mf
