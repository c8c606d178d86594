/*
 * Shows the entries of its own MessageListModel as a flat tree view and turns clicks and keys into
 * signals that carry a row or a message id. Mouse release and Enter both go through focusedRow()
 * to entryClicked(). Copying takes the text from the model, and hiding a kind is only requested by
 * signal, not done here.
 */
#include "tidy/MessageList.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace mf {

// QT_TR_NOOP only marks the text for the translation tools; tr(HideKindText) looks the translation
// up when the menu is built.
const char *const MessageList::HideKindText = QT_TR_NOOP("&Hide this kind of message");

MessageList::MessageList(QWidget *parent) : QTreeView(parent), m_model(new MessageListModel(this))
{
    setObjectName(QStringLiteral("VTmsg"));
    setModel(m_model);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // With equal heights the view need not measure each row, which matters for long reports.
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
}

void MessageList::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base class paints first, or its background would cover the grid line. The painter is
    // shared with the rows that follow, so its pen is put back afterwards.
    QTreeView::drawRow(painter, option, index);
    painter->save();
    painter->setPen(palette().color(QPalette::Midlight));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

int MessageList::focusedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool MessageList::copySelected() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (selected.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(m_model->entry(selected.first().row()).Text);
    return true;
}

bool MessageList::event(QEvent *event)
{
    // Ctrl+C copies the selected message rather than running the window's
    // Copy, which copies the editor's selection.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)
        && selectionModel()->hasSelection()) {
        // Accepting a ShortcutOverride makes Qt send the key as an ordinary key press, which then
        // reaches keyPressEvent() below. With nothing selected, the window's shortcut keeps its
        // chance.
        event->accept();
        return true;
    }
    return QTreeView::event(event);
}

void MessageList::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelected();
        return;
    }
    // Enter on the number pad carries KeypadModifier, so that one is masked out; with Ctrl, Shift
    // or Alt the key goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const int row = focusedRow();
        if (row >= 0)
            emit entryClicked(row);
        return;
    }
    QTreeView::keyPressEvent(event);
}

void MessageList::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class handles the release first, so the row read below is the one focused once the
    // view is done with the click.
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const int row = focusedRow();
    if (row >= 0)
        emit entryClicked(row);
}

void MessageList::contextMenuEvent(QContextMenuEvent *event)
{
    // From the keyboard, the menu is for the focused entry; from the mouse,
    // for the entry under the pointer, which becomes the focused one.
    QModelIndex index = currentIndex();
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // visualRect() is in viewport coordinates while the menu wants a global position, so the
        // corner is mapped through the viewport and not the view.
        if (index.isValid())
            at = viewport()->mapToGlobal(visualRect(index).bottomLeft());
    } else {
        index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
        if (index.isValid())
            setCurrentIndex(index);
    }
    if (!index.isValid())
        return;
    const int row = index.row();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("MessageMenu"));
    QAction *copy = menu.addAction(tr("&Copy"));
    QAction *hide = menu.addAction(tr(HideKindText));
    // What the entry is now: a run may end, and refill the list, while the menu is open.
    const QString id = m_model->entry(row).id;
    const QString text = m_model->entry(row).Text;
    hide->setEnabled(!id.isEmpty());
    if (!id.isEmpty())
        hide->setToolTip(tr("Adds %1 to the \"mute\" option of the tidy configuration in force").arg(id));
    // exec() runs its own event loop, so the row may be stale when it returns; only the copied id
    // and text are used from here on. It returns null when the menu is dismissed, and then neither
    // branch runs.
    QAction *chosen = menu.exec(at);
    if (chosen == copy)
        QGuiApplication::clipboard()->setText(text);
    else if (chosen == hide)
        emit hideKindRequested(id);
    event->accept();
}

} // namespace mf
