/*
 * Storing replays the caller's recorded changes onto a list freshly read from the file, saves
 * that, then hands the result back to the caller.
 */
#include "settings/SharedRecentFiles.h"

#include "settings/ProfileFile.h"
#include "settings/RecentFileList.h"
#include "settings/SettingsLock.h"

namespace mf {

SharedRecentFiles::SharedRecentFiles(Folders folders, QString fileName, QString section)
    : m_folders(std::move(folders)), m_fileName(std::move(fileName)), m_section(std::move(section))
{
}

void SharedRecentFiles::load(RecentFileList &list) const
{
    list.LoadRecentFiles(ProfileFile(m_folders.settingsFile(m_fileName)), m_section);
}

void SharedRecentFiles::store(RecentFileList &list) const
{
    const SettingsLock lock(m_folders);
    ProfileFile ini(m_folders.settingsFile(m_fileName));
    RecentFileList merged;
    merged.setMaxItems(list.maxItems());
    merged.LoadRecentFiles(ini, m_section);
    merged.apply(list.changes());
    merged.SaveRecentFiles(ini, m_section);
    // Reached only when saving did not throw, so a failed store leaves the caller's items and
    // changes as they were.
    list.setItems(merged.items());
    list.clearChanges();
}

} // namespace mf
