/*
 * Edits a working list of key bindings through a tree and a few fields. Row n of KeyList stands
 * for m_keystrokes[n], so additions and removals have to change both together. Choosing another
 * row first writes pending edits into the row being left and then fills the fields from the new
 * one; m_moving switches that off while the code itself rebuilds the list or moves the selection.
 * The buttons, Enter in the command box and the change of row all end in updateRow(), which takes
 * the command and checks the keys.
 */
#include "settings/EditorKeystrokesPage.h"
#include "common/ErrorBox.h"
#include "editor/EditorCommands.h"
#include "settings/EditorOptionsRules.h"
#include "settings/ShortcutCode.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mf {

using namespace EditorOptionsRules;

namespace {
// Code 0 stands for no key and gives an empty text.
QString keyName(int code)
{
    return code ? QKeySequence(ShortcutCode::toQt(code)).toString(QKeySequence::NativeText) : QString();
}

// Keeps a key-capture field to one key.
void keepOneKey(QKeySequenceEdit *field)
{
    // The field can record several keys in a row. Setting the shortened sequence emits this signal
    // again, now with one key, so the count test also ends the recursion.
    QObject::connect(field, &QKeySequenceEdit::keySequenceChanged, field, [field](const QKeySequence &keys) {
        if (keys.count() > 1)
            field->setKeySequence(QKeySequence(keys[0]));
    });
}
} // namespace

EditorKeystrokesPage::EditorKeystrokesPage(QWidget *parent) : QWidget(parent)
{
    KeyList = new QTreeWidget;
    KeyList->setAccessibleName(tr("Key bindings"));
    KeyList->setColumnCount(2);
    KeyList->setHeaderLabels({tr("Command"), tr("Keystroke")});
    KeyList->setRootIsDecorated(false);
    KeyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeyList->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    auto *options = new QGroupBox(tr("Keystroke Options"));
    cKeyCommand = new QComboBox;
    cKeyCommand->setEditable(true);
    cKeyCommand->setInsertPolicy(QComboBox::NoInsert);
    cKeyCommand->setCompleter(nullptr); // completion is done here, by table order
    // The command number travels as item data; updateRow() and commandBoxLeft() look entries up by
    // it.
    for (const EditorCommands::Entry &entry : EditorCommands::table())
        cKeyCommand->addItem(EditorCommands::shownCaption(entry), entry.number);
    // An editable box selects its first entry once it has one, so the choice is cleared here.
    cKeyCommand->setCurrentIndex(-1);
    // The box has the focus and gets the keys; its line edit only hears of them.
    cKeyCommand->installEventFilter(this);
    hkKeystroke = new QKeySequenceEdit;
    hkKeystroke2 = new QKeySequenceEdit;
    keepOneKey(hkKeystroke);
    keepOneKey(hkKeystroke2);
    auto *form = new QFormLayout(options);
    form->addRow(tr("Command:"), cKeyCommand);
    form->addRow(tr("Keystroke:"), hkKeystroke);
    form->addRow(tr("Keystroke:"), hkKeystroke2);

    btnUpdate = new QPushButton(tr("&Update"));
    btnAdd = new QPushButton(tr("&Add"));
    btnRemove = new QPushButton(tr("&Remove"));
    // In a dialog, an auto-default button would be pressed by Enter from other fields.
    for (QPushButton *button : {btnUpdate, btnAdd, btnRemove})
        button->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnRemove);
    buttons->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(options, 1);
    bottom->addLayout(buttons);

    auto *column = new QVBoxLayout(this);
    column->addWidget(KeyList, 1);
    column->addLayout(bottom);

    connect(KeyList, &QTreeWidget::currentItemChanged, this, &EditorKeystrokesPage::rowChanged);
    connect(btnUpdate, &QPushButton::clicked, this, &EditorKeystrokesPage::update);
    connect(btnAdd, &QPushButton::clicked, this, &EditorKeystrokesPage::add);
    connect(btnRemove, &QPushButton::clicked, this, &EditorKeystrokesPage::remove);
}

