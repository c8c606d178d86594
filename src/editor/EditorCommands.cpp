/*
 * Turns command numbers into identifiers and readable captions, and back again, from one constant
 * table of editor commands. The four lookups share that table and walk it from the top, stopping
 * at the first match, so a number, identifier or caption must occur once for a round trip to work:
 * "ecUndo" gives 601, and 601 gives "ecUndo" or "Undo". Nothing here is modified at run time, so
 * the functions need no set-up and no order of calls. A failed lookup shows in the result, as an
 * empty string or an empty optional.
 */
#include "editor/EditorCommands.h"

#include <algorithm>
#include <array>

namespace mf {

namespace {

using namespace EditorCommand;

// The order of the rows is display order, not numeric order: ecCopy (201) stands between ecCut
// (603) and ecPaste (604), so a binary search by number would fail. The enum names just the first
// and last bookmark of each run, which is why these rows add the digit to the base: ecGotoMarker0
// + 3 is 304 and ecSetMarker0 + 3 is 354. Adding a row also means raising Count, since surplus
// initialisers do not compile.
constexpr std::array<EditorCommands::Entry, EditorCommands::Count> Table{{
    {"ecNone", ecNone, "None"},
    {"ecLeft", ecLeft, "Move caret left"},
    {"ecRight", ecRight, "Move caret right"},
    {"ecUp", ecUp, "Move caret up"},
    {"ecDown", ecDown, "Move caret down"},
    {"ecWordLeft", ecWordLeft, "Move caret word left"},
    {"ecWordRight", ecWordRight, "Move caret word right"},
    {"ecLineStart", ecLineStart, "Move caret to line start"},
    {"ecLineEnd", ecLineEnd, "Move caret to line end"},
    {"ecPageUp", ecPageUp, "Move caret page up"},
    {"ecPageDown", ecPageDown, "Move caret page down"},
    {"ecPageLeft", ecPageLeft, "Move caret page left"},
    {"ecPageRight", ecPageRight, "Move caret page right"},
    {"ecPageTop", ecPageTop, "Move caret to top of page"},
    {"ecPageBottom", ecPageBottom, "Move caret to bottom of page"},
    {"ecEditorTop", ecEditorTop, "Move caret to start of text"},
    {"ecEditorBottom", ecEditorBottom, "Move caret to end of text"},
    {"ecGotoXY", ecGotoXY, "Move caret to position"},
    {"ecSelLeft", ecSelLeft, "Select left"},
    {"ecSelRight", ecSelRight, "Select right"},
    {"ecSelUp", ecSelUp, "Select up"},
    {"ecSelDown", ecSelDown, "Select down"},
    {"ecSelWordLeft", ecSelWordLeft, "Select word left"},
    {"ecSelWordRight", ecSelWordRight, "Select word right"},
    {"ecSelLineStart", ecSelLineStart, "Select to line start"},
    {"ecSelLineEnd", ecSelLineEnd, "Select to line end"},
    {"ecSelPageUp", ecSelPageUp, "Select page up"},
    {"ecSelPageDown", ecSelPageDown, "Select page down"},
    {"ecSelPageLeft", ecSelPageLeft, "Select page left"},
    {"ecSelPageRight", ecSelPageRight, "Select page right"},
    {"ecSelPageTop", ecSelPageTop, "Select to top of page"},
    {"ecSelPageBottom", ecSelPageBottom, "Select to bottom of page"},
    {"ecSelEditorTop", ecSelEditorTop, "Select to start of text"},
    {"ecSelEditorBottom", ecSelEditorBottom, "Select to end of text"},
    {"ecSelGotoXY", ecSelGotoXY, "Select to position"},
    {"ecSelectAll", ecSelectAll, "Select all"},
    {"ecDeleteLastChar", ecDeleteLastChar, "Delete previous character"},
    {"ecDeleteChar", ecDeleteChar, "Delete character"},
    {"ecDeleteWord", ecDeleteWord, "Delete word"},
    {"ecDeleteLastWord", ecDeleteLastWord, "Delete previous word"},
    {"ecDeleteBOL", ecDeleteBOL, "Delete to line start"},
    {"ecDeleteEOL", ecDeleteEOL, "Delete to line end"},
    {"ecDeleteLine", ecDeleteLine, "Delete line"},
    {"ecClearAll", ecClearAll, "Delete all text"},
    {"ecLineBreak", ecLineBreak, "Break line"},
    {"ecInsertLine", ecInsertLine, "Insert line"},
    {"ecChar", ecChar, "Insert character"},
    {"ecImeStr", ecImeStr, "Insert input method text"},
    {"ecUndo", ecUndo, "Undo"},
    {"ecRedo", ecRedo, "Redo"},
    {"ecCut", ecCut, "Cut"},
    {"ecCopy", ecCopy, "Copy"},
    {"ecPaste", ecPaste, "Paste"},
    {"ecScrollUp", ecScrollUp, "Scroll up"},
    {"ecScrollDown", ecScrollDown, "Scroll down"},
    {"ecScrollLeft", ecScrollLeft, "Scroll left"},
    {"ecScrollRight", ecScrollRight, "Scroll right"},
    {"ecInsertMode", ecInsertMode, "Insert mode"},
    {"ecOverwriteMode", ecOverwriteMode, "Overwrite mode"},
    {"ecToggleMode", ecToggleMode, "Toggle insert/overwrite mode"},
    {"ecBlockIndent", ecBlockIndent, "Indent block"},
    {"ecBlockUnindent", ecBlockUnindent, "Unindent block"},
    {"ecTab", ecTab, "Insert tab"},
    {"ecShiftTab", ecShiftTab, "Back tab"},
    {"ecMatchBracket", ecMatchBracket, "Go to matching bracket"},
    {"ecCommentBlock", ecCommentBlock, "Comment block"},
    {"ecNormalSelect", ecNormalSelect, "Normal selection mode"},
    {"ecColumnSelect", ecColumnSelect, "Column selection mode"},
    {"ecLineSelect", ecLineSelect, "Line selection mode"},
    {"ecAutoCompletion", ecAutoCompletion, "Complete word"},
    {"ecUserFirst", ecUserFirst, "User command"},
    {"ecContextHelp", ecContextHelp, "Context help"},
    {"ecGotoMarker0", ecGotoMarker0 + 0, "Go to bookmark 0"},
    {"ecGotoMarker1", ecGotoMarker0 + 1, "Go to bookmark 1"},
    {"ecGotoMarker2", ecGotoMarker0 + 2, "Go to bookmark 2"},
    {"ecGotoMarker3", ecGotoMarker0 + 3, "Go to bookmark 3"},
    {"ecGotoMarker4", ecGotoMarker0 + 4, "Go to bookmark 4"},
    {"ecGotoMarker5", ecGotoMarker0 + 5, "Go to bookmark 5"},
    {"ecGotoMarker6", ecGotoMarker0 + 6, "Go to bookmark 6"},
    {"ecGotoMarker7", ecGotoMarker0 + 7, "Go to bookmark 7"},
    {"ecGotoMarker8", ecGotoMarker0 + 8, "Go to bookmark 8"},
    {"ecGotoMarker9", ecGotoMarker0 + 9, "Go to bookmark 9"},
    {"ecSetMarker0", ecSetMarker0 + 0, "Set bookmark 0"},
    {"ecSetMarker1", ecSetMarker0 + 1, "Set bookmark 1"},
    {"ecSetMarker2", ecSetMarker0 + 2, "Set bookmark 2"},
    {"ecSetMarker3", ecSetMarker0 + 3, "Set bookmark 3"},
    {"ecSetMarker4", ecSetMarker0 + 4, "Set bookmark 4"},
    {"ecSetMarker5", ecSetMarker0 + 5, "Set bookmark 5"},
    {"ecSetMarker6", ecSetMarker0 + 6, "Set bookmark 6"},
    {"ecSetMarker7", ecSetMarker0 + 7, "Set bookmark 7"},
    {"ecSetMarker8", ecSetMarker0 + 8, "Set bookmark 8"},
    {"ecSetMarker9", ecSetMarker0 + 9, "Set bookmark 9"},
    {"ecUpperCase", ecUpperCase, "Upper case word"},
    {"ecLowerCase", ecLowerCase, "Lower case word"},
    {"ecToggleCase", ecToggleCase, "Toggle case of word"},
    {"ecTitleCase", ecTitleCase, "Title case word"},
    {"ecUpperCaseBlock", ecUpperCaseBlock, "Upper case selection"},
    {"ecLowerCaseBlock", ecLowerCaseBlock, "Lower case selection"},
    {"ecToggleCaseBlock", ecToggleCaseBlock, "Toggle case of selection"},
    {"ecString", ecString, "Insert text"},
}};

// With too few rows, std::array fills the rest with null pointers and number 0 without any
// complaint from the compiler. Such a row would read as an empty caption, so looking up an empty
// string would succeed with command 0. Duplicate numbers or captions are not detected here.
static_assert(std::ranges::none_of(Table, [](const EditorCommands::Entry &e) {
                  return e.name == nullptr || e.caption == nullptr;
              }),
              "the command table holds fewer entries than its size");

} // namespace

// The span refers to the static table itself, so it stays valid for the whole run and callers may
// keep it without copying.
std::span<const EditorCommands::Entry> EditorCommands::table()
{
    return Table;
}

// Matches the exact number, so of the user commands 1001 alone has an identifier; 1002 gives an
// empty string although isUserCommand accepts it.
QString EditorCommands::name(int number)
{
    for (const Entry &e : Table)
        if (e.number == number)
            return QLatin1String(e.name);
    return {};
}

// Works like name() but returns the display text, for example "Select left" for 101 (ecLeft plus
// ecSelection).
QString EditorCommands::caption(int number)
{
    for (const Entry &e : Table)
        if (e.number == number)
            return QLatin1String(e.caption);
    // A null QString, which also tests as empty; no row has an empty caption, so this cannot be
    // mistaken for a found command.
    return {};
}

// Apart from letter case the whole text must agree: "select ALL" gives 199, while extra spaces or
// a partial caption find nothing. Changing a caption in the table therefore changes what is
// accepted here.
std::optional<int> EditorCommands::numberOfCaption(const QString &caption)
{
    for (const Entry &e : Table)
        if (caption.compare(QLatin1String(e.caption), Qt::CaseInsensitive) == 0)
            return e.number;
    return std::nullopt;
}

// The inverse of name(). "ecNone" is a successful match with the value 0, so callers have to test
// whether the optional holds a value, not whether the number is non-zero.
std::optional<int> EditorCommands::number(const QString &name)
{
    for (const Entry &e : Table)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return e.number;
    // Reached for an empty or unknown identifier; it keeps "not found" distinct from ecNone.
    return std::nullopt;
}

} // namespace mf
