/*
 * Turns the command table into the window's actions, menus and toolbar, once, during construction.
 * The actions come first, stored by command id, because the menus and the toolbar are then filled
 * by looking them up. Whichever action is triggered, by key, menu or button, the same handler
 * receives the command's id.
 */
#include "main/CommandSet.h"

#include "main/CommandIcons.h"
#include "main/CommandTable.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace mf {

namespace {

// A caption of the command table in the desktop's language.
QString shownCaption(const QString &caption)
{
    // The context is part of the lookup: under another one no translation is found and the caption
    // comes back as it is in the table.
    return caption.isEmpty() ? caption : QCoreApplication::translate("mf::CommandTable", caption.toUtf8().constData());
}

} // namespace

// The window is the parent of this object and of the actions, and deletes them. The handler must
// not be empty, since a trigger calls it unchecked.
CommandSet::CommandSet(QMainWindow *window, Handler handler) : QObject(window), m_handler(std::move(handler))
{
    build(window);
}

// A command that isn't listed gets a null icon and so shows its text alone.
QIcon CommandSet::iconFor(CommandId id)
{
    struct Pic { CommandId command; const char *theme; CommandGlyph fallback; };
    static const Pic pics[] = {
        {CommandId::FileOpen, "document-open", CommandGlyph::Open},
        {CommandId::RunTidy1, "tools-check-spelling", CommandGlyph::RunTidy},
        {CommandId::CheckTidy1, "dialog-information", CommandGlyph::Check},
        {CommandId::FileSave, "document-save", CommandGlyph::Save},
        {CommandId::FileSaveAs, "document-save-as", CommandGlyph::SaveAs},
        {CommandId::Find1, "edit-find", CommandGlyph::Find},
        {CommandId::acBatch, "folder", CommandGlyph::Batch},
        {CommandId::ViewInBrowser1, "internet-web-browser", CommandGlyph::Browser},
    };
    for (const Pic &p : pics)
        if (id == p.command) {
            // The drawn picture is used only when the theme has none. Without a
            // desktop icon theme there is only the fallback theme, which holds
            // programs' icons, not these: looking each up in its folders took a
            // twentieth of the start.
            const QString theme = QIcon::themeName();
            if (theme.isEmpty() || theme == QLatin1String("hicolor"))
                return drawnCommandIcon(p.fallback);
            // A themed icon can exist and still offer no sizes, so both cases fall back to the
            // drawing.
            const QIcon themed = QIcon::fromTheme(QLatin1String(p.theme));
            return themed.isNull() || themed.availableSizes().isEmpty() ? drawnCommandIcon(p.fallback) : themed;
        }
    return {};
}

