/*
 * Joins the settings paths as plain text; the disk is touched only when the folder is created.
 */
#include "settings/SettingsFolder.h"

#include "common/Error.h"

#include <QDir>
#include <QStandardPaths>

namespace mf {

QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/marrowfane");
}

QString settingsFilePath(const QString &fileName)
{
    return settingsFolder() + QLatin1Char('/') + fileName;
}

void makeSettingsFolder()
{
    const QString folder = settingsFolder();
    // mkpath makes missing parents too and succeeds when the folder exists already.
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Unable to write to %1: the folder could not be created").arg(folder));
}

} // namespace mf
