/*
 * Runs tidy with -v and returns the first line it prints, trimmed, or an empty text when it does
 * not start or end in time.
 */
#include "tidy/TidyVersion.h"

#include "tidy/TidyCommandLine.h"

#include <QProcess>

namespace mf {

QString tidyVersion(const QString &appDir)
{
    QProcess process;
    process.setProgram(tidyProgram(appDir));
    process.setArguments({QStringLiteral("-v")});
    // With the null device as input, a program that reads it meets the end at once instead of
    // waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(5000) || !process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return out.section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace mf
