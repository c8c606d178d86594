#pragma once
#include <QList>
#include <QString>

namespace mf {

// One command of the main window: where it shows and which keys run it.
struct CommandSpec
{
    QString name;           // action name, e.g. "FileOpen"
    QString menuCaption;    // empty: no menu item
    QString toolbarCaption; // empty: no toolbar button
    QString key;            // portable key text ("Ctrl+O"), empty: none
    QString key2;           // second key, empty: none
    bool ownRule = false;   // its own enable rule also disables its keys
};

// The command set of the main window and the layout of its channels.
// A layout entry is a command name, "-" for a separator or "@recent" for the
// recent-files submenu.
class CommandTable
{
public:
    static const QList<CommandSpec> &commands();
    static const CommandSpec *find(const QString &name);

    struct MenuLayout
    {
        QString name;    // menu object name, e.g. "mnFile"
        QString caption; // "&File"; a menu of one command (About) has no entries
        QStringList entries;
    };
    static const QList<MenuLayout> &menuBar();
    static const QStringList &toolbar();
};

} // namespace mf
