/*
 * Builds the search dialog and turns its widgets into plain values that a caller sets before
 * exec() and reads after it. Both ways of closing lead to done(), which files an accepted text in
 * the history list before the dialog ends, so a history read afterwards already holds it. An event
 * filter on the text boxes sends Enter to OK, and the history helpers rebuild a box's list without
 * losing the typed text. The size is fixed to the contents and worked out again when the font or
 * style changes.
 */
#include "search/FindDialog.h"

#include "common/AccessibleNames.h"
#include "common/WindowSize.h"
#include "search/SearchHistory.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mf {

namespace {

// The dialog's size at the usual font.
constexpr QSize Designed(332, 180);

// The box is made without a parent; adding it to a layout already set on a group box hands it to
// that group box, which then owns it.
QCheckBox *checkBox(const char *name, const QString &caption, QLayout *column)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    column->addWidget(box);
    return box;
}

// The button has no parent yet. It gets one when its row joins the dialog's top layout, so a
// button left out of the layout would never be freed.
QPushButton *dialogButton(const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setMinimumWidth(75);
    return button;
}

} // namespace

FindDialog::FindDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextSearchDialog"));
    setWindowTitle(tr("Search Text"));
    move(361, 174);

    // The text fields, a row each (the replace dialog adds its own).
    m_fields = new QGridLayout;
    m_fields->setHorizontalSpacing(8);
    m_fields->setColumnStretch(1, 1);
    Label1 = new QLabel(tr("&Search for:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    cbSearchText = new QComboBox;
    cbSearchText->setObjectName(QStringLiteral("cbSearchText"));
    cbSearchText->setEditable(true);
    // Qt would otherwise add the typed text to the list on Enter; with NoInsert the list changes
    // only through setHistoryOf and enterText.
    cbSearchText->setInsertPolicy(QComboBox::NoInsert);
    // Needs the box to be editable already, because lineEdit() is null before that.
    keepTypedText(cbSearchText);
    Label1->setBuddy(cbSearchText);
    m_fields->addWidget(Label1, 0, 0);
    m_fields->addWidget(cbSearchText, 0, 1);

    gbSearchOptions = new QGroupBox(tr("Options"));
    gbSearchOptions->setObjectName(QStringLiteral("gbSearchOptions"));
    auto *options = new QVBoxLayout(gbSearchOptions);
    options->setContentsMargins(6, 2, 6, 4);
    options->setSpacing(2);
    cbSearchCaseSensitive = checkBox("cbSearchCaseSensitive", tr("C&ase sensitivity"), options);
    cbSearchWholeWords = checkBox("cbSearchWholeWords", tr("&Whole words only"), options);
    cbSearchFromCursor = checkBox("cbSearchFromCursor", tr("Search from &caret"), options);
    cbSearchSelectedOnly = checkBox("cbSearchSelectedOnly", tr("&Selected text only"), options);
    cbRegularExpression = checkBox("cbRegularExpression", tr("&Regular expression"), options);

    rgSearchDirection = new QGroupBox(tr("Direction"));
    rgSearchDirection->setObjectName(QStringLiteral("rgSearchDirection"));
    auto *directions = new QVBoxLayout(rgSearchDirection);
    directions->setContentsMargins(6, 2, 6, 4);
    directions->setSpacing(2);
    rbForward = new QRadioButton(tr("&Forward"));
    rbForward->setObjectName(QStringLiteral("rbForward"));
    rbBackward = new QRadioButton(tr("&Backward"));
    rbBackward->setObjectName(QStringLiteral("rbBackward"));
    directions->addWidget(rbForward);
    directions->addWidget(rbBackward);
    // The group makes the two buttons exclusive. Its ids are not used for reading the choice:
    // backwards() asks the radio button itself.
    auto *direction = new QButtonGroup(this);
    direction->addButton(rbForward, 0);
    direction->addButton(rbBackward, 1);
    rbForward->setChecked(true);

    btnOK = dialogButton("btnOK", tr("OK"));
    btnOK->setDefault(true);
    btnCancel = dialogButton("btnCancel", tr("Cancel"));
    // An auto-default button takes over the default role when it gets the focus; this keeps the
    // role with OK.
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &FindDialog::reject);

    // Options on the left; direction above OK and Cancel on the right.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *right = new QVBoxLayout;
    right->addWidget(rgSearchDirection);
    right->addStretch(1);
    right->addLayout(buttons);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(8);
    middle->addWidget(gbSearchOptions, 1);
    middle->addLayout(right, 1);
    // Only from here on do the fields and buttons become children of the dialog. The tab order
    // below has to come later, as setTabOrder needs both widgets in the same window.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->addLayout(m_fields);
    column->addLayout(middle, 1);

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
    // During construction the virtual designedSize() resolves to this class's version, so this
    // fits to 332 x 180 even for a derived dialog. A derived constructor has to call fitSize()
    // again once its own widgets are in place.
    fitSize();
    cbSearchText->setFocus();
}

