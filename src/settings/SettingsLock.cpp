/*
 * Holds the settings lock for the object's lifetime: the constructor returns with the lock taken
 * or throws, and destroying the QLockFile member releases it.
 */
#include "settings/SettingsLock.h"

#include <QCoreApplication>

#include "common/Error.h"
#include "common/Folders.h"

namespace mf {

namespace {
constexpr int WaitMs = 5000;
} // namespace

SettingsLock::SettingsLock(const Folders &folders)
    : m_lock(folders.ensureSettingsFolder() + QLatin1Char('/') + QLatin1String(FileName))
{
    if (m_lock.tryLock(WaitMs))
        return;
    const QString path = folders.settingsFile(QLatin1String(FileName));
    // Only a lock still held after WaitMs gives this error; a missing write permission, say, gets
    // the general message below.
    if (m_lock.error() == QLockFile::LockFailedError)
        throw Error(QCoreApplication::translate("mf::SettingsLock", "The settings are being written by another copy of the program "
                                   "(the lock %1 is held).")
                        .arg(path));
    throw Error(QCoreApplication::translate("mf::SettingsLock", "Cannot lock the settings with %1.").arg(path));
}

} // namespace mf
