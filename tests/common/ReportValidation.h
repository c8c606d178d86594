#pragma once
#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

namespace mft {

// What tests/batch/validate-report.py finds wrong with a report of a format
// ("json", "junit", "sarif"): empty when it is valid.
inline QString validationProblems(const QString &format, const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("report");
    writeFile(file, bytes);
    QProcess validator;
    validator.start("/usr/bin/python3", {QStringLiteral(MF_SOURCE_DIR "/tests/batch/validate-report.py"), format, file});
    if (!validator.waitForFinished(60000))
        return QStringLiteral("the validator did not finish");
    const QString problems = QString::fromUtf8(validator.readAllStandardError());
    return validator.exitCode() == 0 ? QString() : problems.isEmpty() ? QStringLiteral("invalid") : problems;
}

} // namespace mft
