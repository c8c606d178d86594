#include "settings/IniFileStorage.h"

#include "common/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mf {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

[[noreturn]] void failWrite(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("Unable to write to %1: %2").arg(path, reason));
}

} // namespace

IniFileStorage::IniFileStorage(QString filePath) : m_filePath(std::move(filePath)) {}

void IniFileStorage::load()
{
    m_sections.clear();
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
    m_readOnly = !info.isWritable();
}

void IniFileStorage::setContent(const QByteArray &bytes)
{
    m_sections.clear();
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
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

        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            m_sections.append(Section{line.mid(1, line.size() - 2).trimmed(), {}});
            current = &m_sections.last();
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            current->entries.append(Entry{line, QString(), false});
        else
            current->entries.append(Entry{line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), true});
    }
}

QByteArray IniFileStorage::content() const
{
    QByteArray bytes;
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
    const QByteArray bytes = content();
    QSaveFile file(m_filePath);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        failWrite(m_filePath, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        failWrite(m_filePath, file.errorString());
}

QString IniFileStorage::normalizePath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

QString IniFileStorage::concatPaths(const QString &a, const QString &b)
{
    return normalizePath(a + QLatin1Char('\\') + b);
}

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
    for (const Section &s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFileStorage::Section *IniFileStorage::findSection(const QString &name)
{
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

qsizetype IniFileStorage::findKey(const Section &section, const QString &key)
{
    for (qsizetype i = 0; i < section.entries.size(); ++i)
        if (section.entries[i].hasValue && sameName(section.entries[i].key, key))
            return i;
    return -1;
}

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
        failWrite(m_filePath, QStringLiteral("the value %1 cannot be stored in this file").arg(path));
    if (m_readOnly)
        return;
    Section *s = findSection(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    const QString trimmed = value.trimmed();
    if (const qsizetype at = findKey(*s, key); at >= 0)
        s->entries[at].value = trimmed;
    else
        s->entries.append(Entry{key, trimmed, true});
}

void IniFileStorage::deleteValue(const QString &path)
{
    QString section, key;
    if (m_readOnly || !splitPath(path, &section, &key))
        return;
    if (Section *s = findSection(section)) {
        if (const qsizetype at = findKey(*s, key); at >= 0)
            s->entries.removeAt(at);
    }
}

bool IniFileStorage::sectionExists(const QString &path) const
{
    return findSection(normalizePath(path)) != nullptr;
}

void IniFileStorage::deleteSection(const QString &path)
{
    if (m_readOnly)
        return;
    const QString name = normalizePath(path);
    m_sections.removeIf([&](const Section &s) { return sameName(s.name, name); });
}

QStringList IniFileStorage::sectionNames() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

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
