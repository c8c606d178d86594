/*
 * Keeps the recent paths in m_items and logs changes in m_changes, so that another copy of the
 * list can replay them through apply(). Loading replaces the items and empties the log; saving
 * leaves the log alone, so it stays until clearChanges() or the next load. Entries map to MRU keys
 * counted from 1.
 */
#include "settings/RecentFileList.h"

#include "settings/ProfileFile.h"

namespace mf {

namespace {

QString keyOf(int position)
{
    return QStringLiteral("MRU%1").arg(position);
}

bool storable(const QString &path)
{
    return !path.contains(QLatin1Char('\r')) && !path.contains(QLatin1Char('\n'));
}

} // namespace

void RecentFileList::setMaxItems(int maxItems)
{
    m_maxItems = qMax(0, maxItems);
    while (m_items.size() > m_maxItems)
        m_items.removeLast();
}

void RecentFileList::setItems(const QStringList &items)
{
    m_items = items.mid(0, m_maxItems);
}

void RecentFileList::add(const QString &path)
{
    if (m_maxItems <= 0)
        return;
    // Room is made before the insert: with a limit of 3, adding d to a, b, c gives d, a, b.
    if (m_items.size() >= m_maxItems)
        m_items.removeLast();
    m_items.prepend(path);
    m_changes.append({Change::Add, path});
}

void RecentFileList::moveToTop(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // Logged by path and before the move, as the index names another entry afterwards.
    m_changes.append({Change::MoveToTop, m_items.at(index)});
    m_items.move(index, 0);
}

void RecentFileList::moveEntryToTop(const QString &path)
{
    const qsizetype index = m_items.indexOf(path);
    if (index > 0)
        m_items.move(index, 0);
}

void RecentFileList::remove(const QString &path)
{
    m_items.removeAll(path);
    m_changes.append({Change::Remove, path});
}

void RecentFileList::apply(const QList<Change> &changes)
{
    // add() and remove() log what they do, so the list's own log is put back at the end.
    const QList<Change> own = m_changes;
    for (const Change &change : changes) {
        switch (change.kind) {
        case Change::Add: add(change.path); break;
        case Change::MoveToTop: moveEntryToTop(change.path); break;
        case Change::Remove: remove(change.path); break;
        }
    }
    m_changes = own;
}

void RecentFileList::LoadRecentFiles(const ProfileFile &ini, const QString &section)
{
    m_items.clear();
    m_changes.clear();
    for (int i = 1; i <= m_maxItems; ++i) {
        const QString path = ini.readString(section, keyOf(i));
        if (!path.isEmpty())
            m_items.append(path);
    }
}

void RecentFileList::SaveRecentFiles(ProfileFile &ini, const QString &section) const
{
    QStringList stored;
    for (const QString &path : m_items)
        if (storable(path))
            stored.append(path);
    // One write: a failure leaves the whole old list, never half of each.
    ini.update([&] {
        // Runs to the limit: two entries with a limit of 8 write MRU1 and MRU2 and delete MRU3 to
        // MRU8.
        for (int i = 1; i <= m_maxItems; ++i) {
            if (i <= stored.size())
                ini.writeString(section, keyOf(i), stored.at(i - 1));
            else
                ini.deleteKey(section, keyOf(i));
        }
    });
}

QString RecentFileList::menuCaption(int index) const
{
    return menuCaption(index, m_items.value(index));
}

QString RecentFileList::menuCaption(int index, QString shown)
{
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The path goes in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

} // namespace mf
