#pragma once
#include <QString>

namespace mf {

// The folder of the user's settings files ("mf.ini", "marrowfane.ini",
// "storage.ini"): "marrowfane" in the desktop's configuration folder, usually
// ~/.config/marrowfane. Every settings file path is made here, so the folder
// is decided in one place.
QString settingsFolder();

// The path of a settings file in settingsFolder().
QString settingsFilePath(const QString &fileName);

// Creates settingsFolder() when it is missing; throws mf::Error naming the
// folder when that fails.
void makeSettingsFolder();

} // namespace mf
