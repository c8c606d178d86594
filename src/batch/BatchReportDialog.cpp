/*
 * Shows a finished batch report as a summary label above a three-column tree. The constructor does
 * all the work: it sizes the window from the font, then fills the tree from the report's attention
 * order, with small helpers choosing each row's text and icon. Texts are copied into the widgets,
 * so the report need not outlive the constructor. A delegate and a header signal together keep row
 * heights in step with the column widths.
 */
#include "batch/BatchReportDialog.h"

#include <QCoreApplication>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QScreen>
#include <QLabel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mf {

namespace {

QString outcomeText(const BatchFileReport &file)
{
    switch (file.outcome) {
    case BatchOutcome::Tidied:
        return QCoreApplication::translate("mf::BatchReportDialog", "Tidied");
    case BatchOutcome::TidiedWithBackup:
        return QCoreApplication::translate("mf::BatchReportDialog", "Tidied, backup kept");
    case BatchOutcome::UnchangedErrors:
        return QCoreApplication::translate("mf::BatchReportDialog", "Errors, unchanged");
    case BatchOutcome::Skipped:
        return QCoreApplication::translate("mf::BatchReportDialog", "Skipped");
    case BatchOutcome::Stopped:
        return QCoreApplication::translate("mf::BatchReportDialog", "Stopped");
    case BatchOutcome::Checked:
        return QCoreApplication::translate("mf::BatchReportDialog", "Checked");
    }
    // Reached only for a value that none of the cases names.
    return QString();
}

QString detailText(const BatchFileReport &file)
{
    const QString warnings = BatchFileReport::warningsText(file.warnings);
    if (file.tidied())
        return warnings;
    // Joins the first error and the warning count, as in "<error> (and 2 warnings)". Both go in
    // through one arg() call, so a "%1" or "%2" inside tidy's message stays as it is.
    if (file.outcome == BatchOutcome::UnchangedErrors && file.warnings > 0)
        return QCoreApplication::translate("mf::BatchReportDialog", "%1 (and %2)").arg(file.detail, warnings);
    return file.detail;
}

QStyle::StandardPixmap outcomeIcon(const BatchFileReport &file)
{
    // The rank that orders the rows also picks the icon, so rows with the same icon stand
    // together, the critical ones on top.
    switch (file.attentionRank()) {
    case 0:
    case 1:
        return QStyle::SP_MessageBoxCritical;
    case 2:
    case 3:
        return QStyle::SP_MessageBoxWarning;
    default:
        return QStyle::SP_DialogApplyButton;
    }
}

// Rows as high as their wrapped text needs at the width of its column (the
// tree itself measures a row as if its columns were unbounded).
class WrappingDelegate : public QStyledItemDelegate
{
public:
    explicit WrappingDelegate(QTreeView *view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The option is const, so a copy carries the column's current width to the base class,
        // which wraps the text to it and returns the height.
        QStyleOptionViewItem wrapped(option);
        wrapped.rect = QRect(0, 0, m_view->columnWidth(index.column()), 1); // a width to wrap at
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

private:
    // Not owned: the view is the delegate's parent and deletes it, so the pointer stays valid for
    // the delegate's life.
    QTreeView *m_view;
};

} // namespace

BatchReportDialog::BatchReportDialog(const BatchReport &report, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BatchReportDialog"));
    setWindowTitle(tr("Batch report"));
    // 640 by 360 at the usual font, more with a bigger one (within the screen).
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    QSize size = QSize(metrics.averageCharWidth() * 90, metrics.lineSpacing() * 20).expandedTo(QSize(640, 360));
    if (const QScreen *shown = screen())
        size = size.boundedTo(shown->availableGeometry().size());
    resize(size);

    auto *layout = new QVBoxLayout(this);
    lblSummary = new QLabel(report.summary(), this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);

    tvFiles = new QTreeWidget(this);
    tvFiles->setObjectName(QStringLiteral("tvFiles"));
    tvFiles->setRootIsDecorated(false);
    // The details (tidy's first error line, a reason) are shown whole, wrapped;
    // the rows grow and shrink with the column.
    tvFiles->setWordWrap(true);
    tvFiles->setTextElideMode(Qt::ElideNone);
    tvFiles->setItemDelegate(new WrappingDelegate(tvFiles));
    // Row heights depend on column widths, so a resized column needs a new layout; otherwise rows
    // would keep the height of the old wrapping.
    connect(tvFiles->header(), &QHeaderView::sectionResized, tvFiles, [this] { tvFiles->doItemsLayout(); });
    tvFiles->setHeaderLabels({tr("Result"), tr("File"), tr("Details")});
    QList<QTreeWidgetItem *> items;
    for (const BatchFileReport &file : report.attentionFirst()) {
        auto *item = new QTreeWidgetItem({outcomeText(file), file.file, detailText(file)});
        item->setIcon(0, style()->standardIcon(outcomeIcon(file)));
        item->setToolTip(1, file.file);
        item->setToolTip(2, detailText(file));
        items << item;
    }
    tvFiles->addTopLevelItems(items);
    tvFiles->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Done once the rows are in, so that the column fits the outcome texts and icons and not just
    // its heading.
    tvFiles->resizeColumnToContents(0);
    tvFiles->setColumnWidth(1, qMax(300, metrics.averageCharWidth() * 42));
    layout->addWidget(tvFiles);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the button box emits rejected() and not accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace mf
