/*
 * Reads and edits a tidy configuration as raw bytes, so what an edit does not touch keeps its
 * spelling, comments and line breaks. entries() splits the bytes into entries that hold positions,
 * not text, and the lookups and edits go through it by way of settingsOf(). Nothing parsed is kept
 * between calls: positions are good only until m_bytes changes. An edit must therefore work from
 * back to front or parse again after each cut.
 */
#include "tidy/TidyConfigFile.h"

#include "editor/TextFile.h"
#include "settings/SettingsFileWriter.h"

#include <algorithm>

namespace mf {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isSeparator(char c)
{
    return c == ',' || isBlank(c);
}

// The [start, end) positions of the items in bytes[from, to).
std::vector<std::pair<qsizetype, qsizetype>> tokens(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    // A run of separators counts as one, so no empty items arise: "a, b" gives [0, 1) and [3, 4).
    std::vector<std::pair<qsizetype, qsizetype>> out;
    qsizetype i = from;
    while (i < to) {
        while (i < to && isSeparator(bytes[i]))
            ++i;
        const qsizetype s = i;
        while (i < to && !isSeparator(bytes[i]))
            ++i;
        if (i > s)
            out.emplace_back(s, i);
    }
    return out;
}

qsizetype trimmedEnd(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    // Stops at from, so a value of blanks alone gives an empty range.
    while (to > from && isBlank(bytes[to - 1]))
        --to;
    return to;
}

QByteArray singleLine(const QString &text)
{
    QString flat = text;
    // A line break inside a value would start a new line in the file, which could be read as
    // another setting.
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat.trimmed().toUtf8();
}

bool sameItem(const QByteArray &bytes, std::pair<qsizetype, qsizetype> token, const QByteArray &item)
{
    return QByteArrayView(bytes).sliced(token.first, token.second - token.first).compare(item, Qt::CaseInsensitive)
           == 0;
}

} // namespace

TidyConfigFile::TidyConfigFile(QByteArray bytes) : m_bytes(std::move(bytes)) {}

TidyConfigFile TidyConfigFile::read(const QString &path)
{
    return TidyConfigFile(TextFile::readAll(path));
}

QByteArray TidyConfigFile::lineBreak() const
{
    const qsizetype i = m_bytes.indexOf('\n');
    const qsizetype r = m_bytes.indexOf('\r');
    // The first break in the file decides for the whole file; a file without any gets "\n".
    if (r >= 0 && (i < 0 || r < i))
        return (r + 1 < m_bytes.size() && m_bytes[r + 1] == '\n') ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\r");
    return QByteArrayLiteral("\n");
}

