#pragma once
#include "main/CommandTable.h"

#include <QHash>
#include <QObject>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace mf {

// The main window's action list, built from the command table.
//
// Each command has a key holder (an action carrying its keys, added to the
// window, so the keys work wherever the focus is) and an item (the action that
// the menus and the toolbar show). Availability rules enable or disable items
// only, so a greyed-out item keeps its key working. Commands with a rule of
// their own (Close, Find, Replace) are a single action whose rule disables the
// key as well.
class CommandSet : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(CommandId id)>;

    CommandSet(QMainWindow *window, Handler handler);

    QAction *command(const QString &name) const { return m_commands.value(name); }
    QAction *item(const QString &name) const { return m_items.value(name); }
    QAction *command(CommandId id) const { return command(CommandTable::spec(id).name); }
    QAction *item(CommandId id) const { return item(CommandTable::spec(id).name); }
    QMenu *menu(const QString &name) const { return m_menus.value(name); }
    QMenu *recentMenu() const { return m_recentMenu; }
    QToolBar *toolbar() const { return m_toolbar; }

    // Enables a command's item (its menu item and toolbar button).
    void setItemEnabled(const QString &name, bool enabled);
    void setItemEnabled(CommandId id, bool enabled) { setItemEnabled(CommandTable::spec(id).name, enabled); }

private:
    void build(QMainWindow *window);
    static QIcon iconFor(const QString &name);

    Handler m_handler;
    QHash<QString, QAction *> m_commands;
    QHash<QString, QAction *> m_items;
    QHash<QString, QMenu *> m_menus;
    QMenu *m_recentMenu = nullptr;
    QToolBar *m_toolbar = nullptr;
};

} // namespace mf
