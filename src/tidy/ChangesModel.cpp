/*
 * Presents the rows of a finished LineDiff as a table of three columns that cannot be edited. The
 * diff is shared, not copied: data looks up the row asked for and, for its text, has lineText
 * decode the bytes. The row's kind decides the mark, the accessible text and the tint.
 */
#include "tidy/ChangesModel.h"

#include <QBrush>
#include <QColor>

namespace mf {

ChangesModel::ChangesModel(std::shared_ptr<const LineDiff> diff, bool utf8, QObject *parent)
    : QAbstractTableModel(parent), m_diff(std::move(diff)), m_utf8(utf8)
{
}

int ChangesModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_diff->rows().size());
}

int ChangesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ChangesModel::summary(const LineDiff::Counts &counts)
{
    // tr picks the plural form for one number per call, hence three calls for the three counts.
    return tr("Tidy changes %n line(s), ", nullptr, int(counts.changed))
           + tr("adds %n line(s) and ", nullptr, int(counts.added))
           + tr("removes %n line(s).", nullptr, int(counts.removed));
}

QString ChangesModel::lineText(const LineDiff::Row &row) const
{
    const QByteArrayView bytes = m_diff->text(row);
    // Bytes that are not valid UTF-8 come out as replacement characters; Latin-1 has a character
    // for each byte value.
    return m_utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QVariant ChangesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LineDiff::Row &row = m_diff->rows()[size_t(index.row())];
    using Kind = LineDiff::Kind;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case OldLine:
            // 0 stands for "no such line"; the empty QVariant leaves the cell blank instead of
            // showing a 0.
            return row.oldLine > 0 ? QVariant(row.oldLine) : QVariant();
        case NewLine:
            return row.newLine > 0 ? QVariant(row.newLine) : QVariant();
        case Text: {
            // Unchanged lines get two spaces, as wide as a mark in a fixed font, so that the texts
            // line up.
            const char *mark = "  ";
            switch (row.kind) {
            case Kind::Gap:
                // Returns before lineText, as a gap has no text of its own: skipped = 12 gives "…
                // 12 unchanged line(s)".
                return tr("… %n unchanged line(s)", nullptr, row.skipped);
            case Kind::Same: break;
            case Kind::Removed: mark = "- "; break;
            case Kind::Added: mark = "+ "; break;
            case Kind::ChangedOld:
            case Kind::ChangedNew: mark = "~ "; break;
            }
            return QLatin1String(mark) + lineText(row);
        }
        }
        return {};
    // Says in words what the marks and the blank number cells show only to the eye.
    case Qt::AccessibleTextRole: {
        if (index.column() == OldLine)
            return row.oldLine > 0 ? tr("Before: line %1").arg(row.oldLine) : tr("Before: none");
        if (index.column() == NewLine)
            return row.newLine > 0 ? tr("After: line %1").arg(row.newLine) : tr("After: none");
        switch (row.kind) {
        case Kind::Gap: return data(index, Qt::DisplayRole);
        // The number is filled in before the text. The other way round, a "%1" inside the line's
        // own text would be taken for the number's place.
        case Kind::Same: return tr("Unchanged line %1: %2").arg(row.newLine).arg(lineText(row));
        case Kind::Removed: return tr("Removed line %1: %2").arg(row.oldLine).arg(lineText(row));
        case Kind::Added: return tr("Added line %1: %2").arg(row.newLine).arg(lineText(row));
        case Kind::ChangedOld: return tr("Line %1 before: %2").arg(row.oldLine).arg(lineText(row));
        case Kind::ChangedNew: return tr("Line %1 after: %2").arg(row.newLine).arg(lineText(row));
        }
        return {};
    }
    case Qt::BackgroundRole:
        // Tints see-through enough for the palette's text colour to stay readable, light or dark.
        switch (row.kind) {
        case Kind::Removed: return QBrush(QColor(220, 40, 40, 70));
        case Kind::Added: return QBrush(QColor(40, 180, 40, 70));
        case Kind::ChangedOld:
        case Kind::ChangedNew: return QBrush(QColor(230, 170, 0, 70));
        case Kind::Gap:
        case Kind::Same: return {};
        }
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == Text ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ChangesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case OldLine: return tr("Before");
    case NewLine: return tr("After");
    case Text: return tr("Line");
    }
    return {};
}

} // namespace mf
