#pragma once
#include <QString>

namespace mf {

// The executable's own settings file "marrowfane.ini", section "Main": key
// "Toolbar", "1" when the toolbar is shown and "0" when it is hidden, and the
// switches of the View menu ("CheckAsYouType", "ShowChanges"), "1" on, "0" off.
namespace MainSettings {
inline constexpr char FileName[] = "marrowfane.ini";
inline constexpr char CheckAsYouTypeKey[] = "CheckAsYouType";
inline constexpr char ShowChangesKey[] = "ShowChanges";
}

// Whether the toolbar is shown: any integer other than 0 ("0x" hexadecimal
// included) means shown, 0 hidden; a missing file or key, or a value that is
// not an integer, means shown.
bool ReadMainSettings(const QString &iniPath);

// Writes the toolbar's visibility. Throws mf::Error "Unable to write to <path>: <reason>".
void WriteMainSettings(const QString &iniPath, bool toolbarVisible);

// A switch of section "Main", read as the toolbar's key is: on unless it is 0.
bool readMainSwitch(const QString &iniPath, const QString &key);
// Throws mf::Error as WriteMainSettings does.
void writeMainSwitch(const QString &iniPath, const QString &key, bool on);

} // namespace mf
