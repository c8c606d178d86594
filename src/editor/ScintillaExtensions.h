#pragma once

namespace mf::sci {

// Messages the QScintilla built with the program (third_party/qscintilla)
// understands beyond Scintilla's own; another build of the library answers
// them with 0 and does nothing.
//
// A change made over many calls, with events handled between them, that can
// be taken back whole leaving nothing to redo. Begin answers 0 when one is
// already going (an input method's composition).
constexpr unsigned BeginTentativeChange = 9001;
constexpr unsigned CommitTentativeChange = 9002;
constexpr unsigned UndoTentativeChange = 9003;

// Room for a text that is then added a bit at a time (wParam: bytes; answers
// 1): unlike SCI_ALLOCATE, which writes all of the room at once, its memory is
// written as the text comes. TouchGap then writes bytes [wParam, wParam +
// lParam) of the room left over, which the first edit moving it would
// otherwise have to map in, and answers the room's length.
constexpr unsigned AllocateUntouched = 9004;
constexpr unsigned TouchGap = 9005;

// Room for wParam lines in all in the line starts (answers 1): a text whose
// line count is guessed before it is added then grows them without copies.
constexpr unsigned AllocateLines = 9006;

} // namespace mf::sci
