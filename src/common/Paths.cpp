/*
 * Splits and builds paths as plain text, except that absoluteCommandLinePath() also consults the
 * current folder.
 */
#include "common/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace mf {

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    // For "/a.htm" the text before the slash is empty, so the root is returned by name.
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

QString fileNameOf(const QString &path)
{
    // Without a slash lastIndexOf() gives -1, and mid(0) is the whole name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString previewPathFor(const QString &documentPath)
{
    const QString folder = folderOf(documentPath);
    if (folder.isEmpty())
        return QStringLiteral("~temp.htm");
    return QDir(folder).filePath(QStringLiteral("~temp.htm"));
}

QString upperExtensionOf(const QString &path)
{
    const QString name = fileNameOf(path).toUpper();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot is kept: "a.tar.gz" gives ".GZ".
    return dot < 0 ? QString() : name.mid(dot);
}

QString absoluteCommandLinePath(const QString &argument)
{
    if (argument.isEmpty())
        return argument;
    return QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
}

} // namespace mf
