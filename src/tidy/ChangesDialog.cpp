/*
 * Builds the whole dialog in its constructor from a finished diff: a summary label, a table fed by
 * a ChangesModel, and the Apply and Cancel buttons. The model takes over the diff, and the summary
 * and the column widths are then read back through it. The buttons lead to accept and reject, so
 * the caller learns the choice from the dialog's result.
 */
#include "tidy/ChangesDialog.h"

#include "tidy/ChangesModel.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace mf {

ChangesDialog::ChangesDialog(std::shared_ptr<const LineDiff> diff, bool utf8, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChangesDialog"));
    setWindowTitle(tr("Changes by tidy"));
    // `diff` is moved from here, so later lines must go through m_model->diff(). That dereferences
    // the pointer unchecked: it must not be null.
    m_model = new ChangesModel(std::move(diff), utf8, this);

    m_summary = new QLabel(ChangesModel::summary(m_model->diff().counts()), this);
    m_summary->setObjectName(QStringLiteral("lbChangesSummary"));
    m_summary->setWordWrap(true);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("tvChanges"));
    m_view->setAccessibleName(tr("Changed lines"));
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    // Rows of one height, no row header: a million rows cost little more than ten.
    QHeaderView *rows = m_view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTabKeyNavigation(false); // Tab goes on to the buttons, not from cell to cell
    m_view->setTextElideMode(Qt::ElideRight);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font().pointSizeF());
    m_view->setFont(fixed);
    // In Fixed mode this one value is the height of the rows, so it has to come from the font the
    // table really uses, plus 4 pixels.
    rows->setDefaultSectionSize(QFontMetrics(fixed).height() + 4);
    m_view->setModel(m_model);
    QHeaderView *header = m_view->horizontalHeader();
    header->setStretchLastSection(true);
    header->setSectionsMovable(false);
    // Line numbers as wide as the largest of them.
    const qsizetype lines = std::max(m_model->diff().oldLines().count(), m_model->diff().newLines().count());
    // Two digits wider than the number needs: 1234 lines are measured as six nines.
    const int digits = m_view->fontMetrics().horizontalAdvance(QString(QString::number(lines).size() + 2, QLatin1Char('9')));
    // Half the joint width of both captions plus 16 pixels; the larger of this and the digits
    // serves both columns.
    const int caption = header->fontMetrics().horizontalAdvance(tr("Before") + tr("After")) / 2 + 16;
    for (int column : {ChangesModel::OldLine, ChangesModel::NewLine})
        header->resizeSection(column, std::max(digits, caption));
    // A diff without rows has no index to make current.
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, ChangesModel::Text));
    m_summary->setBuddy(m_view);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *apply = buttons->button(QDialogButtonBox::Ok);
    apply->setText(tr("&Apply"));
    apply->setObjectName(QStringLiteral("btApply"));
    apply->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);
    // Room for a hundred characters and thirty lines, within the screen.
    const QFontMetrics metrics(font());
    QSize size(metrics.averageCharWidth() * 100, metrics.height() * 30);
    // Without a parent the dialog's own screen sets the bound: 1000 available pixels allow a
    // height of 900.
    if (const QScreen *screen = parent ? parent->screen() : this->screen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
    m_view->setFocus();
}

} // namespace mf
