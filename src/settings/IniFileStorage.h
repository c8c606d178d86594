#pragma once
#include "common/FileReplacer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace mf {

// "storage.ini" held in memory: the file is read whole once and written whole
// once. Values are named by storage paths such as
// "frMain\Editor_Gutter\Visible": the part after the last backslash is the key,
// the part before it the section, backslashes included.
//
// Reading trims every line, drops empty lines, lines starting with ";" and
// lines before the first section, trims key and value around the first "=",
// and matches section and key names without regard to letter case. Writing
// puts each section as its header line, one "key=value" line per key and an
// empty line, all ending with CR LF, after the UTF-8 byte order mark when the
// file started with one. Sections and keys keep their places; new ones are
// appended at the end of the file or of their section. Looking a section or a
// key up takes the same time however many the file holds.
//
// A file that exists but that the user may not write (or read) is never
// changed: the memory copy then ignores every write and save() writes nothing.
class IniFileStorage
{
public:
    // No file is read until load(). workFolder: where a write in place keeps
    // the old bytes until it is complete (see FileReplacer).
    explicit IniFileStorage(QString filePath = QString(), QString workFolder = defaultWorkFolder());

    const QString &filePath() const { return m_filePath; }

    // Reads the file when it exists (a missing file gives an empty store) and
    // notes whether it may be written.
    void load();
    // Replaces the memory copy with the content of a file's bytes.
    void setContent(const QByteArray &bytes);
    // The file as save() writes it.
    QByteArray content() const;
    // Writes the memory copy to the file through FileReplacer (a temporary
    // file and a rename). Does nothing when the file may not be written.
    // Throws mf::Error "Unable to write to <file>: <reason>" when writing
    // fails; the file then keeps its old contents.
    void save() const;

    // True when the file exists and the user may not write or read it.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Drops empty parts: "frMain\" + "\" + "ShowCmd" gives "frMain\ShowCmd".
    static QString normalizePath(const QString &path);
    static QString concatPaths(const QString &a, const QString &b);

    // Values by path.
    bool valueExists(const QString &path) const;
    std::optional<QString> readString(const QString &path) const;
    // Throws mf::Error when the key or the value could not be read back
    // (line breaks, a key with "=" or starting with ";" or "[").
    void writeString(const QString &path, const QString &value);
    void deleteValue(const QString &path);

    // Sections by path (the whole path names the section).
    bool sectionExists(const QString &path) const;
    void deleteSection(const QString &path);
    // Deletes every section whose name `doomed` accepts, in one pass.
    void deleteSections(const std::function<bool(const QString &name)> &doomed);
    QStringList sectionNames() const;
    // The key names of a section in file order.
    QStringList keys(const QString &sectionPath) const;

private:
    struct Entry
    {
        QString key;   // the key; for a line without "=", the whole line
        QString value;
        bool hasValue; // false for a line without "=", kept as it is
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
        // The first entry with a value of each key, by folded name.
        QHash<QString, qsizetype> keyIndex;

        void addEntry(Entry entry);
        void reindex();
    };

    // Splits a value path into section and key; false when it has no key or no section.
    static bool splitPath(const QString &path, QString *section, QString *key);
    // The name under which a section or key is indexed: letter case folded.
    static QString folded(const QString &name) { return name.toCaseFolded(); }
    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    Section &addSection(const QString &name);
    void reindex();
    static qsizetype findKey(const Section &section, const QString &key);

    QString m_filePath;
    QString m_workFolder;
    QList<Section> m_sections;
    // The first section of each name, by folded name.
    QHash<QString, qsizetype> m_sectionIndex;
    bool m_byteOrderMark = false;
    bool m_readOnly = false;
};

} // namespace mf
