#pragma once
#include <QLockFile>
#include <QString>

namespace mf {

class Folders;

// Held while a settings file is read, changed and written, so that several
// copies of the program writing their settings take turns: no write is lost
// half-way, and the recent-files list is merged rather than replaced. The
// lock is the file "settings.lock" in the settings folder; one left by a
// program that was killed is taken over.
class SettingsLock
{
public:
    static constexpr char FileName[] = "settings.lock";

    // Makes the settings folder when it is missing and waits for the lock.
    // Throws mf::Error when the folder can't be made or the lock is still
    // held by another copy of the program after a few seconds.
    explicit SettingsLock(const Folders &folders);
    SettingsLock(const SettingsLock &) = delete;
    SettingsLock &operator=(const SettingsLock &) = delete;

private:
    QLockFile m_lock;
};

} // namespace mf
