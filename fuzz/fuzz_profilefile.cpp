// ProfileFile: a write either raises the error or stores the value so that it
// reads back, leaves every other value as it was, and writing it again changes
// no byte of the file.
#include "FuzzSupport.h"

#include "common/Error.h"
#include "settings/ProfileFile.h"

#include <QFile>
#include <map>

using mf::ProfileFile;

namespace {

void setBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A value no stored value can be: values never hold a line break.
const QString Missing = QStringLiteral("\n<missing>");

// Every value the file holds, by lower-case section and key (the first of
// each name, as reads see them).
std::map<std::pair<QString, QString>, QString> allValues(const ProfileFile &file)
{
    std::map<std::pair<QString, QString>, QString> values;
    for (const QString &section : file.sections())
        for (const QString &key : file.sectionKeys(section))
            values.emplace(std::pair{section.toLower(), key.toLower()}, file.readString(section, key, Missing));
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    mff::Input in(data, size);
    const QByteArray before = in.bytes(255);
    const QString section = QString::fromUtf8(in.bytes(24));
    const QString key = QString::fromUtf8(in.bytes(24));
    const QString value = QString::fromUtf8(in.bytes(64));
    const bool existing = !(in.byte() & 1);

    const QString path = mff::workDir().filePath(QStringLiteral("fuzz.ini"));
    QFile::remove(path);
    if (existing)
        setBytes(path, before);
    ProfileFile file(path);
    const auto valuesBefore = allValues(file);

    try {
        file.writeString(section, key, value);
    } catch (const mf::Error &) {
        MF_FUZZ_CHECK(bytesOf(path) == (existing ? before : QByteArray("<missing>")),
                      "a refused write changed the file:" << mff::show(bytesOf(path)));
        return 0;
    }

    const QString got = file.readString(section, key, Missing);
    MF_FUZZ_CHECK(got == value, "written" << section << key << value << "read back" << got << "file"
                                          << mff::show(bytesOf(path)));

    // Only the written value changed.
    const auto valuesAfter = allValues(file);
    for (const auto &[name, old] : valuesBefore) {
        if (name.first == section.trimmed().toLower() && name.second == key.trimmed().toLower())
            continue;
        const auto it = valuesAfter.find(name);
        MF_FUZZ_CHECK(it != valuesAfter.end() && it->second == old,
                      "writing" << section << key << "changed" << name.first << name.second << "from" << old
                                << "file before" << mff::show(before) << "after" << mff::show(bytesOf(path)));
    }

    // The same write again finds the value in place.
    const QByteArray once = bytesOf(path);
    file.writeString(section, key, value);
    MF_FUZZ_CHECK(bytesOf(path) == once, "a repeated write changed the file from" << mff::show(once) << "to"
                                                                                 << mff::show(bytesOf(path)));
    return 0;
}