// A second key counts only after a first: codes for Ctrl+K and B show as both names with a blank
// between, while a binding with no first key shows nothing.
QString EditorKeystrokesPage::keystrokeText(const KeyStroke &keystroke)
{
    QString text = keyName(keystroke.shortCut);
    if (keystroke.shortCut && keystroke.shortCut2)
        text += QLatin1Char(' ') + keyName(keystroke.shortCut2);
    return text;
}

int EditorKeystrokesPage::fieldCode(const QKeySequenceEdit *field)
{
    const QKeySequence keys = field->keySequence();
    return keys.isEmpty() ? 0 : ShortcutCode::fromQt(keys[0]);
}

void EditorKeystrokesPage::load(const QList<KeyStroke> &keystrokes)
{
    m_keystrokes = keystrokes;
    // Clearing the tree can change the current item while m_keystrokes already holds the new
    // bindings. Without the guard, rowChanged() could write the old fields into a new row.
    m_moving = true;
    KeyList->clear();
    for (int row = 0; row < m_keystrokes.size(); ++row) {
        new QTreeWidgetItem(KeyList);
        showRow(row);
    }
    m_moving = false;
    // The guard is down again, so selecting the first row runs rowChanged() and fills the fields.
    KeyList->setCurrentItem(nullptr);
    if (KeyList->topLevelItemCount() > 0)
        KeyList->setCurrentItem(KeyList->topLevelItem(0));
}

void EditorKeystrokesPage::showRow(int row)
{
    QTreeWidgetItem *item = KeyList->topLevelItem(row);
    item->setText(0, commandText(m_keystrokes[row].command));
    item->setText(1, keystrokeText(m_keystrokes[row]));
}

void EditorKeystrokesPage::rowChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_moving)
        return;
    // This has to come before the fields are refilled, since they still hold the edits of the row
    // being left. If its keys are refused, the message appears and the move goes on.
    const int before = previous ? KeyList->indexOfTopLevelItem(previous) : -1;
    if (before >= 0 && rowDiffers(before))
        updateRow(before);
    const int row = current ? KeyList->indexOfTopLevelItem(current) : -1;
    if (row < 0)
        return;
    const KeyStroke &keystroke = m_keystrokes[row];
    const QString text = commandText(keystroke.command);
    // A command outside the table gives index -1, which empties the box; setEditText() then shows
    // its text all the same.
    cKeyCommand->setCurrentIndex(cKeyCommand->findText(text, Qt::MatchFixedString));
    cKeyCommand->setEditText(text);
    hkKeystroke->setKeySequence(keystroke.shortCut ? QKeySequence(ShortcutCode::toQt(keystroke.shortCut)) : QKeySequence());
    hkKeystroke2->setKeySequence(keystroke.shortCut2 ? QKeySequence(ShortcutCode::toQt(keystroke.shortCut2))
                                                     : QKeySequence());
}

bool EditorKeystrokesPage::rowDiffers(int row) const
{
    const KeyStroke &keystroke = m_keystrokes[row];
    if (cKeyCommand->currentText() != commandText(keystroke.command))
        return true;
    // An empty key field reads as 0 and is no difference, matching updateRow(), where it means
    // keep the stored key.
    const int first = fieldCode(hkKeystroke);
    const int second = fieldCode(hkKeystroke2);
    return (first && first != keystroke.shortCut) || (second && second != keystroke.shortCut2);
}

bool EditorKeystrokesPage::update()
{
    const int row = KeyList->currentItem() ? KeyList->indexOfTopLevelItem(KeyList->currentItem()) : -1;
    if (row < 0)
        return add();
    return updateRow(row);
}

