/*
 * Extends the search dialog by a second text row, which goes into the grid the base constructor
 * has already laid out. The base class's helpers give the new box the same Enter, typing and
 * history behaviour as the search box.
 */
#include "search/ReplaceDialog.h"

#include "common/AccessibleNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace mf {

ReplaceDialog::ReplaceDialog(QWidget *parent) : FindDialog(parent)
{
    setObjectName(QStringLiteral("TextReplaceDialog"));
    setWindowTitle(tr("Replace text"));

    Label2 = new QLabel(tr("&Replace with:"));
    Label2->setObjectName(QStringLiteral("Label2"));
    cbReplaceText = new QComboBox;
    cbReplaceText->setObjectName(QStringLiteral("cbReplaceText"));
    cbReplaceText->setEditable(true);
    cbReplaceText->setInsertPolicy(QComboBox::NoInsert);
    keepTypedText(cbReplaceText);
    Label2->setBuddy(cbReplaceText);
    m_fields->addWidget(Label2, 1, 0);
    m_fields->addWidget(cbReplaceText, 1, 1);

    // Puts the new box between two neighbours the base class had linked directly; both calls are
    // needed to keep the chain whole.
    setTabOrder(cbSearchText, cbReplaceText);
    setTabOrder(cbReplaceText, cbSearchCaseSensitive);
    nameControlsByTheirLabels(this);
    // The base constructor fitted the dialog without this row. Here designedSize() resolves to the
    // override below, giving 332 x 210.
    fitSize();
}

QSize ReplaceDialog::designedSize() const
{
    return QSize(332, 210);
}

QString ReplaceDialog::replaceText() const { return cbReplaceText->currentText(); }
void ReplaceDialog::setReplaceText(const QString &text) { cbReplaceText->setEditText(text); }
QString ReplaceDialog::replaceHistory() const { return historyOf(cbReplaceText); }
void ReplaceDialog::setReplaceHistory(const QString &history) { setHistoryOf(cbReplaceText, history); }

// The base class files the search text, this override the replacement. A cancelled dialog changes
// neither list.
void ReplaceDialog::FormCloseQuery(int result)
{
    FindDialog::FormCloseQuery(result);
    if (result != QDialog::Accepted)
        return;
    enterText(cbReplaceText);
}

} // namespace mf
