/*
 * Holds the main window's commands as fixed data, along with the rules and layouts that refer to
 * them by CommandId. commands() gives each command its name, captions and keys; spec() reads a row
 * by position and find() by name. leavesDocumentAlone() and runsDuringLoad() answer from the id
 * alone, so the caller has to know for itself whether a tidy run or a load is going on. menuBar()
 * and toolbar() place ids in order; the captions of the items stay in the command rows.
 */
#include "main/CommandTable.h"

#include <QCoreApplication>

namespace mf {

// Captions are stored untranslated: QT_TRANSLATE_NOOP only marks them for extraction, so whoever
// shows one has to translate it in the context mf::CommandTable. Translating here would fix the
// language at the first call.
const QList<CommandSpec> &CommandTable::commands()
{
    // Row position matters, because spec() uses the enum's number as the index: CheckTidy1 is 2
    // and reads the third row. A row inserted in the middle shifts all those after it. Rows that
    // stop at the seventh value leave checkable at false.
    static const QList<CommandSpec> table = {
        {CommandId::FileOpen, "FileOpen", QT_TRANSLATE_NOOP("mf::CommandTable", "&Open..."), QT_TRANSLATE_NOOP("mf::CommandTable", "Open..."), "Ctrl+O", {}, false},
        {CommandId::RunTidy1, "RunTidy1", QT_TRANSLATE_NOOP("mf::CommandTable", "&Run tidy"), QT_TRANSLATE_NOOP("mf::CommandTable", "Run tidy"), "Ctrl+R", {}, false},
        // Runs tidy the same way but only lists what it says: the text stays.
        {CommandId::CheckTidy1, "CheckTidy1", QT_TRANSLATE_NOOP("mf::CommandTable", "Chec&k"), QT_TRANSLATE_NOOP("mf::CommandTable", "Check"), "Ctrl+Shift+R", {}, false},
        {CommandId::acBatch, "acBatch", QT_TRANSLATE_NOOP("mf::CommandTable", "&Batch process..."), QT_TRANSLATE_NOOP("mf::CommandTable", "Batch process..."), {}, {}, false},
        {CommandId::FileSave, "FileSave", QT_TRANSLATE_NOOP("mf::CommandTable", "&Save"), QT_TRANSLATE_NOOP("mf::CommandTable", "Save"), "Ctrl+S", {}, false},
        {CommandId::FileSaveAs, "FileSaveAs", QT_TRANSLATE_NOOP("mf::CommandTable", "Save &As..."), QT_TRANSLATE_NOOP("mf::CommandTable", "Save As..."), "F12", {}, false},
        {CommandId::Close1, "Close1", QT_TRANSLATE_NOOP("mf::CommandTable", "&Close"), {}, "Ctrl+F4", {}, true},
        {CommandId::FileExit, "FileExit", QT_TRANSLATE_NOOP("mf::CommandTable", "E&xit"), {}, "Alt+F4", {}, false},
        {CommandId::EditUndo1, "EditUndo1", QT_TRANSLATE_NOOP("mf::CommandTable", "&Undo"), {}, "Ctrl+Z", {}, false},
        {CommandId::EditCut1, "EditCut1", QT_TRANSLATE_NOOP("mf::CommandTable", "&Cut"), {}, "Ctrl+X", {}, false},
        {CommandId::EditCopy1, "EditCopy1", QT_TRANSLATE_NOOP("mf::CommandTable", "C&opy"), {}, "Ctrl+C", {}, false},
        {CommandId::EditPaste1, "EditPaste1", QT_TRANSLATE_NOOP("mf::CommandTable", "&Paste"), {}, "Ctrl+V", {}, false},
        {CommandId::EditSelectAll1, "EditSelectAll1", QT_TRANSLATE_NOOP("mf::CommandTable", "Select &All"), {}, "Ctrl+A", {}, false},
        {CommandId::Wordwrap1, "Wordwrap1", QT_TRANSLATE_NOOP("mf::CommandTable", "&Wordwrap"), {}, "Ctrl+W", {}, false, true},
        {CommandId::Find1, "Find1", QT_TRANSLATE_NOOP("mf::CommandTable", "&Find..."), QT_TRANSLATE_NOOP("mf::CommandTable", "Find..."), "Ctrl+F", {}, true},
        {CommandId::Replace1, "Replace1", QT_TRANSLATE_NOOP("mf::CommandTable", "&Replace..."), {}, "Ctrl+H", {}, true},
        {CommandId::FindNext1, "FindNext1", {}, {}, "F3", {}, false},
        {CommandId::FindPrev1, "FindPrev1", {}, {}, "Ctrl+F3", {}, false},
        {CommandId::ViewInBrowser1, "ViewInBrowser1", QT_TRANSLATE_NOOP("mf::CommandTable", "&View in browser"), QT_TRANSLATE_NOOP("mf::CommandTable", "View in browser"), "Ctrl+F12", {}, false},
        {CommandId::mnEdOptions, "mnEdOptions", QT_TRANSLATE_NOOP("mf::CommandTable", "&Editor options..."), {}, {}, {}, false},
        {CommandId::TidySettings, "TidySettings", QT_TRANSLATE_NOOP("mf::CommandTable", "T&idy settings…"), {}, {}, {}, false},
        {CommandId::mnToolbar, "mnToolbar", QT_TRANSLATE_NOOP("mf::CommandTable", "&Toolbar"), {}, {}, {}, false, true},
        // Switches: a check after each pause in typing; Run tidy's changes shown before they replace the text.
        {CommandId::CheckAsYouType1, "CheckAsYouType1", QT_TRANSLATE_NOOP("mf::CommandTable", "Check as &you type"), {}, {}, {}, false, true},
        {CommandId::ShowChanges1, "ShowChanges1", QT_TRANSLATE_NOOP("mf::CommandTable", "Show &changes before replacing"), {}, {}, {}, false, true},
        {CommandId::TBXItem1, "TBXItem1", QT_TRANSLATE_NOOP("mf::CommandTable", "&About"), {}, {}, {}, false},
        {CommandId::NextMessage1, "NextMessage1", {}, {}, "F8", {}, false},
        {CommandId::PrevMessage1, "PrevMessage1", {}, {}, "Shift+F8", {}, false},
        // Escape belongs to the editor except while tidy runs.
        {CommandId::StopTidy1, "StopTidy1", {}, {}, "Esc", {}, true},
    };
    return table;
}

// The match is exact, case included: "FileOpen" gives the first row, "fileopen" gives nullptr.
// Callers must test the result before using it.
const CommandSpec *CommandTable::find(const QString &name)
{
    // Iterating by reference makes the returned address that of the row in the static table, so it
    // outlives this call.
    for (const CommandSpec &c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

// Reading the text is allowed and editing it is not: Copy passes where Cut fails, and Find passes
// where Replace fails.
bool CommandTable::leavesDocumentAlone(CommandId id)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a command is added.
    switch (id) {
    case CommandId::FileOpen:
    case CommandId::CheckTidy1: // one run at a time
    case CommandId::Close1:
    case CommandId::EditUndo1:
    case CommandId::EditCut1:
    case CommandId::EditPaste1:
    case CommandId::Replace1:
        return false;
    case CommandId::RunTidy1: // stops the run
    case CommandId::StopTidy1:
    case CommandId::acBatch:
    // Saving writes the text out without altering it, so it counts as leaving the document alone.
    case CommandId::FileSave:
    case CommandId::FileSaveAs:
    case CommandId::FileExit: // stops the run first
    case CommandId::EditCopy1:
    case CommandId::EditSelectAll1:
    case CommandId::Wordwrap1:
    case CommandId::Find1:
    case CommandId::FindNext1:
    case CommandId::FindPrev1:
    case CommandId::ViewInBrowser1:
    case CommandId::mnEdOptions:
    case CommandId::TidySettings: // edits a file of its own; the next run reads it
    case CommandId::mnToolbar:
    case CommandId::CheckAsYouType1:
    case CommandId::ShowChanges1:
    case CommandId::TBXItem1:
    case CommandId::NextMessage1:
    case CommandId::PrevMessage1:
        return true;
    }
    // Reached only by a value that matches no case; such a command is refused.
    return false;
}

// A load sets other limits than a tidy run, so the two answers can differ for one command. Save
// passes during a run but fails here, since the editor may hold only part of the page and would
// write that part as the whole file. Open is the reverse: refused during a run, allowed here.
bool CommandTable::runsDuringLoad(CommandId id)
{
    switch (id) {
    case CommandId::RunTidy1:
    case CommandId::CheckTidy1:
    case CommandId::FileSave:
    case CommandId::FileSaveAs:
    case CommandId::EditUndo1:
    case CommandId::EditCut1:
    case CommandId::EditPaste1:
    // Changes nothing, but would select only what has arrived so far.
    case CommandId::EditSelectAll1:
    case CommandId::Find1:
    case CommandId::Replace1:
    case CommandId::FindNext1:
    case CommandId::FindPrev1:
    case CommandId::ViewInBrowser1:
    case CommandId::NextMessage1: // the messages are about the text before
    case CommandId::PrevMessage1:
        return false;
    case CommandId::FileOpen: // ends the load first
    case CommandId::Close1:
    case CommandId::FileExit:
    case CommandId::acBatch:
    case CommandId::EditCopy1: // the selection lies in what is loaded
    case CommandId::Wordwrap1:
    case CommandId::mnEdOptions:
    case CommandId::TidySettings: // edits a file of its own
    case CommandId::CheckAsYouType1: // switches: a check waits for the load anyway
    case CommandId::ShowChanges1:
    case CommandId::mnToolbar:
    case CommandId::TBXItem1:
    case CommandId::StopTidy1:
        return true;
    }
    return false;
}

namespace {
using enum CommandId;
// The Kind constructor leaves id at its default, FileOpen, so a separator also carries a real
// command's id. Test isCommand() before reading id.
constexpr LayoutEntry Separator{LayoutEntry::Kind::Separator};
constexpr LayoutEntry RecentFiles{LayoutEntry::Kind::RecentFiles};
} // namespace

const QList<CommandTable::MenuLayout> &CommandTable::menuBar()
{
    // Each id placed here has a menu caption in its row. The five commands without one, such as
    // FindNext1 and StopTidy1, appear in no menu and have only their keys.
    static const QList<MenuLayout> menus = {
        {"mnFile", QT_TRANSLATE_NOOP("mf::CommandTable", "&File"),
         {FileOpen, RunTidy1, CheckTidy1, acBatch, FileSave, FileSaveAs, Close1, RecentFiles, Separator, FileExit}},
        {"mnEdit", QT_TRANSLATE_NOOP("mf::CommandTable", "&Edit"),
         {EditUndo1, EditCut1, EditCopy1, EditPaste1, Separator, EditSelectAll1, Wordwrap1, Separator, Find1,
          Replace1}},
        {"mnView", QT_TRANSLATE_NOOP("mf::CommandTable", "&View"), {ViewInBrowser1, mnEdOptions, TidySettings, Separator, mnToolbar, CheckAsYouType1, ShowChanges1}},
        {"TBXItem1", {}, {TBXItem1}},
    };
    return menus;
}

const QList<LayoutEntry> &CommandTable::toolbar()
{
    // These eight are the commands whose rows have a toolbar caption. A new button needs both an
    // entry here and a caption there.
    static const QList<LayoutEntry> buttons = {FileOpen, RunTidy1, CheckTidy1, Separator, FileSave, FileSaveAs,
                                               Separator, Find1, acBatch, ViewInBrowser1};
    return buttons;
}

} // namespace mf
