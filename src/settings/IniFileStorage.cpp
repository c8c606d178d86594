#include "settings/IniFileStorage.h"

#include <QCoreApplication>

#include "common/Error.h"
#include "settings/SettingsFileWriter.h"

#include <QFile>
#include <QFileInfo>

namespace mf {

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

[[noreturn]] void failWrite(const QString &path, const QString &reason)
{
    throw SettingsFileWriter::failure(path, reason);
}

} // namespace

void IniFileStorage::Section::addEntry(Entry entry)
{
    // The position is taken before the append, so it is the new entry's own. A repeated key stays
    // in the list and is written back, but is not indexed.
    if (entry.hasValue) {
        const QString name = folded(entry.key);
        if (!keyIndex.contains(name))
            keyIndex.insert(name, entries.size());
    }
    entries.append(std::move(entry));
}

void IniFileStorage::Section::reindex()
{
    keyIndex.clear();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i].hasValue)
            continue;
        const QString name = folded(entries[i].key);
        if (!keyIndex.contains(name))
            keyIndex.insert(name, i);
    }
}

IniFileStorage::IniFileStorage(QString filePath, QString workFolder)
    : m_filePath(std::move(filePath)), m_workFolder(std::move(workFolder))
{
}

void IniFileStorage::load()
{
    // A missing file leaves the storage empty but writable, so edits and save() still go through.
    setContent(QByteArray());
    m_readOnly = false;
    const QFileInfo info(m_filePath);
    if (!info.exists())
        return;
    QFile file(m_filePath);
    // What could not be read must not be replaced by what could.
    if (!file.open(QIODevice::ReadOnly)) {
        m_readOnly = true;
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_readOnly = true;
        return;
    }
    setContent(bytes);
    // An unwritable file still supplies its values, but edits to them are ignored.
    m_readOnly = !info.isWritable();
}

void IniFileStorage::setContent(const QByteArray &bytes)
{
    m_sections.clear();
    m_sectionIndex.clear();
    QByteArrayView rest(bytes);
    m_byteOrderMark = rest.startsWith(ByteOrderMark);
    if (m_byteOrderMark)
        rest = rest.sliced(ByteOrderMark.size());
    // Points into m_sections, whose elements may move on an append; it stays valid because each
    // addSection() here replaces it.
    Section *current = nullptr;
    while (!rest.isEmpty()) {
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != '\r' && rest[end] != '\n')
            ++end;
        const QString line = QString::fromUtf8(rest.first(end)).trimmed();
        qsizetype next = end;
        if (next < rest.size() && rest[next] == '\r')
            ++next;
        if (next < rest.size() && rest[next] == '\n')
            ++next;
        rest = rest.sliced(next);

        // Comments and blank lines are not kept, so content() cannot write them back.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = &addSection(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        // Lines ahead of the first section header belong to no section and are dropped.
        if (!current)
            continue;
        // Only the first equals sign splits: a=b=c gives key a and value b=c.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without an equals sign is kept for content(), but lookups do not find it.
        if (eq < 0)
            current->addEntry(Entry{line, QString(), false});
        else
            current->addEntry(Entry{line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), true});
    }
}

// Line ends become CR LF and a blank line follows each section, whatever the loaded file used:
// section a with k=v gives [a], k=v and an empty line.
QByteArray IniFileStorage::content() const
{
    QByteArray bytes;
    if (m_byteOrderMark)
        bytes += ByteOrderMark;
    for (const Section &section : m_sections) {
        bytes += '[' + section.name.toUtf8() + "]\r\n";
        for (const Entry &e : section.entries) {
            bytes += e.key.toUtf8();
            if (e.hasValue)
                bytes += '=' + e.value.toUtf8();
            bytes += "\r\n";
        }
        bytes += "\r\n";
    }
    return bytes;
}

void IniFileStorage::save() const
{
    if (m_readOnly)
        return;
    SettingsFileWriter::replace(m_filePath, content(), m_workFolder);
}

QString IniFileStorage::normalizePath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

QString IniFileStorage::concatPaths(const QString &a, const QString &b)
{
    return normalizePath(a + QLatin1Char('\\') + b);
}

