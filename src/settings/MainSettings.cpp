#include "settings/MainSettings.h"

#include "settings/LanguageFile.h"
#include "settings/ProfileFile.h"

namespace mf {

namespace {
const QString Section = QStringLiteral("Main");
const QString Key = QStringLiteral("Toolbar");
} // namespace

bool readMainSwitch(const QString &iniPath, const QString &key)
{
    qint32 value = 1;
    if (!parseProfileInteger(ProfileFile(iniPath).readString(Section, key), &value))
        return true;
    return value != 0;
}

void writeMainSwitch(const QString &iniPath, const QString &key, bool on)
{
    ProfileFile(iniPath).writeString(Section, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ReadMainSettings(const QString &iniPath)
{
    return readMainSwitch(iniPath, Key);
}

void WriteMainSettings(const QString &iniPath, bool toolbarVisible)
{
    writeMainSwitch(iniPath, Key, toolbarVisible);
}

} // namespace mf
