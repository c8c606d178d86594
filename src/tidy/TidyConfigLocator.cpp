/*
 * Picks the tidy configuration for a page in a fixed order: the given file, then the nearest site
 * file, then the path Folders supplies. The first two pass through checkedReadable here, while the
 * default path is returned as Folders gives it. editableConfigFor builds on configFor, so both
 * agree on the source and fail alike. No result is kept between calls, so a site file added or
 * removed counts from the next call on.
 */
#include "tidy/TidyConfigLocator.h"

#include <QCoreApplication>

#include "common/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mf {

const QString TidyConfigLocator::SiteFileName = QStringLiteral(".tidyrc");

TidyConfigLocator::TidyConfigLocator(Folders folders, QString home)
    : m_folders(std::move(folders)), m_home(home.isEmpty() ? QDir::homePath() : std::move(home))
{
}

QString TidyConfigLocator::checkedReadable(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QByteArray name = QFile::encodeName(absolute);
    struct stat st;
    QString why;
    // stat follows links, so a link to a regular file passes and a dangling one fails here.
    if (::stat(name.constData(), &st) != 0)
        why = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(st.st_mode))
        why = QCoreApplication::translate("mf::TidyConfigLocator", "it is not a file");
    else if (::access(name.constData(), R_OK) != 0)
        why = QString::fromLocal8Bit(std::strerror(errno));
    if (!why.isEmpty())
        throw Error(QCoreApplication::translate("mf::TidyConfigLocator", "Cannot read the tidy configuration \"%1\": %2")
                        .arg(absolute, why));
    return absolute;
}

QString TidyConfigLocator::siteConfigAbove(const QString &folder) const
{
    // Folders by their names as given, made absolute and clean: a link in the
    // path counts where it stands, as the user sees it.
    const QString home = QDir::cleanPath(QDir(m_home).absolutePath());
    QString current = QDir::cleanPath(QDir(folder).absolutePath());
    // The added slash keeps "/home/u2" from counting as inside "/home/u". Root needs its own test
    // because "/" plus a slash would match no clean path.
    const bool insideHome = current == home || current.startsWith(home + QLatin1Char('/')) || home == QLatin1String("/");
    for (;;) {
        const QString candidate = QDir(current).filePath(SiteFileName);
        struct stat st;
        // lstat finds a dangling link too, so configFor reports it instead of a file farther up
        // being used.
        if (::lstat(QFile::encodeName(candidate).constData(), &st) == 0)
            return candidate;
        // Tested after the lookup, so a file in the home folder or the root itself still counts.
        if ((insideHome && current == home) || current == QLatin1String("/"))
            return {};
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            return {};
        current = parent;
    }
}

TidyConfigChoice TidyConfigLocator::configFor(const QString &page) const
{
    if (!m_given.isEmpty())
        return {checkedReadable(m_given), TidyConfigSource::Given};
    if (!page.isEmpty()) {
        const QString site = siteConfigAbove(QFileInfo(page).absolutePath());
        if (!site.isEmpty())
            return {checkedReadable(site), TidyConfigSource::Site};
    }
    return {m_folders.tidyConfig(), TidyConfigSource::Default};
}

EditableTidyConfig TidyConfigLocator::editableConfigFor(const QString &page) const
{
    const TidyConfigChoice choice = configFor(page);
    if (choice.source != TidyConfigSource::Default)
        return {choice.path, QString(), choice.source};
    // templatePath stays empty when the user's own file is already the one in force.
    const QString user = m_folders.settingsFile(Folders::TidyConfigName);
    return {user, choice.path == user ? QString() : choice.path, TidyConfigSource::Default};
}

} // namespace mf
