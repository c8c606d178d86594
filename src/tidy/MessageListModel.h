#pragma once
#include "tidy/TidyMessage.h"

#include <QAbstractListModel>

namespace mf {

// The entries of the message list, in the order they were added.
class MessageListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // The entry's message id ("MISSING_ATTRIBUTE"; empty when it has none).
    static constexpr int IdRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const TidyMessageList &entries() const { return m_entries; }
    const TidyMessage &entry(int row) const { return m_entries.at(row); }
    void clear();
    // Appends entries in one batch (one insert notification, one repaint).
    void append(const TidyMessageList &entries);

private:
    TidyMessageList m_entries;
};

} // namespace mf
