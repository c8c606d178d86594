#include "main/CommandSet.h"

#include "main/CommandTable.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace mf {

CommandSet::CommandSet(QMainWindow *window, Handler handler) : QObject(window), m_handler(std::move(handler))
{
    build(window);
}

QIcon CommandSet::iconFor(const QString &name)
{
    struct Pic { const char *command; const char *theme; QStyle::StandardPixmap fallback; };
    static const Pic pics[] = {
        {"FileOpen", "document-open", QStyle::SP_DialogOpenButton},
        {"RunTidy1", "tools-check-spelling", QStyle::SP_DialogApplyButton},
        {"CheckTidy1", "dialog-information", QStyle::SP_MessageBoxInformation},
        {"FileSave", "document-save", QStyle::SP_DialogSaveButton},
        {"FileSaveAs", "document-save-as", QStyle::SP_DriveFDIcon},
        {"Find1", "edit-find", QStyle::SP_FileDialogContentsView},
        {"acBatch", "folder", QStyle::SP_DirIcon},
        {"ViewInBrowser1", "internet-web-browser", QStyle::SP_ComputerIcon},
    };
    for (const Pic &p : pics)
        if (name == QLatin1String(p.command)) {
            // The style's own picture is drawn only when the theme has none.
            const QIcon themed = QIcon::fromTheme(QLatin1String(p.theme));
            return themed.isNull() || themed.availableSizes().isEmpty() ? qApp->style()->standardIcon(p.fallback)
                                                                        : themed;
        }
    return {};
}

void CommandSet::build(QMainWindow *window)
{
    const QList<CommandSpec> &table = CommandTable::commands();
    if (table.size() != CommandCount)
        qFatal("The command table has %d entries for %d commands", int(table.size()), CommandCount);
    for (int index = 0; index < table.size(); ++index) {
        const CommandSpec &spec = table.at(index);
        if (int(spec.id) != index)
            qFatal("The command table lists %s out of order", qPrintable(spec.name));
        auto *command = new QAction(spec.menuCaption, window);
        command->setObjectName(spec.name);
        QList<QKeySequence> keys;
        if (!spec.key.isEmpty())
            keys << QKeySequence(spec.key, QKeySequence::PortableText);
        if (!spec.key2.isEmpty())
            keys << QKeySequence(spec.key2, QKeySequence::PortableText);
        command->setShortcuts(keys);
        command->setShortcutContext(Qt::WindowShortcut);
        command->setIcon(iconFor(spec.name));
        if (!spec.toolbarCaption.isEmpty())
            command->setIconText(spec.toolbarCaption);
        const QString name = spec.name;
        const CommandId id = spec.id;
        connect(command, &QAction::triggered, this, [this, id] { m_handler(id); });
        window->addAction(command);
        m_commands.insert(name, command);

        QAction *item = command;
        if (!spec.ownRule && (!spec.menuCaption.isEmpty() || !spec.toolbarCaption.isEmpty())) {
            // A separate item, so that greying it out leaves the key alive. Its
            // keys are shown in the menu but only answer while the menu has focus.
            item = new QAction(command->icon(), spec.menuCaption, window);
            item->setObjectName(spec.name + QStringLiteral("Item"));
            // The menu shows the first key only.
            if (!spec.key.isEmpty())
                item->setShortcut(keys.constFirst());
            item->setShortcutContext(Qt::WidgetShortcut);
            if (!spec.toolbarCaption.isEmpty())
                item->setIconText(spec.toolbarCaption);
            connect(item, &QAction::triggered, this, [this, id] { m_handler(id); });
        }
        m_items.insert(name, item);
    }

    QMenuBar *bar = window->menuBar();
    for (const CommandTable::MenuLayout &layout : CommandTable::menuBar()) {
        if (layout.caption.isEmpty()) { // a command that is an item of the bar itself
            bar->addAction(m_items.value(layout.name));
            continue;
        }
        QMenu *menu = bar->addMenu(layout.caption);
        menu->setObjectName(layout.name);
        m_menus.insert(layout.name, menu);
        for (const QString &entry : layout.entries) {
            if (entry == QLatin1String("-")) {
                menu->addSeparator();
            } else if (entry == QLatin1String("@recent")) {
                m_recentMenu = menu->addMenu(QStringLiteral("R&ecent files"));
                m_recentMenu->setObjectName(QStringLiteral("mnRecentFiles"));
            } else {
                menu->addAction(m_items.value(entry));
            }
        }
    }

    m_toolbar = new QToolBar(QStringLiteral("Toolbar"), window);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setAllowedAreas(Qt::TopToolBarArea);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->toggleViewAction()->setVisible(false);
    window->addToolBar(Qt::TopToolBarArea, m_toolbar);
    for (const QString &entry : CommandTable::toolbar()) {
        if (entry == QLatin1String("-"))
            m_toolbar->addSeparator();
        else
            m_toolbar->addAction(m_items.value(entry));
    }
    for (const char *name : {"mnToolbar", "Wordwrap1"})
        if (QAction *checkItem = m_items.value(QLatin1String(name)))
            checkItem->setCheckable(true);
}

void CommandSet::setItemEnabled(const QString &name, bool enabled)
{
    if (QAction *item = m_items.value(name))
        item->setEnabled(enabled);
}

} // namespace mf
