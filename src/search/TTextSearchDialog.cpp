/*
 * Collects the search text, options and direction, and keeps the history of earlier searches in
 * the drop-down list of the text box. Callers fill it through the setters, run it and read the
 * getters. Closing goes through done(), which enters the text into the history before the dialog
 * ends, and only when it was accepted. The helpers for history and typed text take the combo box
 * as a parameter, so a derived dialog can use them for a box of its own.
 */
#include "search/TTextSearchDialog.h"

#include "common/AccessibleNames.h"
#include "search/SearchHistory.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace mf {

namespace {

QCheckBox *checkBox(const char *name, const QString &caption, int top, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(8, top, 140, 17);
    return box;
}

} // namespace

TTextSearchDialog::TTextSearchDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextSearchDialog"));
    setWindowTitle(QStringLiteral("Search Text"));
    setFixedSize(332, 180);
    move(361, 174);

    Label1 = new QLabel(QStringLiteral("&Search for:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 12);
    Label1->adjustSize();
    cbSearchText = new QComboBox(this);
    cbSearchText->setObjectName(QStringLiteral("cbSearchText"));
    cbSearchText->setEditable(true);
    // Keeps Qt from adding the typed text to the list on Enter; enterText() does that when the
    // dialog is accepted.
    cbSearchText->setInsertPolicy(QComboBox::NoInsert);
    cbSearchText->setGeometry(96, 8, 228, 21);
    keepTypedText(cbSearchText);
    Label1->setBuddy(cbSearchText);

    gbSearchOptions = new QGroupBox(QStringLiteral("Options"), this);
    gbSearchOptions->setObjectName(QStringLiteral("gbSearchOptions"));
    gbSearchOptions->setGeometry(8, 40, 154, 127);
    cbSearchCaseSensitive = checkBox("cbSearchCaseSensitive", QStringLiteral("C&ase sensitivity"), 17, gbSearchOptions);
    cbSearchWholeWords = checkBox("cbSearchWholeWords", QStringLiteral("&Whole words only"), 39, gbSearchOptions);
    cbSearchFromCursor = checkBox("cbSearchFromCursor", QStringLiteral("Search from &caret"), 61, gbSearchOptions);
    cbSearchSelectedOnly = checkBox("cbSearchSelectedOnly", QStringLiteral("&Selected text only"), 83, gbSearchOptions);
    cbRegularExpression = checkBox("cbRegularExpression", QStringLiteral("&Regular expression"), 104, gbSearchOptions);

    rgSearchDirection = new QGroupBox(QStringLiteral("Direction"), this);
    rgSearchDirection->setObjectName(QStringLiteral("rgSearchDirection"));
    rgSearchDirection->setGeometry(170, 40, 154, 65);
    rbForward = new QRadioButton(QStringLiteral("&Forward"), rgSearchDirection);
    rbForward->setObjectName(QStringLiteral("rbForward"));
    rbForward->setGeometry(8, 17, 140, 17);
    rbBackward = new QRadioButton(QStringLiteral("&Backward"), rgSearchDirection);
    rbBackward->setObjectName(QStringLiteral("rbBackward"));
    rbBackward->setGeometry(8, 39, 140, 17);
    auto *direction = new QButtonGroup(this);
    direction->addButton(rbForward, 0);
    direction->addButton(rbBackward, 1);
    rbForward->setChecked(true);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(170, 149, 75, 23);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(249, 149, 75, 23);
    // OK stays the default button even while Cancel has the focus.
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TTextSearchDialog::reject);

    setTabOrder(cbSearchText, cbSearchCaseSensitive);
    setTabOrder(cbSearchCaseSensitive, cbSearchWholeWords);
    setTabOrder(cbSearchWholeWords, cbSearchFromCursor);
    setTabOrder(cbSearchFromCursor, cbSearchSelectedOnly);
    setTabOrder(cbSearchSelectedOnly, cbRegularExpression);
    setTabOrder(cbRegularExpression, rbForward);
    setTabOrder(rbForward, rbBackward);
    setTabOrder(rbBackward, btnOK);
    setTabOrder(btnOK, btnCancel);
    nameControlsByTheirLabels(this);
    cbSearchText->setFocus();
}

