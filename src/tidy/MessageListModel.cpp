/*
 * Keeps the message entries in a list and serves them to views by role, one row per entry. Changes
 * go through clear() and append(), which wrap them in the notifications that attached views need
 * to stay in step.
 */
#include "tidy/MessageListModel.h"

#include "tidy/MessageIcons.h"

namespace mf {

int MessageListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is an entry, and entries of a flat list have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant MessageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const TidyMessage &e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return e.Text;
    case Qt::ToolTipRole:
        // The id, which the "mute" option takes, is there for whoever looks for it.
        return e.id.isEmpty() ? e.Text : tr("%1\nMessage kind: %2").arg(e.Text, e.id);
    case IdRole:
        return e.id;
    case Qt::DecorationRole:
        return MessageIcons::icon(e.Kind);
    default:
        return {};
    }
}

void MessageListModel::clear()
{
    // An already empty list sends no reset, which spares whoever listens to modelReset the work.
    if (m_entries.isEmpty())
        return;
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void MessageListModel::append(const TidyMessageList &entries)
{
    if (entries.isEmpty())
        return;
    const int first = int(m_entries.size());
    // The last row is inclusive: 3 entries added to 5 are announced as rows 5 to 7.
    beginInsertRows(QModelIndex(), first, first + int(entries.size()) - 1);
    m_entries.append(entries);
    endInsertRows();
}

} // namespace mf
