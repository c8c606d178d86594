#pragma once
#include "main/CommandTable.h"

#include <QHash>
#include <QObject>
#include <array>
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

    QAction *command(CommandId id) const { return m_commands.at(std::size_t(id)); }
    QAction *item(CommandId id) const { return m_items.at(std::size_t(id)); }
    // By action name ("FileOpen"), for the tests and tools that name commands;
    // null for a name the table lacks.
    QAction *command(const QString &name) const;
    QAction *item(const QString &name) const;
    QMenu *menu(const QString &name) const { return m_menus.value(name); }
    QMenu *recentMenu() const { return m_recentMenu; }
    QToolBar *toolbar() const { return m_toolbar; }

    // Enables a command's item (its menu item and toolbar button).
    void setItemEnabled(CommandId id, bool enabled);

private:
    void build(QMainWindow *window);
    static QIcon iconFor(CommandId id);
    void addEntries(QWidget *to, const QList<LayoutEntry> &entries);

    Handler m_handler;
    std::array<QAction *, CommandCount> m_commands{};
    std::array<QAction *, CommandCount> m_items{};
    QHash<QString, QMenu *> m_menus;
    QMenu *m_recentMenu = nullptr;
    QToolBar *m_toolbar = nullptr;
};

} // namespace mf
