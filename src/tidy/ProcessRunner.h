#pragma once
#include "editor/LineBreakCounts.h"
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <atomic>

namespace mf {

// How a process ended.
enum class ProcessEnd {
    NotStarted, // it could not be started (errorText says why)
    Exited,     // it ended by itself with exitCode
    Signalled,  // it was ended by a signal (a crash, an out-of-memory kill, kill -9)
    Stopped,    // it was killed because its caller asked to stop
};

struct ProcessResult
{
    ProcessEnd end = ProcessEnd::NotStarted;
    bool started = false;
    quint32 exitCode = 1;  // the exit status when it exited; 1 otherwise
    QString errorText;     // why it could not be started or how it ended abnormally
    // When the program's standard output went to a file: why writing it
    // failed (the program was then killed), or empty when every byte is there.
    QString outputError;
    qint64 outputSize = 0; // the bytes of standard output written
    LineBreakCounts outputBreaks; // the line breaks of what was written

    bool exited() const { return end == ProcessEnd::Exited; }
    // "exit status 3", "ended by a signal", "could not be started: ..." for messages.
    QString describe() const;
};

// Starts a program with an argument vector (no shell, nothing quoted or split),
// its standard streams disconnected, and waits without a time limit for its end.
// With an outputFile, the program's standard output is written there (a new
// file of mode 0600; a symbolic link there is refused) with every write
// checked: a write that fails (a full disk) kills the program and sets
// outputError, so a cut output is never taken for a whole one.
// The program's locale is English, so its reports can be read by their words.
// When stop is given and becomes true while the program runs, the program is
// killed and waited for, and the result says Stopped. Safe to call from any
// thread; stop may be set from any thread.
ProcessResult RunProcessAndWait(const QString &program, const QStringList &arguments,
                                const QString &workingFolder = QString(),
                                const std::atomic<bool> *stop = nullptr,
                                const QString &outputFile = QString());

} // namespace mf
