#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace mf {

// A tidy configuration file held as its bytes, read and edited the way tidy
// reads it, so that an edit changes only the setting it is about: comments,
// blank lines, the order of the lines, options this program does not know and
// the line breaks stay byte for byte.
//
// tidy's syntax: a setting is "name: value" (the name up to the colon, matched
// ignoring letter case; "name = value" is no setting to tidy and is kept as
// any other line). A line whose first non-blank character is '#' or '/' is a
// comment. A line that starts with a blank continues the setting (or comment)
// before it, blank lines in between included; tidy reads continuation lines
// as more items of a list option and ignores them for any other. A setting
// given twice: the last one counts, except for lists, whose items add up.
class TidyConfigFile
{
public:
    TidyConfigFile() = default;
    explicit TidyConfigFile(QByteArray bytes);

    // Reads a configuration file; throws mf::Error naming the file and the reason.
    static TidyConfigFile read(const QString &path);

    const QByteArray &bytes() const { return m_bytes; }
    // The line break new lines get: the file's first one, else "\n".
    QByteArray lineBreak() const;

    bool contains(const QString &name) const;
    // The text of the setting that counts (the last), on its own line,
    // without the blanks around it; nothing when the option is not set.
    std::optional<QString> value(const QString &name) const;
    // The items of a list option over all of its settings and their
    // continuation lines, in file order (separated by commas or blanks).
    QStringList listItems(const QString &name) const;

    // Sets an option: its last setting gets the new value in place (its
    // continuation lines and any earlier setting of it go), or a new line
    // "name: value" goes at the end. Line breaks in the value become blanks,
    // so a value can never add a setting of its own.
    void setValue(const QString &name, const QString &value);
    // Removes every setting of the option; false when there was none.
    bool remove(const QString &name);

    // Adds one item to a list option (at the end of its last setting, after a
    // comma, or as a new setting); false when the item is there already
    // (letter case ignored) or is empty.
    bool addToList(const QString &name, const QString &item);
    // Removes an item from every setting of a list option; a setting left
    // with no items goes. False when the item was not there.
    bool removeFromList(const QString &name, const QString &item);

    // Writes the bytes over `path` through SettingsFileWriter: the file holds
    // the new bytes or, on any failure, its old ones. Throws mf::Error naming
    // the file and the reason.
    void write(const QString &path, const QString &workFolder) const;

private:
    struct Line
    {
        qsizetype start = 0;
        qsizetype textEnd = 0; // before its line break
        qsizetype end = 0;     // after its line break
    };
    enum class Kind { Blank, Comment, Setting, Other };
    struct Entry
    {
        Kind kind = Kind::Blank;
        QByteArray name;             // a setting's option name as its bytes, ASCII letters in lower case
        qsizetype valueStart = 0;    // a setting's value on its first line
        std::vector<Line> lines;     // the first line, then its continuation lines (blank ones too)
        qsizetype start() const { return lines.front().start; }
        qsizetype end() const { return lines.back().end; }
    };

    std::vector<Entry> entries() const;
    std::vector<Entry> settingsOf(const QString &name) const;
    // The parts of an entry's lines that hold list items: the first line's
    // value and the continuation lines, as [start, end) ranges.
    static std::vector<std::pair<qsizetype, qsizetype>> itemRanges(const Entry &entry);
    void appendLine(const QByteArray &text);
    // Removes the first place the item is listed; false when there is none.
    bool removeOneItem(const QString &name, const QByteArray &item);

    QByteArray m_bytes;
};

} // namespace mf
