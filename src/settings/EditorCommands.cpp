/*
 * Translates between editor command names and their numbers by searching one fixed table from the
 * top, so both directions and the full listing draw on the same entries. Numbers are matched
 * exactly and names without regard to case. A failed lookup is reported by an empty string in one
 * direction and by an empty optional in the other.
 */
#include "settings/EditorCommands.h"

#include <algorithm>
#include <array>

namespace mf {

namespace {

using namespace EditorCommand;

// Add a command by adding its row here and raising EditorCommands::Count to match. The marker rows
// count up from marker 0, so "ecGotoMarker3" is ecGotoMarker0 + 3; EditorBookmarks relies on the
// same consecutive numbering when it subtracts the first number to get the bookmark.
constexpr std::array<EditorCommands::Entry, EditorCommands::Count> Table{{
    {"ecNone", ecNone},
    {"ecLeft", ecLeft},
    {"ecRight", ecRight},
    {"ecUp", ecUp},
    {"ecDown", ecDown},
    {"ecWordLeft", ecWordLeft},
    {"ecWordRight", ecWordRight},
    {"ecLineStart", ecLineStart},
    {"ecLineEnd", ecLineEnd},
    {"ecPageUp", ecPageUp},
    {"ecPageDown", ecPageDown},
    {"ecPageLeft", ecPageLeft},
    {"ecPageRight", ecPageRight},
    {"ecPageTop", ecPageTop},
    {"ecPageBottom", ecPageBottom},
    {"ecEditorTop", ecEditorTop},
    {"ecEditorBottom", ecEditorBottom},
    {"ecGotoXY", ecGotoXY},
    {"ecSelLeft", ecSelLeft},
    {"ecSelRight", ecSelRight},
    {"ecSelUp", ecSelUp},
    {"ecSelDown", ecSelDown},
    {"ecSelWordLeft", ecSelWordLeft},
    {"ecSelWordRight", ecSelWordRight},
    {"ecSelLineStart", ecSelLineStart},
    {"ecSelLineEnd", ecSelLineEnd},
    {"ecSelPageUp", ecSelPageUp},
    {"ecSelPageDown", ecSelPageDown},
    {"ecSelPageLeft", ecSelPageLeft},
    {"ecSelPageRight", ecSelPageRight},
    {"ecSelPageTop", ecSelPageTop},
    {"ecSelPageBottom", ecSelPageBottom},
    {"ecSelEditorTop", ecSelEditorTop},
    {"ecSelEditorBottom", ecSelEditorBottom},
    {"ecSelGotoXY", ecSelGotoXY},
    {"ecSelectAll", ecSelectAll},
    {"ecDeleteLastChar", ecDeleteLastChar},
    {"ecDeleteChar", ecDeleteChar},
    {"ecDeleteWord", ecDeleteWord},
    {"ecDeleteLastWord", ecDeleteLastWord},
    {"ecDeleteBOL", ecDeleteBOL},
    {"ecDeleteEOL", ecDeleteEOL},
    {"ecDeleteLine", ecDeleteLine},
    {"ecClearAll", ecClearAll},
    {"ecLineBreak", ecLineBreak},
    {"ecInsertLine", ecInsertLine},
    {"ecChar", ecChar},
    {"ecImeStr", ecImeStr},
    {"ecUndo", ecUndo},
    {"ecRedo", ecRedo},
    {"ecCut", ecCut},
    {"ecCopy", ecCopy},
    {"ecPaste", ecPaste},
    {"ecScrollUp", ecScrollUp},
    {"ecScrollDown", ecScrollDown},
    {"ecScrollLeft", ecScrollLeft},
    {"ecScrollRight", ecScrollRight},
    {"ecInsertMode", ecInsertMode},
    {"ecOverwriteMode", ecOverwriteMode},
    {"ecToggleMode", ecToggleMode},
    {"ecBlockIndent", ecBlockIndent},
    {"ecBlockUnindent", ecBlockUnindent},
    {"ecTab", ecTab},
    {"ecShiftTab", ecShiftTab},
    {"ecMatchBracket", ecMatchBracket},
    {"ecCommentBlock", ecCommentBlock},
    {"ecNormalSelect", ecNormalSelect},
    {"ecColumnSelect", ecColumnSelect},
    {"ecLineSelect", ecLineSelect},
    {"ecAutoCompletion", ecAutoCompletion},
    {"ecUserFirst", ecUserFirst},
    {"ecContextHelp", ecContextHelp},
    {"ecGotoMarker0", ecGotoMarker0 + 0},
    {"ecGotoMarker1", ecGotoMarker0 + 1},
    {"ecGotoMarker2", ecGotoMarker0 + 2},
    {"ecGotoMarker3", ecGotoMarker0 + 3},
    {"ecGotoMarker4", ecGotoMarker0 + 4},
    {"ecGotoMarker5", ecGotoMarker0 + 5},
    {"ecGotoMarker6", ecGotoMarker0 + 6},
    {"ecGotoMarker7", ecGotoMarker0 + 7},
    {"ecGotoMarker8", ecGotoMarker0 + 8},
    {"ecGotoMarker9", ecGotoMarker0 + 9},
    {"ecSetMarker0", ecSetMarker0 + 0},
    {"ecSetMarker1", ecSetMarker0 + 1},
    {"ecSetMarker2", ecSetMarker0 + 2},
    {"ecSetMarker3", ecSetMarker0 + 3},
    {"ecSetMarker4", ecSetMarker0 + 4},
    {"ecSetMarker5", ecSetMarker0 + 5},
    {"ecSetMarker6", ecSetMarker0 + 6},
    {"ecSetMarker7", ecSetMarker0 + 7},
    {"ecSetMarker8", ecSetMarker0 + 8},
    {"ecSetMarker9", ecSetMarker0 + 9},
    {"ecUpperCase", ecUpperCase},
    {"ecLowerCase", ecLowerCase},
    {"ecToggleCase", ecToggleCase},
    {"ecTitleCase", ecTitleCase},
    {"ecUpperCaseBlock", ecUpperCaseBlock},
    {"ecLowerCaseBlock", ecLowerCaseBlock},
    {"ecToggleCaseBlock", ecToggleCaseBlock},
    {"ecString", ecString},
}};

// Too many rows already fail to compile, but too few would silently leave entries with a null name
// at the end. This check turns that case into a compile error as well, and so the lookups below
// can use each name without testing it.
static_assert(std::ranges::none_of(Table, [](const EditorCommands::Entry &e) { return e.name == nullptr; }),
              "the command table holds fewer entries than its size");

} // namespace

// The span points at the static table, so it stays valid for the whole run and lists the entries
// in table order.
std::span<const EditorCommands::Entry> EditorCommands::table()
{
    return Table;
}

// If two entries shared a number, the upper one would give the name. An unknown number returns a
// null QString.
QString EditorCommands::name(int number)
{
    for (const Entry &e : Table)
        if (e.number == number)
            return QLatin1String(e.name);
    return {};
}

// The whole name must match: "ECUNDO" finds ecUndo, but "ecUnd" finds nothing. The optional keeps
// an unknown name apart from "ecNone", which is an entry of its own and returns its number.
std::optional<int> EditorCommands::number(const QString &name)
{
    for (const Entry &e : Table)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return e.number;
    return std::nullopt;
}

} // namespace mf
