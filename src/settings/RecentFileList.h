#pragma once
#include <QStringList>

namespace mf {

class ProfileFile;

// The recent-files list: full paths, most recent first, at most MaxItems entries.
class RecentFileList
{
public:
    static constexpr int DefaultMaxItems = 8;

    int maxItems() const { return m_maxItems; }
    void setMaxItems(int maxItems);

    const QStringList &items() const { return m_items; }
    void setItems(const QStringList &items);
    int count() const { return int(m_items.size()); }

    // A loaded document: with a full list the last entry goes, then the path
    // becomes the first entry (an equal entry further down stays where it is).
    void add(const QString &path);
    // Moves the entry at index to the top (a click on it does this).
    void moveToTop(int index);
    // Removes every entry equal to path. Letter case counts: two names that
    // differ only in case are two files.
    void remove(const QString &path);

    // What add, moveToTop and remove did, oldest first, since the list was
    // loaded or the changes were cleared: another copy of the list (the one
    // another window wrote meanwhile) can be given the same changes.
    struct Change
    {
        enum Kind { Add, MoveToTop, Remove };
        Kind kind;
        QString path;
        bool operator==(const Change &) const = default;
    };
    const QList<Change> &changes() const { return m_changes; }
    void clearChanges() { m_changes.clear(); }
    // Makes the changes to this list as add, moveToTop and remove do; a path
    // to move that is not in the list is left out. Not recorded as changes.
    void apply(const QList<Change> &changes);

    // The list from the keys "MRU1" to "MRU<MaxItems>" of the section: empty and
    // missing keys leave no gap. Paths are not checked against the disk.
    void LoadRecentFiles(const ProfileFile &ini, const QString &section);
    // Writes the entries to "MRU1", "MRU2", ... and deletes the keys after the
    // last one. An entry holding a line break cannot be stored and is left out
    // (the later entries move up). The file is written once; on failure it
    // keeps the old list whole. Throws mf::Error "Unable to write to <file>: <reason>".
    void SaveRecentFiles(ProfileFile &ini, const QString &section) const;

    // The menu caption of the entry at index: "&<n> <path>" with every "&" of
    // the path doubled, so it shows as written.
    QString menuCaption(int index) const;
    // The same with `shown` (the path shortened to fit a menu) for the path.
    static QString menuCaption(int index, QString shown);

private:
    void moveEntryToTop(const QString &path);

    QStringList m_items;
    QList<Change> m_changes;
    int m_maxItems = DefaultMaxItems;
};

} // namespace mf
