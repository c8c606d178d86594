#include "editor/EditorCommands.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace mf {

namespace {

using enum EditorCommand;

constexpr int n(EditorCommand c) { return number(c); }

constexpr std::array<EditorCommands::Entry, EditorCommands::Count> Table{{
    {"ecNone", n(ecNone), QT_TRANSLATE_NOOP("mf::EditorCommands", "None")},
    {"ecLeft", n(ecLeft), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret left")},
    {"ecRight", n(ecRight), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret right")},
    {"ecUp", n(ecUp), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret up")},
    {"ecDown", n(ecDown), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret down")},
    {"ecWordLeft", n(ecWordLeft), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret word left")},
    {"ecWordRight", n(ecWordRight), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret word right")},
    {"ecLineStart", n(ecLineStart), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret to line start")},
    {"ecLineEnd", n(ecLineEnd), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret to line end")},
    {"ecPageUp", n(ecPageUp), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret page up")},
    {"ecPageDown", n(ecPageDown), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret page down")},
    {"ecPageLeft", n(ecPageLeft), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret page left")},
    {"ecPageRight", n(ecPageRight), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret page right")},
    {"ecPageTop", n(ecPageTop), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret to top of page")},
    {"ecPageBottom", n(ecPageBottom), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret to bottom of page")},
    {"ecEditorTop", n(ecEditorTop), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret to start of text")},
    {"ecEditorBottom", n(ecEditorBottom), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret to end of text")},
    {"ecGotoXY", n(ecGotoXY), QT_TRANSLATE_NOOP("mf::EditorCommands", "Move caret to position")},
    {"ecSelLeft", n(ecSelLeft), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select left")},
    {"ecSelRight", n(ecSelRight), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select right")},
    {"ecSelUp", n(ecSelUp), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select up")},
    {"ecSelDown", n(ecSelDown), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select down")},
    {"ecSelWordLeft", n(ecSelWordLeft), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select word left")},
    {"ecSelWordRight", n(ecSelWordRight), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select word right")},
    {"ecSelLineStart", n(ecSelLineStart), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select to line start")},
    {"ecSelLineEnd", n(ecSelLineEnd), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select to line end")},
    {"ecSelPageUp", n(ecSelPageUp), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select page up")},
    {"ecSelPageDown", n(ecSelPageDown), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select page down")},
    {"ecSelPageLeft", n(ecSelPageLeft), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select page left")},
    {"ecSelPageRight", n(ecSelPageRight), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select page right")},
    {"ecSelPageTop", n(ecSelPageTop), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select to top of page")},
    {"ecSelPageBottom", n(ecSelPageBottom), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select to bottom of page")},
    {"ecSelEditorTop", n(ecSelEditorTop), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select to start of text")},
    {"ecSelEditorBottom", n(ecSelEditorBottom), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select to end of text")},
    {"ecSelGotoXY", n(ecSelGotoXY), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select to position")},
    {"ecSelectAll", n(ecSelectAll), QT_TRANSLATE_NOOP("mf::EditorCommands", "Select all")},
    {"ecDeleteLastChar", n(ecDeleteLastChar), QT_TRANSLATE_NOOP("mf::EditorCommands", "Delete previous character")},
    {"ecDeleteChar", n(ecDeleteChar), QT_TRANSLATE_NOOP("mf::EditorCommands", "Delete character")},
    {"ecDeleteWord", n(ecDeleteWord), QT_TRANSLATE_NOOP("mf::EditorCommands", "Delete word")},
    {"ecDeleteLastWord", n(ecDeleteLastWord), QT_TRANSLATE_NOOP("mf::EditorCommands", "Delete previous word")},
    {"ecDeleteBOL", n(ecDeleteBOL), QT_TRANSLATE_NOOP("mf::EditorCommands", "Delete to line start")},
    {"ecDeleteEOL", n(ecDeleteEOL), QT_TRANSLATE_NOOP("mf::EditorCommands", "Delete to line end")},
    {"ecDeleteLine", n(ecDeleteLine), QT_TRANSLATE_NOOP("mf::EditorCommands", "Delete line")},
    {"ecClearAll", n(ecClearAll), QT_TRANSLATE_NOOP("mf::EditorCommands", "Delete all text")},
    {"ecLineBreak", n(ecLineBreak), QT_TRANSLATE_NOOP("mf::EditorCommands", "Break line")},
    {"ecInsertLine", n(ecInsertLine), QT_TRANSLATE_NOOP("mf::EditorCommands", "Insert line")},
    {"ecChar", n(ecChar), QT_TRANSLATE_NOOP("mf::EditorCommands", "Insert character")},
    {"ecImeStr", n(ecImeStr), QT_TRANSLATE_NOOP("mf::EditorCommands", "Insert input method text")},
    {"ecUndo", n(ecUndo), QT_TRANSLATE_NOOP("mf::EditorCommands", "Undo")},
    {"ecRedo", n(ecRedo), QT_TRANSLATE_NOOP("mf::EditorCommands", "Redo")},
    {"ecCut", n(ecCut), QT_TRANSLATE_NOOP("mf::EditorCommands", "Cut")},
    {"ecCopy", n(ecCopy), QT_TRANSLATE_NOOP("mf::EditorCommands", "Copy")},
    {"ecPaste", n(ecPaste), QT_TRANSLATE_NOOP("mf::EditorCommands", "Paste")},
    {"ecScrollUp", n(ecScrollUp), QT_TRANSLATE_NOOP("mf::EditorCommands", "Scroll up")},
    {"ecScrollDown", n(ecScrollDown), QT_TRANSLATE_NOOP("mf::EditorCommands", "Scroll down")},
    {"ecScrollLeft", n(ecScrollLeft), QT_TRANSLATE_NOOP("mf::EditorCommands", "Scroll left")},
    {"ecScrollRight", n(ecScrollRight), QT_TRANSLATE_NOOP("mf::EditorCommands", "Scroll right")},
    {"ecInsertMode", n(ecInsertMode), QT_TRANSLATE_NOOP("mf::EditorCommands", "Insert mode")},
    {"ecOverwriteMode", n(ecOverwriteMode), QT_TRANSLATE_NOOP("mf::EditorCommands", "Overwrite mode")},
    {"ecToggleMode", n(ecToggleMode), QT_TRANSLATE_NOOP("mf::EditorCommands", "Toggle insert/overwrite mode")},
    {"ecBlockIndent", n(ecBlockIndent), QT_TRANSLATE_NOOP("mf::EditorCommands", "Indent block")},
    {"ecBlockUnindent", n(ecBlockUnindent), QT_TRANSLATE_NOOP("mf::EditorCommands", "Unindent block")},
    {"ecTab", n(ecTab), QT_TRANSLATE_NOOP("mf::EditorCommands", "Insert tab")},
    {"ecShiftTab", n(ecShiftTab), QT_TRANSLATE_NOOP("mf::EditorCommands", "Back tab")},
    {"ecMatchBracket", n(ecMatchBracket), QT_TRANSLATE_NOOP("mf::EditorCommands", "Go to matching bracket")},
    {"ecCommentBlock", n(ecCommentBlock), QT_TRANSLATE_NOOP("mf::EditorCommands", "Comment block")},
    {"ecNormalSelect", n(ecNormalSelect), QT_TRANSLATE_NOOP("mf::EditorCommands", "Normal selection mode")},
    {"ecColumnSelect", n(ecColumnSelect), QT_TRANSLATE_NOOP("mf::EditorCommands", "Column selection mode")},
    {"ecLineSelect", n(ecLineSelect), QT_TRANSLATE_NOOP("mf::EditorCommands", "Line selection mode")},
    {"ecAutoCompletion", n(ecAutoCompletion), QT_TRANSLATE_NOOP("mf::EditorCommands", "Complete word")},
    {"ecUserFirst", n(ecUserFirst), QT_TRANSLATE_NOOP("mf::EditorCommands", "User command")},
    {"ecContextHelp", n(ecContextHelp), QT_TRANSLATE_NOOP("mf::EditorCommands", "Context help")},
    {"ecGotoMarker0", n(ecGotoMarker0), QT_TRANSLATE_NOOP("mf::EditorCommands", "Go to bookmark 0")},
    {"ecGotoMarker1", n(ecGotoMarker1), QT_TRANSLATE_NOOP("mf::EditorCommands", "Go to bookmark 1")},
    {"ecGotoMarker2", n(ecGotoMarker2), QT_TRANSLATE_NOOP("mf::EditorCommands", "Go to bookmark 2")},
    {"ecGotoMarker3", n(ecGotoMarker3), QT_TRANSLATE_NOOP("mf::EditorCommands", "Go to bookmark 3")},
    {"ecGotoMarker4", n(ecGotoMarker4), QT_TRANSLATE_NOOP("mf::EditorCommands", "Go to bookmark 4")},
    {"ecGotoMarker5", n(ecGotoMarker5), QT_TRANSLATE_NOOP("mf::EditorCommands", "Go to bookmark 5")},
    {"ecGotoMarker6", n(ecGotoMarker6), QT_TRANSLATE_NOOP("mf::EditorCommands", "Go to bookmark 6")},
    {"ecGotoMarker7", n(ecGotoMarker7), QT_TRANSLATE_NOOP("mf::EditorCommands", "Go to bookmark 7")},
    {"ecGotoMarker8", n(ecGotoMarker8), QT_TRANSLATE_NOOP("mf::EditorCommands", "Go to bookmark 8")},
    {"ecGotoMarker9", n(ecGotoMarker9), QT_TRANSLATE_NOOP("mf::EditorCommands", "Go to bookmark 9")},
    {"ecSetMarker0", n(ecSetMarker0), QT_TRANSLATE_NOOP("mf::EditorCommands", "Set bookmark 0")},
    {"ecSetMarker1", n(ecSetMarker1), QT_TRANSLATE_NOOP("mf::EditorCommands", "Set bookmark 1")},
    {"ecSetMarker2", n(ecSetMarker2), QT_TRANSLATE_NOOP("mf::EditorCommands", "Set bookmark 2")},
    {"ecSetMarker3", n(ecSetMarker3), QT_TRANSLATE_NOOP("mf::EditorCommands", "Set bookmark 3")},
    {"ecSetMarker4", n(ecSetMarker4), QT_TRANSLATE_NOOP("mf::EditorCommands", "Set bookmark 4")},
    {"ecSetMarker5", n(ecSetMarker5), QT_TRANSLATE_NOOP("mf::EditorCommands", "Set bookmark 5")},
    {"ecSetMarker6", n(ecSetMarker6), QT_TRANSLATE_NOOP("mf::EditorCommands", "Set bookmark 6")},
    {"ecSetMarker7", n(ecSetMarker7), QT_TRANSLATE_NOOP("mf::EditorCommands", "Set bookmark 7")},
    {"ecSetMarker8", n(ecSetMarker8), QT_TRANSLATE_NOOP("mf::EditorCommands", "Set bookmark 8")},
    {"ecSetMarker9", n(ecSetMarker9), QT_TRANSLATE_NOOP("mf::EditorCommands", "Set bookmark 9")},
    {"ecUpperCase", n(ecUpperCase), QT_TRANSLATE_NOOP("mf::EditorCommands", "Upper case word")},
    {"ecLowerCase", n(ecLowerCase), QT_TRANSLATE_NOOP("mf::EditorCommands", "Lower case word")},
    {"ecToggleCase", n(ecToggleCase), QT_TRANSLATE_NOOP("mf::EditorCommands", "Toggle case of word")},
    {"ecTitleCase", n(ecTitleCase), QT_TRANSLATE_NOOP("mf::EditorCommands", "Title case word")},
    {"ecUpperCaseBlock", n(ecUpperCaseBlock), QT_TRANSLATE_NOOP("mf::EditorCommands", "Upper case selection")},
    {"ecLowerCaseBlock", n(ecLowerCaseBlock), QT_TRANSLATE_NOOP("mf::EditorCommands", "Lower case selection")},
    {"ecToggleCaseBlock", n(ecToggleCaseBlock), QT_TRANSLATE_NOOP("mf::EditorCommands", "Toggle case of selection")},
    {"ecString", n(ecString), QT_TRANSLATE_NOOP("mf::EditorCommands", "Insert text")},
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

QString EditorCommands::shownCaption(const Entry &entry)
{
    return QCoreApplication::translate("mf::EditorCommands", entry.caption);
}

QString EditorCommands::caption(int number)
{
    for (const Entry &e : Table)
        if (e.number == number)
            return shownCaption(e);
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
        if (caption.compare(shownCaption(e), Qt::CaseInsensitive) == 0)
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
