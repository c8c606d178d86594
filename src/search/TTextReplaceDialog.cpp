/*
 * Extends the search dialog with a box for the replacement text and its history. The base
 * constructor builds the shared controls first; this one then moves them down to make room and
 * puts the new box into the tab order.
 */
#include "search/TTextReplaceDialog.h"

#include "common/AccessibleNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace mf {

TTextReplaceDialog::TTextReplaceDialog(QWidget *parent) : TTextSearchDialog(parent)
{
    setObjectName(QStringLiteral("TextReplaceDialog"));
    setWindowTitle(QStringLiteral("Replace text"));
    setFixedSize(332, 210);

    Label2 = new QLabel(QStringLiteral("&Replace with:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(8, 41);
    Label2->adjustSize(); // as wide as its caption needs
    cbReplaceText = new QComboBox(this);
    cbReplaceText->setObjectName(QStringLiteral("cbReplaceText"));
    cbReplaceText->setEditable(true);
    cbReplaceText->setInsertPolicy(QComboBox::NoInsert);
    cbReplaceText->setGeometry(96, 37, 228, 21);
    // Gives the box the same handling of Enter and typed text as the search box.
    keepTypedText(cbReplaceText);
    Label2->setBuddy(cbReplaceText);

    // The lower controls move down by 30, from 40 to 70 and from 149 to 179, matching the height
    // that grows from 180 to 210.
    gbSearchOptions->move(gbSearchOptions->x(), 70);
    rgSearchDirection->move(rgSearchDirection->x(), 70);
    btnOK->move(btnOK->x(), 179);
    btnCancel->move(btnCancel->x(), 179);

    setTabOrder(cbSearchText, cbReplaceText);
    setTabOrder(cbReplaceText, cbSearchCaseSensitive);
    // Run again because the replace box did not exist when the base constructor did this.
    nameControlsByTheirLabels(this);
}

QString TTextReplaceDialog::replaceText() const { return cbReplaceText->currentText(); }
void TTextReplaceDialog::setReplaceText(const QString &text) { cbReplaceText->setEditText(text); }
QString TTextReplaceDialog::replaceHistory() const { return historyOf(cbReplaceText); }
void TTextReplaceDialog::setReplaceHistory(const QString &history) { setHistoryOf(cbReplaceText, history); }

void TTextReplaceDialog::FormCloseQuery(int result)
{
    TTextSearchDialog::FormCloseQuery(result);
    if (result != QDialog::Accepted)
        return;
    // An empty replacement is valid but leaves the history as it was, since enterText() ignores
    // empty text.
    enterText(cbReplaceText);
}

} // namespace mf
