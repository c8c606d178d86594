#pragma once
#include "tidy/LineDiff.h"

#include <QAbstractTableModel>

#include <memory>

namespace mf {

// The rows of a LineDiff for a view: the old and the new line number, and
// the line with its mark ("-" removed, "+" added, "~" a changed line's two
// forms), tinted by kind. Texts are decoded only when a row is drawn, so a
// diff of millions of lines costs nothing until it is scrolled to.
class ChangesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { OldLine, NewLine, Text, ColumnCount };

    // utf8: the texts' bytes are UTF-8, else one character per byte.
    ChangesModel(std::shared_ptr<const LineDiff> diff, bool utf8, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const LineDiff &diff() const { return *m_diff; }
    // "Tidy changes 3 lines, adds 1 and removes none."
    static QString summary(const LineDiff::Counts &counts);

private:
    QString lineText(const LineDiff::Row &row) const;

    std::shared_ptr<const LineDiff> m_diff;
    bool m_utf8;
};

} // namespace mf
