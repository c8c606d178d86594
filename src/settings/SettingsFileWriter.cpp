#include "settings/SettingsFileWriter.h"

#include <QCoreApplication>

#include <QFileInfo>
#include <optional>

namespace mf {

Error SettingsFileWriter::failure(const QString &path, const QString &reason)
{
    return Error(QCoreApplication::translate("mf::SettingsFileWriter", "Unable to write to %1: %2").arg(path, reason));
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
        // FileReplacer gives the reason apart from the file's name; any other
        // failure is the reason as a whole.
        const auto *write = dynamic_cast<const WriteError *>(&e);
        QString text = failure(path, write ? write->reason() : e.message()).message();
        // A write in place tells itself whether the old bytes went back; a
        // new file beside the old one never touched it.
        if (existed && !(file && file->writesInPlace()))
            text += QCoreApplication::translate("mf::SettingsFileWriter", "\nThe file keeps its old contents.");
        throw Error(text);
    }
}

} // namespace mf
