#include "settings/ProfileFile.h"

#include <QCoreApplication>

#include "common/Error.h"
#include "settings/SettingsFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <vector>

namespace mf {

namespace {

// One line of the file: [start, end) its text, [end, next) its line break.
struct Line
{
    qsizetype start;
    qsizetype end;
    qsizetype next;
};

enum class Kind { Other, Section, Key };

struct ParsedLine
{
    Line line;
    Kind kind = Kind::Other;
    QString name;         // section or key name
    qsizetype valueStart; // keys: first byte of the value (after "=" and blanks)
    qsizetype valueEnd;   // keys: after the value's last non-blank byte
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

const QByteArray ByteOrderMark("\xef\xbb\xbf");

bool hasByteOrderMark(const QByteArray &bytes)
{
    return bytes.startsWith(ByteOrderMark);
}

std::vector<ParsedLine> parse(const QByteArray &bytes)
{
    std::vector<ParsedLine> lines;
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = hasByteOrderMark(bytes) ? ByteOrderMark.size() : 0;
    while (i < n) {
        qsizetype end = i;
        while (end < n && p[end] != '\r' && p[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < n && p[next] == '\r')
            ++next;
        if (next < n && p[next] == '\n' && (next == end || p[next - 1] == '\r'))
            ++next;
        ParsedLine pl{{i, end, next}, Kind::Other, {}, 0, 0};
        qsizetype a = i, b = end;
        while (a < b && isBlank(p[a]))
            ++a;
        while (b > a && isBlank(p[b - 1]))
            --b;
        if (a < b && p[a] == '[') {
            qsizetype close = a + 1;
            while (close < b && p[close] != ']')
                ++close;
            pl.kind = Kind::Section;
            pl.name = QString::fromUtf8(p + a + 1, close - a - 1).trimmed();
        } else if (a < b && p[a] != ';' && p[a] != '#') {
            qsizetype eq = a;
            while (eq < b && p[eq] != '=')
                ++eq;
            if (eq < b) {
                pl.kind = Kind::Key;
                pl.name = QString::fromUtf8(p + a, eq - a).trimmed();
                qsizetype v = eq + 1;
                while (v < b && isBlank(p[v]))
                    ++v;
                pl.valueStart = v;
                pl.valueEnd = b;
            }
        }
        lines.push_back(pl);
        i = next;
    }
    return lines;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index range [first, last) of the lines inside the section (after its
// header), or first = -1 when the section is missing.
std::pair<qsizetype, qsizetype> sectionRange(const std::vector<ParsedLine> &lines, const QString &section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Kind::Section && sameName(lines[i].name, section)) {
            size_t j = i + 1;
            while (j < lines.size() && lines[j].kind != Kind::Section)
                ++j;
            return {qsizetype(i + 1), qsizetype(j)};
        }
    }
    return {-1, -1};
}

qsizetype findKey(const std::vector<ParsedLine> &lines, std::pair<qsizetype, qsizetype> range, const QString &key)
{
    for (qsizetype i = range.first; i >= 0 && i < range.second; ++i)
        if (lines[size_t(i)].kind == Kind::Key && sameName(lines[size_t(i)].name, key))
            return i;
    return -1;
}

// Text that survives a line of its own: no line break, and the same text
// after the trip through UTF-8 (no lone surrogate).
bool storable(const QString &text)
{
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))
           && QString::fromUtf8(text.toUtf8()) == text;
}

// A section or key name that the reader finds again: lines and names are
// trimmed when read.
bool storableName(const QString &name)
{
    return !name.isEmpty() && name.trimmed() == name && storable(name);
}

bool storableSection(const QString &section)
{
    return storableName(section) && !section.contains(QLatin1Char(']'));
}

// A line starting with ";" or "#" is a comment, one starting with "[" a section.
bool storableKey(const QString &key)
{
    return storableName(key) && !key.contains(QLatin1Char('=')) && !key.startsWith(QLatin1Char(';'))
           && !key.startsWith(QLatin1Char('#')) && !key.startsWith(QLatin1Char('['));
}

// The bytes of a value as written: reading trims blanks and removes a pair of
// enclosing quotes, so a value that would lose either is put in quotes.
QByteArray storedValue(const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    const bool outerBlank = !bytes.isEmpty() && (isBlank(bytes.front()) || isBlank(bytes.back()));
    const bool enclosed = bytes.size() >= 2 && (bytes.front() == '"' || bytes.front() == '\'')
                          && bytes.back() == bytes.front();
    return outerBlank || enclosed ? '"' + bytes + '"' : bytes;
}

} // namespace

QByteArray ProfileFile::current() const
{
    return m_pending ? *m_pending : readBytes(m_path);
}

// The bytes a change starts from: what could not be read must not be
// replaced by what could.
QByteArray ProfileFile::readForChange() const
{
    if (m_pending)
        return *m_pending;
    // Whatever is not a file is refused by the write, with its reason.
    if (!QFileInfo(m_path).isFile())
        return {};
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        failWrite(file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        failWrite(file.errorString());
    return bytes;
}

QString ProfileFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QByteArray bytes = current();
    const auto lines = parse(bytes);
    const qsizetype at = findKey(lines, sectionRange(lines, section), key);
    if (at < 0)
        return defaultValue;
    const ParsedLine &pl = lines[size_t(at)];
    QByteArray value = bytes.mid(pl.valueStart, pl.valueEnd - pl.valueStart);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return QString::fromUtf8(value);
}

QStringList ProfileFile::sectionKeys(const QString &section) const
{
    const auto lines = parse(current());
    const auto range = sectionRange(lines, section);
    QStringList keys;
    for (qsizetype i = range.first; i >= 0 && i < range.second; ++i)
        if (lines[size_t(i)].kind == Kind::Key)
            keys << lines[size_t(i)].name;
    return keys;
}

QStringList ProfileFile::sections() const
{
    QStringList names;
    for (const ParsedLine &pl : parse(current()))
        if (pl.kind == Kind::Section)
            names << pl.name;
    return names;
}

void ProfileFile::failWrite(const QString &reason) const
{
    throw SettingsFileWriter::failure(m_path, reason);
}

void ProfileFile::store(const QByteArray &bytes)
{
    if (m_pending)
        *m_pending = bytes;
    else
        SettingsFileWriter::replace(m_path, bytes, m_workFolder);
}

void ProfileFile::update(const std::function<void()> &changes)
{
    if (m_pending) {
        changes();
        return;
    }
    const QByteArray before = readForChange();
    m_pending = before;
    QByteArray after;
    try {
        changes();
        after = std::move(*m_pending);
    } catch (...) {
        m_pending.reset();
        throw;
    }
    m_pending.reset();
    if (after != before)
        SettingsFileWriter::replace(m_path, after, m_workFolder);
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (!storableSection(section))
        failWrite(QCoreApplication::translate("mf::ProfileFile", "\"%1\" cannot be stored as a section name").arg(section));
    if (!storableKey(key))
        failWrite(QCoreApplication::translate("mf::ProfileFile", "\"%1\" cannot be stored as a key name").arg(key));
    if (!storable(value))
        failWrite(QCoreApplication::translate("mf::ProfileFile", "the value of %1 holds a line break or a character that cannot be stored").arg(key));

    QByteArray bytes = readForChange();
    const auto lines = parse(bytes);
    const auto range = sectionRange(lines, section);
    const QByteArray stored = storedValue(value);
    const QByteArray keyLine = key.toUtf8() + '=' + stored + "\r\n";
    if (range.first < 0) {
        if (!bytes.isEmpty() && bytes != ByteOrderMark && bytes.back() != '\n' && bytes.back() != '\r')
            bytes += "\r\n";
        bytes += '[' + section.toUtf8() + "]\r\n" + keyLine;
    } else if (const qsizetype at = findKey(lines, range, key); at >= 0) {
        const ParsedLine &pl = lines[size_t(at)];
        bytes.replace(pl.valueStart, pl.valueEnd - pl.valueStart, stored);
    } else {
        // After the section's last key, or after its header when it has none.
        qsizetype after = range.first - 1;
        for (qsizetype i = range.first; i < range.second; ++i)
            if (lines[size_t(i)].kind == Kind::Key)
                after = i;
        const Line &line = lines[size_t(after)].line;
        if (line.next == line.end) {
            bytes.insert(line.end, QByteArray("\r\n") + keyLine);
        } else {
            bytes.insert(line.next, keyLine);
        }
    }
    store(bytes);
}

void ProfileFile::deleteKey(const QString &section, const QString &key)
{
    QByteArray bytes = readForChange();
    const auto lines = parse(bytes);
    const qsizetype at = findKey(lines, sectionRange(lines, section), key);
    if (at < 0)
        return;
    const Line &line = lines[size_t(at)].line;
    bytes.remove(line.start, line.next - line.start);
    store(bytes);
}

} // namespace mf
