#include "tidy/TidyCommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace mf {

QStringList tidyArguments(const TidyPaths &paths)
{
    return {QStringLiteral("-config"), paths.config, QStringLiteral("-o"), paths.output,
            QStringLiteral("-f"), paths.report, paths.input};
}

QString tidyProgram(const QString &appDir)
{
    const QFileInfo local(QDir(appDir).filePath(QStringLiteral("tidy")));
    if (local.isFile() && local.isExecutable())
        return local.absoluteFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    return onPath.isEmpty() ? QStringLiteral("tidy") : onPath;
}

TidyWorkFiles TidyWorkFiles::forDocument(const QString &appDir, const QString &fileName)
{
    const QDir dir(appDir);
    const QString output = dir.filePath(QLatin1Char('~') + fileName);
    return {dir.filePath(QStringLiteral("default.tidy")), output,
            output + QStringLiteral("errsx1.txt"), output + QStringLiteral("errsx2.txt")};
}

} // namespace mf