bool EditorKeystrokesPage::updateRow(int row)
{
    KeyStroke &keystroke = m_keystrokes[row];
    // The search ignores case. Text that matches no entry leaves the command as it was.
    const int entry = cKeyCommand->findText(cKeyCommand->currentText(), Qt::MatchFixedString);
    if (entry >= 0)
        keystroke.command = cKeyCommand->itemData(entry).toInt();
    // An empty field keeps its stored key. With Ctrl+K, B stored, J in the first field and nothing
    // in the second, the pair becomes J, B.
    const int first = fieldCode(hkKeystroke) ? fieldCode(hkKeystroke) : keystroke.shortCut;
    const int second = fieldCode(hkKeystroke2) ? fieldCode(hkKeystroke2) : keystroke.shortCut2;
    bool taken = false;
    // Unchanged keys skip the check, so a new command can be given to a row whatever its keys.
    // When a changed pair is taken, neither key is stored, but the command above has already been
    // accepted.
    if (first != keystroke.shortCut || second != keystroke.shortCut2) {
        taken = shortcutPairTaken(m_keystrokes, row, first, second);
        if (!taken) {
            keystroke.shortCut = first;
            keystroke.shortCut2 = second;
        }
    }
    // The row is redrawn before the message, so the list already shows what was accepted.
    showRow(row);
    if (taken)
        ErrorBox::show(this, tr("Shortcut already exists"));
    return !taken;
}

bool EditorKeystrokesPage::add()
{
    m_keystrokes.append(KeyStroke{number(EditorCommand::ecNone), 0, 0});
    // Selecting the new row would otherwise load its blank binding over the user's input, and
    // write that input into the row being left. The fields have to survive until updateRow() reads
    // them.
    m_moving = true;
    new QTreeWidgetItem(KeyList);
    showRow(int(m_keystrokes.size()) - 1);
    KeyList->setCurrentItem(KeyList->topLevelItem(int(m_keystrokes.size()) - 1));
    m_moving = false;
    // If the keys are refused, the new row stays in the list with its command and no keys, and the
    // result is false.
    return updateRow(int(m_keystrokes.size()) - 1);
}

void EditorKeystrokesPage::remove()
{
    QTreeWidgetItem *item = KeyList->currentItem();
    if (!item)
        return;
    const int row = KeyList->indexOfTopLevelItem(item);
    m_moving = true; // the removed row is not updated on the way out
    m_keystrokes.removeAt(row);
    delete item;
    m_moving = false;
    // The signal from the deletion was ignored, so the fields are filled here for the row that is
    // now current. Passing no previous row prevents the old fields from being written to it; an
    // empty list ends the call early.
    rowChanged(KeyList->currentItem(), nullptr);
}

bool EditorKeystrokesPage::completeTyped(const QString &typed)
{
    QLineEdit *edit = cKeyCommand->lineEdit();
    // A selection is usually the part completed last time, so typing replaces it. With Copy shown,
    // "py" selected and p typed, the prefix is "Cop".
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const QString prefix = edit->text().left(caret) + typed;
    const std::optional<int> match = completeCommand(prefix);
    if (!match)
        return false;
    cKeyCommand->setCurrentIndex(*match);
    const QString name = cKeyCommand->itemText(*match);
    edit->setText(name);
    // The negative length selects backwards from the end, which leaves the caret after the typed
    // part. For Copy and "Cop" it is 3 - 4 = -1: the y is selected and the next key continues from
    // there.
    edit->setSelection(int(name.size()), int(prefix.size()) - int(name.size())); // completed part selected
    return true;
}

// Text that is no known caption is replaced by the ecNone entry when the user leaves the box, so
// half-typed names do not linger.
void EditorKeystrokesPage::commandBoxLeft()
{
    if (EditorCommands::numberOfCaption(cKeyCommand->currentText()))
        return;
    const int none = cKeyCommand->findData(number(EditorCommand::ecNone));
    cKeyCommand->setCurrentIndex(none);
    cKeyCommand->setEditText(cKeyCommand->itemText(none));
}

bool EditorKeystrokesPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cKeyCommand) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Enter is "&Update"; the dialog stays open.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                update();
                return true;
            }
            const QString typed = key->text();
            // Backspace, arrows and shortcuts fail this test and reach the box as usual. So does a
            // character with no match, because completeTyped() then returns false.
            if (typed.size() == 1 && typed.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return completeTyped(typed);
        } else if (event->type() == QEvent::FocusOut) {
            // Its own list opening, or another window coming up, is not leaving the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                commandBoxLeft();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mf
