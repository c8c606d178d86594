#pragma once
#include "tidy/MessageListModel.h"

#include <QTreeView>

namespace mf {

// The message list VTmsg: a flat list with an icon per entry and grid lines.
// A left click, or Enter, reports the entry that has the focus afterwards
// (none: nothing). Ctrl+C copies the selected entry's text. The context menu
// offers to copy the entry and to hide its kind of message from later runs.
class MessageList : public QTreeView
{
    Q_OBJECT
public:
    explicit MessageList(QWidget *parent = nullptr);

    MessageListModel *messages() const { return m_model; }
    // The focused entry's row, or -1.
    int focusedRow() const;
    // Puts the selected entry's text on the clipboard; false when none is selected.
    bool copySelected() const;

    static const char *const HideKindText; // "&Hide this kind of message"

signals:
    void entryClicked(int row);
    // The context menu's "Hide this kind of message" on an entry with this id.
    void hideKindRequested(const QString &id);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The entry's menu (right click, the Menu key, Shift+F10).
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Draws the entry as the style does (selection colours included) and the
    // grid line below it.
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    MessageListModel *m_model;
};

} // namespace mf
