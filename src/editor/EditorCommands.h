#pragma once
#include <QString>
#include <optional>
#include <span>

namespace mf {

// The editor's commands and their numbers. The stored key bindings and the
// options dialog name commands by these identifiers and numbers, so they never
// change. Every command is listed, so a switch over them that leaves one out
// does not build (-Werror=switch).
enum class EditorCommand : int {
    ecNone = 0,
    ecLeft = 1, ecRight, ecUp, ecDown, ecWordLeft, ecWordRight, ecLineStart, ecLineEnd,
    ecPageUp, ecPageDown, ecPageLeft, ecPageRight, ecPageTop, ecPageBottom,
    ecEditorTop, ecEditorBottom, ecGotoXY,
    ecSelLeft = 101, ecSelRight, ecSelUp, ecSelDown, ecSelWordLeft, ecSelWordRight,
    ecSelLineStart, ecSelLineEnd, ecSelPageUp, ecSelPageDown, ecSelPageLeft, ecSelPageRight,
    ecSelPageTop, ecSelPageBottom, ecSelEditorTop, ecSelEditorBottom, ecSelGotoXY,
    ecSelectAll = 199,
    ecCopy = 201,
    ecScrollUp = 211, ecScrollDown, ecScrollLeft, ecScrollRight,
    ecInsertMode = 221, ecOverwriteMode, ecToggleMode,
    ecNormalSelect = 231, ecColumnSelect, ecLineSelect,
    ecMatchBracket = 250, ecCommentBlock,
    ecGotoMarker0 = 301, ecGotoMarker1, ecGotoMarker2, ecGotoMarker3, ecGotoMarker4,
    ecGotoMarker5, ecGotoMarker6, ecGotoMarker7, ecGotoMarker8, ecGotoMarker9,
    ecSetMarker0 = 351, ecSetMarker1, ecSetMarker2, ecSetMarker3, ecSetMarker4,
    ecSetMarker5, ecSetMarker6, ecSetMarker7, ecSetMarker8, ecSetMarker9,
    ecContextHelp = 490,
    ecDeleteLastChar = 501, ecDeleteChar, ecDeleteWord, ecDeleteLastWord, ecDeleteBOL, ecDeleteEOL,
    ecDeleteLine, ecClearAll, ecLineBreak, ecInsertLine, ecChar,
    ecImeStr = 550,
    ecUndo = 601, ecRedo, ecCut, ecPaste,
    ecBlockIndent = 610, ecBlockUnindent, ecTab, ecShiftTab,
    ecUpperCase = 620, ecLowerCase, ecToggleCase, ecTitleCase,
    ecUpperCaseBlock = 625, ecLowerCaseBlock, ecToggleCaseBlock,
    ecString = 630,
    ecAutoCompletion = 650,
    ecUserFirst = 1001,
};

// A command's stored number.
constexpr int number(EditorCommand command) { return static_cast<int>(command); }
// Added to a caret move's number, gives its selecting form.
constexpr int SelectingOffset = 100;

// The table of the 100 editor commands, identifier, number and the name the
// user sees, in the order the options dialog lists them. The identifiers are
// what the settings files store; the readable names are only shown.
class EditorCommands
{
public:
    struct Entry
    {
        const char *name;
        int number;
        const char *caption; // "Move caret up"
        EditorCommand command() const { return static_cast<EditorCommand>(number); }
    };

    static constexpr int Count = 100;

    static std::span<const Entry> table();
    // The identifier of a command number; empty when the table has none.
    static QString name(int number);
    // The command of a stored number; none for a number the table lacks.
    static std::optional<EditorCommand> command(int number);
    // The number of an identifier, matched without regard to letter case.
    static std::optional<int> number(const QString &name);
    // The readable name of a command number, in the desktop's language;
    // empty when the table has none.
    static QString caption(int number);
    static QString shownCaption(const Entry &entry);
    // The number of a readable name, matched without regard to letter case.
    static std::optional<int> numberOfCaption(const QString &caption);
    // A number of ecUserFirst or more is a command of the program's own.
    static bool isUserCommand(int number) { return number >= mf::number(EditorCommand::ecUserFirst); }
};

} // namespace mf