void FindDialog::fitSize()
{
    fixSizeToContents(this, designedSize());
}

QSize FindDialog::designedSize() const
{
    return Designed;
}

// The size is fixed, so a larger font would not enlarge the dialog by itself. The base class
// handles the event first, then the size is taken anew.
void FindDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitSize();
}

void FindDialog::keepTypedText(QComboBox *box)
{
    box->setCompleter(nullptr);
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
}

// Catches Enter in a text box before the combo box or its line edit acts on it. Everything else
// goes on to QDialog.
bool FindDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        auto *box = qobject_cast<QComboBox *>(watched);
        // The filter sits on both the combo box and its line edit. When the line edit is the one
        // watched, its parent is the combo box.
        if (!box && watched->parent())
            box = qobject_cast<QComboBox *>(watched->parent());
        // While the list is dropped down, Enter belongs to the list and picks an entry, so it is
        // let through.
        if (enter && box && !box->view()->isVisible()) {
            btnOK->click();
            // Consuming the key stops the default-button handling from answering the same press
            // again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool FindDialog::backwards() const { return rbBackward->isChecked(); }
// Checks the wanted button instead of unchecking the other: in an exclusive group the checked
// button cannot be cleared directly.
void FindDialog::setBackwards(bool value) { (value ? rbBackward : rbForward)->setChecked(true); }
bool FindDialog::caseSensitive() const { return cbSearchCaseSensitive->isChecked(); }
void FindDialog::setCaseSensitive(bool value) { cbSearchCaseSensitive->setChecked(value); }
bool FindDialog::fromCaret() const { return cbSearchFromCursor->isChecked(); }
void FindDialog::setFromCaret(bool value) { cbSearchFromCursor->setChecked(value); }
bool FindDialog::selectedOnly() const { return cbSearchSelectedOnly->isChecked(); }
void FindDialog::setSelectedOnly(bool value) { cbSearchSelectedOnly->setChecked(value); }
bool FindDialog::wholeWords() const { return cbSearchWholeWords->isChecked(); }
void FindDialog::setWholeWords(bool value) { cbSearchWholeWords->setChecked(value); }
bool FindDialog::regularExpression() const { return cbRegularExpression->isChecked(); }
QString FindDialog::searchText() const { return cbSearchText->currentText(); }
void FindDialog::setSearchText(const QString &text) { cbSearchText->setEditText(text); }
QString FindDialog::searchHistory() const { return historyOf(cbSearchText); }
void FindDialog::setSearchHistory(const QString &history) { setHistoryOf(cbSearchText, history); }

QString FindDialog::historyOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return SearchHistory::fromItems(items);
}

// Replaces the list but keeps the text in the field, so the text may be set before the history, as
// the search controller does.
void FindDialog::setHistoryOf(QComboBox *box, const QString &history)
{
    const QString text = box->currentText();
    box->clear();
    box->addItems(SearchHistory::toItems(history));
    // Filling an empty combo box selects its first item and copies it into the field. Deselecting
    // clears the field again, so the saved text has to be put back last.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

// Moves the current text to the top of the list. With the items foo, bar and the text BAR, the
// list becomes BAR, foo: the entry differing only in case gives way to the new spelling. An empty
// text leaves the list as it is.
void FindDialog::enterText(QComboBox *box)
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

// Overrides should call this one too, and must test the result themselves, since the return here
// ends only this function.
void FindDialog::FormCloseQuery(int result)
{
    if (result != QDialog::Accepted)
        return;
    enterText(cbSearchText);
}

// The histories are updated before QDialog::done ends exec(), so the caller reads lists that
// include the accepted text.
void FindDialog::done(int result)
{
    FormCloseQuery(result);
    QDialog::done(result);
}

// Escape and the close box arrive here as well as Cancel. The result is 2, not QDialog::Rejected
// (0), so compare with Accepted to tell the outcomes apart; QDialog emits rejected() only for 0.
void FindDialog::reject()
{
    done(2);
}

} // namespace mf
