#pragma once
#include <QStringList>

namespace mf {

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
    // Removes every entry equal to path ignoring letter case.
    void remove(const QString &path);

private:
    QStringList m_items;
    int m_maxItems = DefaultMaxItems;
};

} // namespace mf
