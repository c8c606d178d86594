// Runs the program the way a script or a CI job does: no display, private
// HOME and XDG folders, a PATH of its own (with a fake tidy when one is put
// there). For the command-line tests (MF_PROGRAM names the program).
#pragma once
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace mft {

// Pages that tidy finds clean, with warnings, with errors.
inline const QByteArray CleanDoc =
    "<!DOCTYPE html>\n<html><head><title>clean</title></head><body><p>clean text</p></body></html>\n";
inline const QByteArray WarningDoc =
    "<html><head><title>warn</title></head><body><p>warn<center>x</center></body></html>";
inline const QByteArray ErrorDoc = "<html><head><title>err</title></head><body><p>x<foo>y</foo></body></html>";

struct Run
{
    int exitCode = -1;
    QStringList out;
    QString err;
};

class BatchProgram
{
public:
    QTemporaryDir home;
    QTemporaryDir bin; // a folder for PATH, with a fake tidy when one is put there
    QString path = QStringLiteral("/usr/bin:/bin");

    std::function<void()> childSetup; // run in the child just before the program starts
    QString workingDirectory;         // where the program runs; empty for home

    QString cache() const { return home.filePath("cache/marrowfane"); }

    void useFakeTidy(const QByteArray &script)
    {
        const QString tidy = bin.filePath("tidy");
        mft::writeFile(tidy, mft::withTidySummary("#!/bin/sh\nPATH=/usr/bin:/bin\n" + script));
        QFile::setPermissions(tidy, QFile::permissions(tidy) | QFile::ExeOwner);
        path = bin.path();
    }

    void start(QProcess &process, const QStringList &arguments) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        env.insert("PATH", path);
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workingDirectory.isEmpty() ? home.path() : workingDirectory);
        if (childSetup)
            process.setChildProcessModifier(childSetup);
        process.start(QStringLiteral(MF_PROGRAM), arguments);
    }

    static Run finish(QProcess &process)
    {
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(),
                QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    Run run(const QStringList &arguments) const
    {
        QProcess process;
        start(process, arguments);
        return finish(process);
    }

    // True when the working folder holds nothing of the run (or was never made).
    bool cacheIsClean() const
    {
        return QDir(cache()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
    }

    // The run folders in the working folder.
    QStringList runFolders() const { return QDir(cache()).entryList({"batch-*"}, QDir::Dirs); }
};

} // namespace mft
