#pragma once
#include "settings/EditorProperties.h"

#include <QWidget>

class QComboBox;
class QKeySequenceEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mf {

// The Keystrokes page of the editor options: the key bindings with their
// command and keys, and the fields and buttons that change them.
class EditorKeystrokesPage : public QWidget
{
    Q_OBJECT
public:
    explicit EditorKeystrokesPage(QWidget *parent = nullptr);

    // Fills the list from the bindings and selects the first row.
    void load(const QList<KeyStroke> &keystrokes);
    const QList<KeyStroke> &keystrokes() const { return m_keystrokes; }

    // "&Update": the selected row takes the chosen command and the keys of
    // the key fields that hold one ("&Add" when no row is selected). False
    // when the keys are refused because another binding has them.
    bool update();
    bool add();
    void remove();

    // The text a key binding shows: the usual key names, two joined by a blank.
    static QString keystrokeText(const KeyStroke &keystroke);

    QTreeWidget *KeyList;
    QComboBox *cKeyCommand;
    QKeySequenceEdit *hkKeystroke, *hkKeystroke2;
    QPushButton *btnUpdate, *btnAdd, *btnRemove;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRow(int row);
    void rowChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    bool rowDiffers(int row) const;
    bool updateRow(int row);
    bool completeTyped(const QString &typed);
    void commandBoxLeft();
    static int fieldCode(const QKeySequenceEdit *field);

    QList<KeyStroke> m_keystrokes;
    bool m_moving = false;
};

} // namespace mf