// Splits the file into blank lines, comments, settings and other text, in file order. Together the
// entries cover each byte once, since a line begins where the one before it ended.
std::vector<TidyConfigFile::Entry> TidyConfigFile::entries() const
{
    std::vector<Entry> out;
    bool seenText = false; // a non-blank entry came before: blank-led lines continue it
    const qsizetype n = m_bytes.size();
    qsizetype start = 0;
    while (start < n) {
        Line line;
        line.start = start;
        qsizetype end = start;
        while (end < n && m_bytes[end] != '\n' && m_bytes[end] != '\r')
            ++end;
        line.textEnd = end;
        // Takes "\r\n" as one break, and "\r" or "\n" alone as one each. A last line without a
        // break ends at its text.
        if (end < n && m_bytes[end] == '\r')
            ++end;
        if (end < n && m_bytes[end] == '\n' && (end == line.textEnd || m_bytes[end - 1] == '\r'))
            ++end;
        line.end = end;
        start = end;

        qsizetype p = line.start;
        while (p < line.textEnd && isBlank(m_bytes[p]))
            ++p;
        if (p == line.textEnd) {
            Entry blank;
            blank.lines.push_back(line);
            out.push_back(std::move(blank));
            continue;
        }
        // An indented line before any text has no owner and is read as an entry of its own.
        if (p > line.start && seenText) {
            // A continuation line: it and the blank lines before it belong to
            // the last entry with text.
            std::vector<Line> gap;
            // seenText guarantees an entry with text further back, so this loop stops before out
            // is empty. Inserting at the front keeps the blank lines in file order. Blank lines
            // not followed by a continuation stay separate and survive the removal of the setting
            // above them.
            while (out.back().kind == Kind::Blank) {
                gap.insert(gap.begin(), out.back().lines.front());
                out.pop_back();
            }
            Entry &owner = out.back();
            owner.lines.insert(owner.lines.end(), gap.begin(), gap.end());
            owner.lines.push_back(line);
            continue;
        }
        seenText = true;
        Entry entry;
        entry.lines.push_back(line);
        const char first = m_bytes[p];
        const qsizetype colon = m_bytes.indexOf(':', p);
        // Tested before the colon, so "# wrap: 80" stays a comment.
        if (first == '#' || first == '/') {
            // The search for the colon runs to the end of the file, so a colon found beyond
            // textEnd belongs to a later line.
            entry.kind = Kind::Comment;
        } else if (colon >= 0 && colon < line.textEnd) {
            entry.kind = Kind::Setting;
            entry.name = m_bytes.mid(p, colon - p).toLower(); // bytes: a byte order mark stays part of it, as in tidy
            qsizetype v = colon + 1;
            while (v < line.textEnd && isBlank(m_bytes[v]))
                ++v;
            // Equals textEnd when nothing but blanks follows the colon.
            entry.valueStart = v;
        } else {
            entry.kind = Kind::Other;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

// A name may be set several times; the settings come back in file order, compared in lower case.
std::vector<TidyConfigFile::Entry> TidyConfigFile::settingsOf(const QString &name) const
{
    const QByteArray key = name.toUtf8().toLower();
    std::vector<Entry> all = entries();
    std::vector<Entry> out;
    for (Entry &e : all)
        if (e.kind == Kind::Setting && e.name == key)
            out.push_back(std::move(e));
    return out;
}

// The ranges run parallel to entry.lines: range i lies in line i, which removeOneItem relies on.
// The first starts after the name and colon, the others at the start of their line.
std::vector<std::pair<qsizetype, qsizetype>> TidyConfigFile::itemRanges(const Entry &entry)
{
    std::vector<std::pair<qsizetype, qsizetype>> out;
    out.emplace_back(entry.valueStart, entry.lines.front().textEnd);
    for (std::size_t i = 1; i < entry.lines.size(); ++i)
        out.emplace_back(entry.lines[i].start, entry.lines[i].textEnd);
    return out;
}

bool TidyConfigFile::contains(const QString &name) const
{
    return !settingsOf(name).empty();
}

std::optional<QString> TidyConfigFile::value(const QString &name) const
{
    const std::vector<Entry> settings = settingsOf(name);
    if (settings.empty())
        return std::nullopt;
    // The last setting wins: "wrap: 68" followed by "wrap: 80" gives 80. Continuation lines are
    // left out; listItems() reads those.
    const Entry &last = settings.back();
    const qsizetype end = trimmedEnd(m_bytes, last.valueStart, last.lines.front().textEnd);
    return QString::fromUtf8(m_bytes.constData() + last.valueStart, end - last.valueStart);
}

QStringList TidyConfigFile::listItems(const QString &name) const
{
    // Unlike value(), this gathers the items of all settings of the name and their continuation
    // lines, duplicates included.
    QStringList out;
    for (const Entry &e : settingsOf(name))
        for (const auto &[from, to] : itemRanges(e))
            for (const auto &[s, t] : tokens(m_bytes, from, to))
                out.append(QString::fromUtf8(m_bytes.constData() + s, t - s));
    return out;
}

void TidyConfigFile::appendLine(const QByteArray &text)
{
    const QByteArray lb = lineBreak();
    // A last line without a break is ended first; otherwise the new text would run on in it.
    if (!m_bytes.isEmpty() && !m_bytes.endsWith('\n') && !m_bytes.endsWith('\r'))
        m_bytes.append(lb);
    m_bytes.append(text).append(lb);
}

// Leaves exactly one setting of the name: the last one is rewritten in place, its continuation
// lines and the earlier settings go.
void TidyConfigFile::setValue(const QString &name, const QString &value)
{
    const QByteArray text = singleLine(value);
    const std::vector<Entry> settings = settingsOf(name);
    if (settings.empty()) {
        appendLine(name.toUtf8() + ':' + (text.isEmpty() ? QByteArray() : ' ' + text));
        return;
    }
    // Back to front, so the earlier positions stay valid.
    const Entry &last = settings.back();
    const Line &first = last.lines.front();
    m_bytes.remove(first.end, last.end() - first.end);
    QByteArray replacement = text;
    // An empty "wrap:" becomes "wrap: 80", while "wrap:68" keeps its form and becomes "wrap:80".
    if (last.valueStart == first.textEnd && last.valueStart > first.start && m_bytes[last.valueStart - 1] == ':'
        && !text.isEmpty())
        replacement.prepend(' ');
    m_bytes.replace(last.valueStart, first.textEnd - last.valueStart, replacement);
    // rbegin() is the setting just rewritten, so the loop starts one before it.
    for (auto it = settings.rbegin() + 1; it != settings.rend(); ++it)
        m_bytes.remove(it->start(), it->end() - it->start());
}

bool TidyConfigFile::remove(const QString &name)
{
    const std::vector<Entry> settings = settingsOf(name);
    // Continuation lines go with their setting; left behind, they would attach to the entry before
    // it.
    for (auto it = settings.rbegin(); it != settings.rend(); ++it)
        m_bytes.remove(it->start(), it->end() - it->start());
    return !settings.empty();
}

bool TidyConfigFile::addToList(const QString &name, const QString &item)
{
    const QByteArray text = singleLine(item);
    // An item with a comma or blank inside would be read back as several items.
    if (text.isEmpty() || std::any_of(text.begin(), text.end(), isSeparator))
        return false;
    if (listItems(name).contains(QString::fromUtf8(text), Qt::CaseInsensitive))
        return false;
    const std::vector<Entry> settings = settingsOf(name);
    if (settings.empty()) {
        appendLine(name.toUtf8() + ": " + text);
        return true;
    }
    // After the last item of the last setting.
    const auto ranges = itemRanges(settings.back());
    // Goes backwards over the lines to the last one that holds an item, passing empty ones. Adding
    // C to "mute: A, B" gives "mute: A, B, C".
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        const auto found = tokens(m_bytes, it->first, it->second);
        if (!found.empty()) {
            m_bytes.insert(found.back().second, ", " + text);
            return true;
        }
    }
    // The setting has no items at all, so the new one is written on its first line.
    const Line &first = settings.back().lines.front();
    const bool needsBlank = settings.back().valueStart == first.textEnd && m_bytes[first.textEnd - 1] == ':';
    m_bytes.replace(settings.back().valueStart, first.textEnd - settings.back().valueStart,
                    (needsBlank ? " " : "") + text);
    return true;
}

bool TidyConfigFile::removeFromList(const QString &name, const QString &item)
{
    const QByteArray text = singleLine(item);
    bool removed = false;
    // Each removal shifts the positions, so removeOneItem parses afresh every time. The loop ends
    // when no copy of the item is left, whatever its case.
    while (!text.isEmpty() && removeOneItem(name, text))
        removed = true;
    return removed;
}

// Removes the first match together with the separator or line that would be left over, and returns
// false when there is none.
bool TidyConfigFile::removeOneItem(const QString &name, const QByteArray &item)
{
    for (const Entry &entry : settingsOf(name)) {
        const auto ranges = itemRanges(entry);
        // Counted over all lines of this setting, so that the setting goes with its last item and
        // no empty "mute:" remains.
        std::size_t count = 0;
        for (const auto &[from, to] : ranges)
            count += tokens(m_bytes, from, to).size();
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            const auto found = tokens(m_bytes, ranges[r].first, ranges[r].second);
            for (std::size_t t = 0; t < found.size(); ++t) {
                if (!sameItem(m_bytes, found[t], item))
                    continue;
                // If no case below applies, just the item's bytes go: with "mute: A" and B on a
                // continuation line, removing A keeps the first line, which B's line still needs.
                qsizetype from = found[t].first;
                qsizetype to = found[t].second;
                if (count == 1) {
                    // The setting's only item: the setting goes.
                    from = entry.start();
                    to = entry.end();
                } else if (r > 0 && found.size() == 1) {
                    // A continuation line's only item: the line goes.
                    from = entry.lines[r].start;
                    to = entry.lines[r].end;
                } else if (t > 0) {
                    // Removing B from "mute: A, B, C" cuts from the end of A to the end of B and
                    // leaves "mute: A, C".
                    from = found[t - 1].second; // with the separator before it
                } else if (t + 1 < found.size()) {
                    // Removing A from "mute: A, B" cuts up to the start of B and leaves "mute: B".
                    to = found[t + 1].first; // with the separator after it
                }
                m_bytes.remove(from, to - from);
                // Returns at once, because the cut has made the remaining ranges stale.
                return true;
            }
        }
    }
    return false;
}

void TidyConfigFile::write(const QString &path, const QString &workFolder) const
{
    SettingsFileWriter::replace(path, m_bytes, workFolder);
}

} // namespace mf
