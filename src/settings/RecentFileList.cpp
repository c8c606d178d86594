#include "settings/RecentFileList.h"

namespace mf {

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
    if (m_items.size() >= m_maxItems)
        m_items.removeLast();
    m_items.prepend(path);
}

void RecentFileList::moveToTop(int index)
{
    if (index > 0 && index < m_items.size())
        m_items.move(index, 0);
}

void RecentFileList::remove(const QString &path)
{
    m_items.removeIf([&](const QString &item) { return item.compare(path, Qt::CaseInsensitive) == 0; });
}

} // namespace mf