// The last backslash divides the path: a\b\c gives section a\b and key c. A lone name has no
// section and fails.
bool IniFileStorage::splitPath(const QString &path, QString *section, QString *key)
{
    const QString normal = normalizePath(path);
    const qsizetype slash = normal.lastIndexOf(QLatin1Char('\\'));
    if (slash <= 0)
        return false;
    *section = normal.left(slash).trimmed();
    *key = normal.mid(slash + 1).trimmed();
    return !section->isEmpty() && !key->isEmpty();
}

const IniFileStorage::Section *IniFileStorage::findSection(const QString &name) const
{
    const auto at = m_sectionIndex.constFind(folded(name));
    return at == m_sectionIndex.cend() ? nullptr : &m_sections[at.value()];
}

IniFileStorage::Section *IniFileStorage::findSection(const QString &name)
{
    const auto at = m_sectionIndex.constFind(folded(name));
    return at == m_sectionIndex.cend() ? nullptr : &m_sections[at.value()];
}

// A repeated section is appended as its own, but the index keeps pointing at the first, so lookups
// do not see the later one's keys.
IniFileStorage::Section &IniFileStorage::addSection(const QString &name)
{
    const QString key = folded(name);
    if (!m_sectionIndex.contains(key))
        m_sectionIndex.insert(key, m_sections.size());
    m_sections.append(Section{name, {}, {}});
    return m_sections.last();
}

void IniFileStorage::reindex()
{
    m_sectionIndex.clear();
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        const QString key = folded(m_sections[i].name);
        if (!m_sectionIndex.contains(key))
            m_sectionIndex.insert(key, i);
    }
}

qsizetype IniFileStorage::findKey(const Section &section, const QString &key)
{
    return section.keyIndex.value(folded(key), -1);
}

// A key with an empty value counts as existing.
bool IniFileStorage::valueExists(const QString &path) const
{
    return readString(path).has_value();
}

std::optional<QString> IniFileStorage::readString(const QString &path) const
{
    QString section, key;
    if (!splitPath(path, &section, &key))
        return std::nullopt;
    const Section *s = findSection(section);
    if (!s)
        return std::nullopt;
    const qsizetype at = findKey(*s, key);
    if (at < 0)
        return std::nullopt;
    return s->entries[at].value;
}

void IniFileStorage::writeString(const QString &path, const QString &value)
{
    QString section, key;
    if (!splitPath(path, &section, &key) || hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)
        || section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char(';'))
        || key.startsWith(QLatin1Char('[')))
        failWrite(m_filePath, QCoreApplication::translate("mf::IniFileStorage", "the value %1 cannot be stored in this file").arg(path));
    if (m_readOnly)
        return;
    Section *s = findSection(section);
    if (!s)
        s = &addSection(section);
    const QString trimmed = value.trimmed();
    if (const qsizetype at = findKey(*s, key); at >= 0)
        s->entries[at].value = trimmed;
    else
        s->addEntry(Entry{key, trimmed, true});
}

void IniFileStorage::deleteValue(const QString &path)
{
    QString section, key;
    if (m_readOnly || !splitPath(path, &section, &key))
        return;
    if (Section *s = findSection(section)) {
        if (const qsizetype at = findKey(*s, key); at >= 0) {
            // Only the first entry of that key goes; after the reindex, a repeat further down is
            // the one found.
            s->entries.removeAt(at);
            s->reindex();
        }
    }
}

bool IniFileStorage::sectionExists(const QString &path) const
{
    return findSection(normalizePath(path)) != nullptr;
}

// Removes repeated sections too, since the test runs over the whole list instead of the index.
void IniFileStorage::deleteSection(const QString &path)
{
    const QString name = folded(normalizePath(path));
    deleteSections([&](const QString &section) { return folded(section) == name; });
}

void IniFileStorage::deleteSections(const std::function<bool(const QString &name)> &doomed)
{
    if (m_readOnly)
        return;
    if (m_sections.removeIf([&](const Section &s) { return doomed(s.name); }) > 0)
        reindex();
}

QStringList IniFileStorage::sectionNames() const
{
    QStringList names;
    names.reserve(m_sections.size());
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

// Keys come in file order, repeats included; lines without an equals sign are left out.
QStringList IniFileStorage::keys(const QString &sectionPath) const
{
    QStringList names;
    if (const Section *s = findSection(normalizePath(sectionPath)))
        for (const Entry &e : s->entries)
            if (e.hasValue)
                names << e.key;
    return names;
}

} // namespace mf
