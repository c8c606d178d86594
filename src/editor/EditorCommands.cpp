#include "editor/EditorCommands.h"

#include <algorithm>
#include <array>

namespace mf {

namespace {

using enum EditorCommand;

constexpr int n(EditorCommand c) { return number(c); }

constexpr std::array<EditorCommands::Entry, EditorCommands::Count> Table{{
    {"ecNone", n(ecNone), "None"},
    {"ecLeft", n(ecLeft), "Move caret left"},
    {"ecRight", n(ecRight), "Move caret right"},
    {"ecUp", n(ecUp), "Move caret up"},
    {"ecDown", n(ecDown), "Move caret down"},
    {"ecWordLeft", n(ecWordLeft), "Move caret word left"},
    {"ecWordRight", n(ecWordRight), "Move caret word right"},
    {"ecLineStart", n(ecLineStart), "Move caret to line start"},
    {"ecLineEnd", n(ecLineEnd), "Move caret to line end"},
    {"ecPageUp", n(ecPageUp), "Move caret page up"},
    {"ecPageDown", n(ecPageDown), "Move caret page down"},
    {"ecPageLeft", n(ecPageLeft), "Move caret page left"},
    {"ecPageRight", n(ecPageRight), "Move caret page right"},
    {"ecPageTop", n(ecPageTop), "Move caret to top of page"},
    {"ecPageBottom", n(ecPageBottom), "Move caret to bottom of page"},
    {"ecEditorTop", n(ecEditorTop), "Move caret to start of text"},
    {"ecEditorBottom", n(ecEditorBottom), "Move caret to end of text"},
    {"ecGotoXY", n(ecGotoXY), "Move caret to position"},
    {"ecSelLeft", n(ecSelLeft), "Select left"},
    {"ecSelRight", n(ecSelRight), "Select right"},
    {"ecSelUp", n(ecSelUp), "Select up"},
    {"ecSelDown", n(ecSelDown), "Select down"},
    {"ecSelWordLeft", n(ecSelWordLeft), "Select word left"},
    {"ecSelWordRight", n(ecSelWordRight), "Select word right"},
    {"ecSelLineStart", n(ecSelLineStart), "Select to line start"},
    {"ecSelLineEnd", n(ecSelLineEnd), "Select to line end"},
    {"ecSelPageUp", n(ecSelPageUp), "Select page up"},
    {"ecSelPageDown", n(ecSelPageDown), "Select page down"},
    {"ecSelPageLeft", n(ecSelPageLeft), "Select page left"},
    {"ecSelPageRight", n(ecSelPageRight), "Select page right"},
    {"ecSelPageTop", n(ecSelPageTop), "Select to top of page"},
    {"ecSelPageBottom", n(ecSelPageBottom), "Select to bottom of page"},
    {"ecSelEditorTop", n(ecSelEditorTop), "Select to start of text"},
    {"ecSelEditorBottom", n(ecSelEditorBottom), "Select to end of text"},
    {"ecSelGotoXY", n(ecSelGotoXY), "Select to position"},
    {"ecSelectAll", n(ecSelectAll), "Select all"},
    {"ecDeleteLastChar", n(ecDeleteLastChar), "Delete previous character"},
    {"ecDeleteChar", n(ecDeleteChar), "Delete character"},
    {"ecDeleteWord", n(ecDeleteWord), "Delete word"},
    {"ecDeleteLastWord", n(ecDeleteLastWord), "Delete previous word"},
    {"ecDeleteBOL", n(ecDeleteBOL), "Delete to line start"},
    {"ecDeleteEOL", n(ecDeleteEOL), "Delete to line end"},
    {"ecDeleteLine", n(ecDeleteLine), "Delete line"},
    {"ecClearAll", n(ecClearAll), "Delete all text"},
    {"ecLineBreak", n(ecLineBreak), "Break line"},
    {"ecInsertLine", n(ecInsertLine), "Insert line"},
    {"ecChar", n(ecChar), "Insert character"},
    {"ecImeStr", n(ecImeStr), "Insert input method text"},
    {"ecUndo", n(ecUndo), "Undo"},
    {"ecRedo", n(ecRedo), "Redo"},
    {"ecCut", n(ecCut), "Cut"},
    {"ecCopy", n(ecCopy), "Copy"},
    {"ecPaste", n(ecPaste), "Paste"},
    {"ecScrollUp", n(ecScrollUp), "Scroll up"},
    {"ecScrollDown", n(ecScrollDown), "Scroll down"},
    {"ecScrollLeft", n(ecScrollLeft), "Scroll left"},
    {"ecScrollRight", n(ecScrollRight), "Scroll right"},
    {"ecInsertMode", n(ecInsertMode), "Insert mode"},
    {"ecOverwriteMode", n(ecOverwriteMode), "Overwrite mode"},
    {"ecToggleMode", n(ecToggleMode), "Toggle insert/overwrite mode"},
    {"ecBlockIndent", n(ecBlockIndent), "Indent block"},
    {"ecBlockUnindent", n(ecBlockUnindent), "Unindent block"},
    {"ecTab", n(ecTab), "Insert tab"},
    {"ecShiftTab", n(ecShiftTab), "Back tab"},
    {"ecMatchBracket", n(ecMatchBracket), "Go to matching bracket"},
    {"ecCommentBlock", n(ecCommentBlock), "Comment block"},
    {"ecNormalSelect", n(ecNormalSelect), "Normal selection mode"},
    {"ecColumnSelect", n(ecColumnSelect), "Column selection mode"},
    {"ecLineSelect", n(ecLineSelect), "Line selection mode"},
    {"ecAutoCompletion", n(ecAutoCompletion), "Complete word"},
    {"ecUserFirst", n(ecUserFirst), "User command"},
    {"ecContextHelp", n(ecContextHelp), "Context help"},
    {"ecGotoMarker0", n(ecGotoMarker0), "Go to bookmark 0"},
    {"ecGotoMarker1", n(ecGotoMarker1), "Go to bookmark 1"},
    {"ecGotoMarker2", n(ecGotoMarker2), "Go to bookmark 2"},
    {"ecGotoMarker3", n(ecGotoMarker3), "Go to bookmark 3"},
    {"ecGotoMarker4", n(ecGotoMarker4), "Go to bookmark 4"},
    {"ecGotoMarker5", n(ecGotoMarker5), "Go to bookmark 5"},
    {"ecGotoMarker6", n(ecGotoMarker6), "Go to bookmark 6"},
    {"ecGotoMarker7", n(ecGotoMarker7), "Go to bookmark 7"},
    {"ecGotoMarker8", n(ecGotoMarker8), "Go to bookmark 8"},
    {"ecGotoMarker9", n(ecGotoMarker9), "Go to bookmark 9"},
    {"ecSetMarker0", n(ecSetMarker0), "Set bookmark 0"},
    {"ecSetMarker1", n(ecSetMarker1), "Set bookmark 1"},
    {"ecSetMarker2", n(ecSetMarker2), "Set bookmark 2"},
    {"ecSetMarker3", n(ecSetMarker3), "Set bookmark 3"},
    {"ecSetMarker4", n(ecSetMarker4), "Set bookmark 4"},
    {"ecSetMarker5", n(ecSetMarker5), "Set bookmark 5"},
    {"ecSetMarker6", n(ecSetMarker6), "Set bookmark 6"},
    {"ecSetMarker7", n(ecSetMarker7), "Set bookmark 7"},
    {"ecSetMarker8", n(ecSetMarker8), "Set bookmark 8"},
    {"ecSetMarker9", n(ecSetMarker9), "Set bookmark 9"},
    {"ecUpperCase", n(ecUpperCase), "Upper case word"},
    {"ecLowerCase", n(ecLowerCase), "Lower case word"},
    {"ecToggleCase", n(ecToggleCase), "Toggle case of word"},
    {"ecTitleCase", n(ecTitleCase), "Title case word"},
    {"ecUpperCaseBlock", n(ecUpperCaseBlock), "Upper case selection"},
    {"ecLowerCaseBlock", n(ecLowerCaseBlock), "Lower case selection"},
    {"ecToggleCaseBlock", n(ecToggleCaseBlock), "Toggle case of selection"},
    {"ecString", n(ecString), "Insert text"},
}};

static_assert(std::ranges::none_of(Table, [](const EditorCommands::Entry &e) {
                  return e.name == nullptr || e.caption == nullptr;
              }),
              "the command table holds fewer entries than its size");

} // namespace

std::span<const EditorCommands::Entry> EditorCommands::table()
{
    return Table;
}

QString EditorCommands::name(int number)
{
    for (const Entry &e : Table)
        if (e.number == number)
            return QLatin1String(e.name);
    return {};
}

QString EditorCommands::caption(int number)
{
    for (const Entry &e : Table)
        if (e.number == number)
            return QLatin1String(e.caption);
    return {};
}

std::optional<EditorCommand> EditorCommands::command(int number)
{
    for (const Entry &e : Table)
        if (e.number == number)
            return e.command();
    return std::nullopt;
}

std::optional<int> EditorCommands::numberOfCaption(const QString &caption)
{
    for (const Entry &e : Table)
        if (caption.compare(QLatin1String(e.caption), Qt::CaseInsensitive) == 0)
            return e.number;
    return std::nullopt;
}

std::optional<int> EditorCommands::number(const QString &name)
{
    for (const Entry &e : Table)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return e.number;
    return std::nullopt;
}

} // namespace mf
