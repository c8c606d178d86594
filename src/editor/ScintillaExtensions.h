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

} // namespace mf::sci
