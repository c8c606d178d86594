/*
 * Resolves four folders to absolute paths in the constructor, then builds its answers by joining a
 * file name to one of them. The tidy and language lookups test the disk on each call, so a user's
 * file added while the program runs is found the next time. Nothing is created before one of the
 * ensure methods runs: they make the folder chain, test the access and return the path, or throw.
 */
#include "common/Folders.h"

#include "common/Error.h"
#include "common/FileReplacer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace mf {

const QString Folders::TidyConfigName = QStringLiteral("default.tidy");

namespace {

// A relative folder is fixed against the current folder of the moment, so a later change of
// directory does not move it. Cleaning works on the text alone: "/opt/a/bin/../share" becomes
// "/opt/a/share".
QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes folder and its missing parents with the given mode; throws Error.
void makeFolder(const QString &folder, mode_t mode)
{
    // The mode counts only for a folder made here, less the umask; an existing one keeps its own.
    const QByteArray raw = QFile::encodeName(folder);
    struct stat st;
    if (::stat(raw.constData(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            throw Error(QCoreApplication::translate("mf::Folders", "Cannot use the folder \"%1\": %2").arg(folder, reason(ENOTDIR)));
    } else {
        // mkdir makes one level only, so parents come first: with just "/a" there, "/a/b/c" makes
        // "/a/b" with 0755, then "c" with the mode asked for.
        const QString parent = QFileInfo(folder).path();
        if (parent != folder)
            makeFolder(parent, 0755);
        // EEXIST is no failure: another process may have made the folder since the stat.
        if (::mkdir(raw.constData(), mode) != 0 && errno != EEXIST)
            throw Error(QCoreApplication::translate("mf::Folders", "Cannot create the folder \"%1\": %2").arg(folder, reason(errno)));
    }
}

QString ensureWritable(const QString &folder, mode_t mode)
{
    makeFolder(folder, mode);
    // Making an entry in a folder takes both write and search permission.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        throw Error(QCoreApplication::translate("mf::Folders", "Cannot write to the folder \"%1\": %2").arg(folder, reason(errno)));
    return folder;
}

} // namespace

Folders::Folders(QString programFolder, QString dataFolder, QString settingsFolder, QString workingFolder)
    : m_program(absoluteClean(programFolder)), m_data(absoluteClean(dataFolder)),
      m_settings(absoluteClean(settingsFolder)), m_working(absoluteClean(workingFolder))
{
}

Folders Folders::forApplication()
{
    const QString program = QCoreApplication::applicationDirPath();
    // A build tree keeps default.tidy beside the executable; an installed
    // program finds its data under the prefix it was installed into.
    const QString data = QFileInfo(QDir(program).filePath(TidyConfigName)).isFile()
                             ? program
                             : QDir(program).filePath(QStringLiteral("../share/marrowfane"));
    return Folders(program, data,
                   QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                       + QStringLiteral("/marrowfane"),
                   defaultWorkFolder());
}

QString Folders::tidyConfig() const
{
    const QString user = QDir(m_settings).filePath(TidyConfigName);
    if (QFileInfo(user).isFile())
        return user;
    const QString shipped = QDir(m_data).filePath(TidyConfigName);
    if (QFileInfo(shipped).isFile())
        return shipped;
    throw Error(QCoreApplication::translate("mf::Folders", "The tidy configuration is missing: neither \"%1\" nor \"%2\" exists.")
                    .arg(user, shipped));
}

QString Folders::languageFileToRead(const QString &language) const
{
    const QString name = language + QStringLiteral(".ini");
    const QString user = QDir(m_settings).filePath(name);
    const QString shipped = QDir(m_data).filePath(name);
    // With neither file there the settings path comes back, so the result may lead to nothing.
    if (!QFileInfo::exists(user) && QFileInfo(shipped).isFile())
        return shipped;
    return user;
}

QString Folders::settingsFile(const QString &name) const
{
    return QDir(m_settings).filePath(name);
}

QString Folders::ensureSettingsFolder() const
{
    return ensureWritable(m_settings, 0755);
}

QString Folders::ensureWorkingFolder() const
{
    // The working files carry the names of the user's documents: private.
    return ensureWritable(m_working, 0700);
}

} // namespace mf
