#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mf {

// An INI file read and written one value at a time, the way the program keeps
// its small settings files. Every call reads the file afresh; every write
// changes only the bytes of the value it writes (or adds the line it needs)
// and has replaced the file completely when it returns.
//
// Section and key names match without regard to letter case; lines are
// trimmed; lines starting with ";" or "#" are comments. Lines may end with
// CR LF, LF or CR; lines that this class adds end with CR LF.
class ProfileFile
{
public:
    // Longest value that readString returns; longer values are cut.
    static constexpr int MaxValueLength = 2047;

    explicit ProfileFile(QString path) : m_path(std::move(path)) {}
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
    // section, an existing value is replaced in place. Throws mf::Error
    // "Unable to write to <path>" when the file cannot be written or the
    // names or value cannot be stored in a line.
    void writeString(const QString &section, const QString &key, const QString &value);
    // Removes the key's line; nothing happens when it is not there.
    void deleteKey(const QString &section, const QString &key);

private:
    [[noreturn]] void failWrite() const;
    void store(const QByteArray &bytes) const;

    QString m_path;
};

} // namespace mf
