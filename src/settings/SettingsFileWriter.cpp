#include "settings/SettingsFileWriter.h"

#include <QFileInfo>
#include <optional>

namespace mf {

namespace {

// FileReplacer's message names the file in quotes and goes on with the
// reason: what follows the quoted name is the reason (with what became of
// the old bytes, when the file was written in place). A message of another
// form is the reason as a whole.
QString reasonIn(const QString &message, const QString &path)
{
    const QString named = QLatin1Char('"') + path + QStringLiteral("\": ");
    const qsizetype at = message.indexOf(named);
    return at < 0 ? message : message.mid(at + named.size());
}

} // namespace

Error SettingsFileWriter::failure(const QString &path, const QString &reason)
{
    return Error(QStringLiteral("Unable to write to %1: %2").arg(path, reason));
}

void SettingsFileWriter::replace(const QString &path, const QByteArray &bytes, const QString &workFolder)
{
    const bool existed = QFileInfo(path).isFile();
    std::optional<FileReplacer> file;
    try {
        file.emplace(path, workFolder);
        file->write(bytes.constData(), bytes.size());
        file->commit();
    } catch (const Error &e) {
        QString text = failure(path, reasonIn(e.message(), path)).message();
        // A write in place tells itself whether the old bytes went back; a
        // new file beside the old one never touched it.
        if (existed && !(file && file->writesInPlace()))
            text += QStringLiteral("\nThe file keeps its old contents.");
        throw Error(text);
    }
}

} // namespace mf