void CommandSet::build(QMainWindow *window)
{
    const QList<CommandSpec> &table = CommandTable::commands();
    // This check and the one on the order together guarantee that row n holds id n, so every slot
    // of both arrays is filled and the lookups by id return no null. Either failure ends the
    // program at start.
    if (table.size() != CommandCount)
        qFatal("The command table has %d entries for %d commands", int(table.size()), CommandCount);
    for (int index = 0; index < table.size(); ++index) {
        const CommandSpec &spec = table.at(index);
        if (int(spec.id) != index)
            qFatal("The command table lists %s out of order", qPrintable(spec.name));
        auto *command = new QAction(shownCaption(spec.menuCaption), window);
        command->setObjectName(spec.name);
        // The order matters: the menu item below takes the first entry as its key, and only when
        // `key` is set. A command with just `key2` answers to it but shows no key in the menu.
        QList<QKeySequence> keys;
        if (!spec.key.isEmpty())
            keys << QKeySequence(spec.key, QKeySequence::PortableText);
        if (!spec.key2.isEmpty())
            keys << QKeySequence(spec.key2, QKeySequence::PortableText);
        command->setShortcuts(keys);
        command->setShortcutContext(Qt::WindowShortcut);
        command->setIcon(iconFor(spec.id));
        if (!spec.toolbarCaption.isEmpty())
            command->setIconText(shownCaption(spec.toolbarCaption));
        // Copied so that the lambdas, which outlive this loop, hold the value.
        const CommandId id = spec.id;
        connect(command, &QAction::triggered, this, [this, id] { m_handler(id); });
        // A shortcut only works once its action belongs to a widget; this one may be in no menu at
        // all.
        window->addAction(command);
        m_commands.at(std::size_t(id)) = command;

        // With a rule of its own, or without any caption, a command keeps this one action in both
        // arrays, and disabling the item then silences the key too.
        QAction *item = command;
        if (!spec.ownRule && (!spec.menuCaption.isEmpty() || !spec.toolbarCaption.isEmpty())) {
            // A separate item, so that greying it out leaves the key alive. Its
            // keys are shown in the menu but only answer while the menu has focus.
            item = new QAction(command->icon(), shownCaption(spec.menuCaption), window);
            item->setObjectName(spec.name + QStringLiteral("Item"));
            // The menu shows the first key only.
            if (!spec.key.isEmpty())
                item->setShortcut(keys.constFirst());
            item->setShortcutContext(Qt::WidgetShortcut);
            if (!spec.toolbarCaption.isEmpty())
                item->setIconText(shownCaption(spec.toolbarCaption));
            // Calls the handler itself instead of triggering the key holder, so one click runs the
            // command once, whatever the state of the other action.
            connect(item, &QAction::triggered, this, [this, id] { m_handler(id); });
        }
        // Where the two are separate, only the item carries a check mark, and pressing the key
        // doesn't toggle it.
        item->setCheckable(spec.checkable);
        m_items.at(std::size_t(id)) = item;
    }

    QMenuBar *bar = window->menuBar();
    for (const CommandTable::MenuLayout &layout : CommandTable::menuBar()) {
        if (layout.caption.isEmpty()) { // a command that is an item of the bar itself
            addEntries(bar, layout.entries);
            continue;
        }
        QMenu *menu = bar->addMenu(shownCaption(layout.caption));
        menu->setObjectName(layout.name);
        m_menus.insert(layout.name, menu);
        addEntries(menu, layout.entries);
    }

    m_toolbar = new QToolBar(QCoreApplication::translate("mf::CommandSet", "Toolbar"), window);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setAllowedAreas(Qt::TopToolBarArea);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolbar->setIconSize(QSize(16, 16));
    // Takes the toolbar's entry out of the window's own context menu, where it could be switched
    // off.
    m_toolbar->toggleViewAction()->setVisible(false);
    window->addToolBar(Qt::TopToolBarArea, m_toolbar);
    addEntries(m_toolbar, CommandTable::toolbar());
}

// Serves the menu bar, the menus and the toolbar alike. A separator in the menu bar, or the recent
// files outside a menu, is passed over silently.
void CommandSet::addEntries(QWidget *to, const QList<LayoutEntry> &entries)
{
    for (const LayoutEntry &entry : entries) {
        switch (entry.kind) {
        case LayoutEntry::Kind::Command:
            to->addAction(item(entry.id));
            break;
        case LayoutEntry::Kind::Separator:
            if (auto *menu = qobject_cast<QMenu *>(to))
                menu->addSeparator();
            else if (auto *bar = qobject_cast<QToolBar *>(to))
                bar->addSeparator();
            break;
        case LayoutEntry::Kind::RecentFiles:
            if (auto *menu = qobject_cast<QMenu *>(to)) {
                // The submenu starts empty, and stays null if no layout has such an entry.
                m_recentMenu = menu->addMenu(QCoreApplication::translate("mf::CommandSet", "R&ecent files"));
                m_recentMenu->setObjectName(QStringLiteral("mnRecentFiles"));
            }
            break;
        }
    }
}

QAction *CommandSet::command(const QString &name) const
{
    const CommandSpec *spec = CommandTable::find(name);
    return spec ? command(spec->id) : nullptr;
}

QAction *CommandSet::item(const QString &name) const
{
    const CommandSpec *spec = CommandTable::find(name);
    return spec ? item(spec->id) : nullptr;
}

// For a command with a single action this turns its keys off as well.
void CommandSet::setItemEnabled(CommandId id, bool enabled)
{
    item(id)->setEnabled(enabled);
}

} // namespace mf