// Leaves the text in an editable box exactly as typed and routes its Enter key to OK. The box must
// already be editable, because lineEdit() is null otherwise.
void TTextSearchDialog::keepTypedText(QComboBox *box)
{
    // The built-in completer could finish a typed word from the history, or change its letter
    // case, and so alter what is searched for.
    box->setCompleter(nullptr);
    // The key press may reach either the box or its inner line edit, so both are watched.
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
}

bool TTextSearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        auto *box = qobject_cast<QComboBox *>(watched);
        // For the line edit the box is the parent, so both watched objects lead to the same combo
        // box.
        if (!box && watched->parent())
            box = qobject_cast<QComboBox *>(watched->parent());
        // While the list is open, Enter has to choose the highlighted entry, so it is let through
        // and the dialog stays open.
        if (enter && box && !box->view()->isVisible()) {
            btnOK->click();
            // The key is used up here; passed on, it could also trigger the dialog's default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TTextSearchDialog::backwards() const { return rbBackward->isChecked(); }
// Checks one of the two buttons and lets the group release the other. Unchecking the active button
// of an exclusive group has no effect, so setChecked(value) on one button alone would not do.
void TTextSearchDialog::setBackwards(bool value) { (value ? rbBackward : rbForward)->setChecked(true); }
bool TTextSearchDialog::caseSensitive() const { return cbSearchCaseSensitive->isChecked(); }
void TTextSearchDialog::setCaseSensitive(bool value) { cbSearchCaseSensitive->setChecked(value); }
bool TTextSearchDialog::fromCaret() const { return cbSearchFromCursor->isChecked(); }
void TTextSearchDialog::setFromCaret(bool value) { cbSearchFromCursor->setChecked(value); }
bool TTextSearchDialog::selectedOnly() const { return cbSearchSelectedOnly->isChecked(); }
void TTextSearchDialog::setSelectedOnly(bool value) { cbSearchSelectedOnly->setChecked(value); }
bool TTextSearchDialog::wholeWords() const { return cbSearchWholeWords->isChecked(); }
void TTextSearchDialog::setWholeWords(bool value) { cbSearchWholeWords->setChecked(value); }
bool TTextSearchDialog::regularExpression() const { return cbRegularExpression->isChecked(); }
QString TTextSearchDialog::searchText() const { return cbSearchText->currentText(); }
void TTextSearchDialog::setSearchText(const QString &text) { cbSearchText->setEditText(text); }
QString TTextSearchDialog::searchHistory() const { return historyOf(cbSearchText); }
void TTextSearchDialog::setSearchHistory(const QString &history) { setHistoryOf(cbSearchText, history); }

// Reads the list from top to bottom, so the order of the entries is the order of the history. Text
// that is only typed in the edit field is not included.
QString TTextSearchDialog::historyOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return SearchHistory::fromItems(items);
}

// Replaces the list but not the text being edited. With "foo" in the field and a history of "a"
// and "b", the list becomes a, b and the field still shows "foo".
void TTextSearchDialog::setHistoryOf(QComboBox *box, const QString &history)
{
    // Saved first, because clear() also empties the edit field and adding items to an empty box
    // selects the first one.
    const QString text = box->currentText();
    box->clear();
    box->addItems(SearchHistory::toItems(history));
    // No entry counts as chosen, so the field's text stands on its own, whether or not it is in
    // the list.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

// Puts the box's text into its history. The list is taken out, changed by SearchHistory::enter()
// and filled in again, with the field restored last for the same reason as in setHistoryOf().
void TTextSearchDialog::enterText(QComboBox *box)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    SearchHistory::enter(items, text);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

// A cancelled dialog leaves the history untouched. The result is compared with Accepted, so every
// other code counts as cancelled.
void TTextSearchDialog::FormCloseQuery(int result)
{
    if (result != QDialog::Accepted)
        return;
    enterText(cbSearchText);
}

// OK arrives here through accept() and Cancel through reject(), so the history is handled in one
// place. It comes before QDialog::done(), so that the history is complete when the caller gets the
// result.
void TTextSearchDialog::done(int result)
{
    FormCloseQuery(result);
    QDialog::done(result);
}

void TTextSearchDialog::reject()
{
    // 2 is neither Accepted (1) nor Rejected (0), so callers should compare with Accepted rather
    // than test for a non-zero result.
    done(2);
}

} // namespace mf
