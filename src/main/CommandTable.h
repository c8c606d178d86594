#pragma once
#include <QList>
#include <QString>

namespace mf {

// The main window's commands. The window dispatches them with a switch that
// names every one, so a command without a handler does not compile.
enum class CommandId {
    FileOpen,
    RunTidy1,
    CheckTidy1,
    acBatch,
    FileSave,
    FileSaveAs,
    Close1,
    FileExit,
    EditUndo1,
    EditCut1,
    EditCopy1,
    EditPaste1,
    EditSelectAll1,
    Wordwrap1,
    Find1,
    Replace1,
    FindNext1,
    FindPrev1,
    ViewInBrowser1,
    mnEdOptions,
    TidySettings,
    mnToolbar,
    TBXItem1,
    NextMessage1,
    PrevMessage1,
    StopTidy1,
};
inline constexpr int CommandCount = int(CommandId::StopTidy1) + 1;

// One command of the main window: where it shows and which keys run it.
struct CommandSpec
{
    CommandId id;
    QString name;           // action name, e.g. "FileOpen"
    QString menuCaption;    // empty: no menu item
    QString toolbarCaption; // empty: no toolbar button
    QString key;            // portable key text ("Ctrl+O"), empty: none
    QString key2;           // second key, not shown in the menu; empty: none
    bool ownRule = false;   // its own enable rule also disables its keys
    bool checkable = false; // its item shows a check mark (a setting that is on or off)
};

// One entry of a menu or of the toolbar: a command's item, a separator or the
// recent-files submenu.
struct LayoutEntry
{
    enum class Kind { Command, Separator, RecentFiles };
    Kind kind = Kind::Command;
    CommandId id = CommandId::FileOpen; // for a command

    constexpr LayoutEntry(CommandId command) : id(command) {} // so layouts list commands plainly
    constexpr explicit LayoutEntry(Kind k) : kind(k) {}
    constexpr bool isCommand() const { return kind == Kind::Command; }
};

// The command set of the main window and the layout of its channels.
class CommandTable
{
public:
    // Every command, in the order of CommandId.
    static const QList<CommandSpec> &commands();
    static const CommandSpec &spec(CommandId id) { return commands().at(int(id)); }
    static const CommandSpec *find(const QString &name);
    // True for the commands that may run while tidy runs in the background:
    // those that neither change nor replace the document's text.
    static bool leavesDocumentAlone(CommandId id);
    // True for the commands that may run while a page is still being
    // loaded: those that need neither the whole text nor a writable one.
    // Open and Close end the load first.
    static bool runsDuringLoad(CommandId id);

    struct MenuLayout
    {
        QString name;    // menu object name, e.g. "mnFile"
        QString caption; // "&File"; empty for a command that is an item of the bar itself (About)
        QList<LayoutEntry> entries; // for such a command, that command alone
    };
    static const QList<MenuLayout> &menuBar();
    static const QList<LayoutEntry> &toolbar();
};

} // namespace mf
