#pragma once
#include "common/FileReplacer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace mf {

// An INI file read and written one value at a time, the way the program keeps
// its small settings files. Every call reads the file afresh; every write
// changes only the bytes of the value it writes (or adds the line it needs)
// and has replaced the file completely when it returns.
//
// Section and key names match without regard to letter case; lines are
// trimmed; lines starting with ";" or "#" are comments. Lines may end with
// CR LF, LF or CR; lines that this class adds end with CR LF. A UTF-8 byte
// order mark at the start of the file is skipped and kept.
//
// Files are replaced through SettingsFileWriter (FileReplacer), so a failed
// write leaves the old file whole (a write in place keeps a copy of it in
// workFolder until it is complete), and mode, owner and hard links are kept.
// Several values that belong together are written in one go with update().
class ProfileFile
{
public:
    explicit ProfileFile(QString path, QString workFolder = defaultWorkFolder())
        : m_path(std::move(path)), m_workFolder(std::move(workFolder))
    {
    }
    const QString &path() const { return m_path; }

    // The key's value with surrounding blanks and a pair of enclosing quotes
    // removed; defaultValue when the file, section or key is missing.
    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // The key names of a section in file order (empty when it is missing).
    QStringList sectionKeys(const QString &section) const;
    // The section names in file order.
    QStringList sections() const;

    // Sets the key's value: a missing file is created, a missing section is
    // appended at the end of the file, a missing key at the end of its
    // section, an existing value is replaced in place. A value with outer
    // blanks, or enclosed in a pair of quotes, is written between double
    // quotes so that it reads back as it was. Throws mf::Error "Unable to
    // write to <path>: <reason>" when the file cannot be written (the file
    // then keeps its old contents), when an existing file cannot be read, or
    // when the names or the value could not be read back: a name that is
    // empty, has outer blanks or holds a line break; a section name with
    // "]"; a key name with "=" or starting with ";", "#" or "["; a value with
    // a line break. Values of any length are kept whole (a path may be
    // longer than the 2047 characters old profile readers returned).
    void writeString(const QString &section, const QString &key, const QString &value);
    // Removes the key's line; nothing happens when it is not there.
    void deleteKey(const QString &section, const QString &key);

    // Runs `changes`, whose writeString and deleteKey calls on this file then
    // change one copy of its bytes, and replaces the file once at the end:
    // either every change reaches the disk or none does. Reads inside see the
    // changes made so far. Nothing is written when the bytes come out as they
    // were. Throws as writeString.
    void update(const std::function<void()> &changes);

private:
    [[noreturn]] void failWrite(const QString &reason) const;
    QByteArray current() const;
    QByteArray readForChange() const;
    void store(const QByteArray &bytes);

    QString m_path;
    QString m_workFolder;
    std::optional<QByteArray> m_pending; // the bytes being changed inside update()
};

} // namespace mf
