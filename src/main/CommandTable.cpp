#include "main/CommandTable.h"

namespace mf {

const QList<CommandSpec> &CommandTable::commands()
{
    static const QList<CommandSpec> table = {
        {"FileOpen", "&Open...", "Open...", "Ctrl+O", {}, false},
        {"RunTidy1", "&Run tidy", "Run tidy", "Ctrl+R", {}, false},
        {"acBatch", "&Batch process...", "Batch process...", {}, {}, false},
        {"FileSave", "&Save", "Save", "Ctrl+S", {}, false},
        {"FileSaveAs", "Save &As...", "Save As...", "F12", {}, false},
        {"Close1", "&Close", {}, "Ctrl+F4", {}, true},
        {"FileExit", "Exit         ALT+F4", {}, {}, "Alt+F4", false},
        {"EditUndo1", "&Undo", {}, "Ctrl+Z", {}, false},
        {"EditCut1", "&Cut", {}, "Ctrl+X", {}, false},
        {"EditCopy1", "C&opy", {}, "Ctrl+C", {}, false},
        {"EditPaste1", "&Paste", {}, "Ctrl+V", {}, false},
        {"EditSelectAll1", "Select &All", {}, "Ctrl+A", {}, false},
        {"Wordwrap1", "&Wordwrap", {}, "Ctrl+W", {}, false},
        {"Find1", "&Find...", "Find...", "Ctrl+F", {}, true},
        {"Replace1", "&Replace...", {}, "Ctrl+H", {}, true},
        {"FindNext1", {}, {}, "F3", {}, false},
        {"FindPrev1", {}, {}, "Ctrl+F3", {}, false},
        {"ViewInBrowser1", "&View in browser", "View in browser", "Ctrl+F12", {}, false},
        {"mnEdOptions", "&Editor options...", {}, {}, {}, false},
        {"mnToolbar", "&Toolbar", {}, {}, {}, false},
        {"TBXItem1", "&About", {}, {}, {}, false},
    };
    return table;
}

const CommandSpec *CommandTable::find(const QString &name)
{
    for (const CommandSpec &c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

const QList<CommandTable::MenuLayout> &CommandTable::menuBar()
{
    static const QList<MenuLayout> menus = {
        {"mnFile", "&File",
         {"FileOpen", "RunTidy1", "acBatch", "FileSave", "FileSaveAs", "Close1", "@recent", "-", "FileExit"}},
        {"mnEdit", "&Edit",
         {"EditUndo1", "EditCut1", "EditCopy1", "EditPaste1", "-", "EditSelectAll1", "Wordwrap1", "-",
          "Find1", "Replace1"}},
        {"mnView", "&View", {"ViewInBrowser1", "mnEdOptions", "-", "mnToolbar"}},
        {"TBXItem1", {}, {}},
    };
    return menus;
}

const QStringList &CommandTable::toolbar()
{
    static const QStringList buttons = {"FileOpen", "RunTidy1", "-", "FileSave", "FileSaveAs", "-",
                                        "Find1", "acBatch", "ViewInBrowser1"};
    return buttons;
}

} // namespace mf
