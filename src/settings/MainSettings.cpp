/*
 * Keeps one flag in an INI file through a temporary ProfileFile, so no state stays in memory
 * between calls.
 */
#include "settings/MainSettings.h"

#include "settings/LanguageFile.h"
#include "settings/ProfileFile.h"

namespace mf {

namespace {
const QString Section = QStringLiteral("Main");
const QString Key = QStringLiteral("Toolbar");
} // namespace

bool ReadMainSettings(const QString &iniPath)
{
    qint32 value = 1;
    // A missing key reads as an empty string, which the parser refuses.
    if (!parseProfileInteger(ProfileFile(iniPath).readString(Section, Key), &value))
        return true;
    return value != 0;
}

void WriteMainSettings(const QString &iniPath, bool toolbarVisible)
{
    ProfileFile(iniPath).writeString(Section, Key, toolbarVisible ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace mf
