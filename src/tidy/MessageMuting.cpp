/*
 * Adds a message id to the mute list of the tidy configuration that applies to a page, and returns
 * that file's path. The file is located, read (or its template in its place), changed in memory
 * and written back only when needed.
 */
#include "tidy/MessageMuting.h"

#include "common/Error.h"
#include "settings/SettingsLock.h"
#include "tidy/TidyConfigEdit.h"
#include "tidy/TidyConfigFile.h"
#include "tidy/TidyConfigLocator.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

namespace mf {

QString MessageMuting::hide(const Folders &folders, const QString &page, const QString &id)
{
    if (id.isEmpty())
        throw Error(QCoreApplication::translate("mf::MessageMuting", "This message has no id that tidy could hide."));
    const EditableTidyConfig target = TidyConfigLocator(folders).editableConfigFor(page);
    // The user's default.tidy is a settings file: windows side by side take turns.
    std::optional<SettingsLock> lock;
    if (target.source == TidyConfigSource::Default) {
        folders.ensureSettingsFolder();
        // The lock lasts until the function returns, so reading, changing and writing count as one
        // turn.
        lock.emplace(folders);
    }
    const bool exists = QFileInfo::exists(target.path) || target.templatePath.isEmpty();
    TidyConfigFile file = TidyConfigFile::read(exists ? target.path : target.templatePath);
    // The id is added before !exists is looked at, so a file made from the template gets it too,
    // and is written even if the template already listed the id.
    if (file.addToList(TidyConfigEdit::MuteOption, id) || !exists)
        file.write(target.path, folders.ensureWorkingFolder());
    return target.path;
}

} // namespace mf
