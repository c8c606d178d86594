#pragma once
#include <QString>
#include <optional>
#include <span>

namespace mf {

// The editor's command numbers. The stored key bindings and the options
// dialog name commands by these identifiers and numbers, so they never change.
namespace EditorCommand {
enum : int {
    ecNone = 0,
    ecLeft = 1, ecRight, ecUp, ecDown, ecWordLeft, ecWordRight, ecLineStart, ecLineEnd,
    ecPageUp, ecPageDown, ecPageLeft, ecPageRight, ecPageTop, ecPageBottom,
    ecEditorTop, ecEditorBottom, ecGotoXY,
    ecSelection = 100, // added to a caret move gives its selecting form
    ecSelLeft = ecLeft + ecSelection, ecSelRight, ecSelUp, ecSelDown, ecSelWordLeft, ecSelWordRight,
    ecSelLineStart, ecSelLineEnd, ecSelPageUp, ecSelPageDown, ecSelPageLeft, ecSelPageRight,
    ecSelPageTop, ecSelPageBottom, ecSelEditorTop, ecSelEditorBottom, ecSelGotoXY,
    ecSelectAll = 199,
    ecCopy = 201,
    ecScrollUp = 211, ecScrollDown, ecScrollLeft, ecScrollRight,
    ecInsertMode = 221, ecOverwriteMode, ecToggleMode,
    ecNormalSelect = 231, ecColumnSelect, ecLineSelect,
    ecMatchBracket = 250, ecCommentBlock,
    ecGotoMarker0 = 301, ecGotoMarker9 = 310,
    ecSetMarker0 = 351, ecSetMarker9 = 360,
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
} // namespace EditorCommand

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
    };

    static constexpr int Count = 100;

    static std::span<const Entry> table();
    // The identifier of a command number; empty when the table has none.
    static QString name(int number);
    // The number of an identifier, matched without regard to letter case.
    static std::optional<int> number(const QString &name);
    // The readable name of a command number; empty when the table has none.
    static QString caption(int number);
    // The number of a readable name, matched without regard to letter case.
    static std::optional<int> numberOfCaption(const QString &caption);
    // A number of ecUserFirst or more is a command of the program's own.
    static bool isUserCommand(int number) { return number >= EditorCommand::ecUserFirst; }
};

} // namespace mf
