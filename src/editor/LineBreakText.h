#pragma once
#include "settings/EditorProperties.h"

#include <QByteArray>

namespace mf {

class CodeEditor;

// What Enter puts in place of the selection: the document's line break, then
// with "Auto indent" the leading blanks of the line the selection starts on,
// up to its start (autoIndentOf).
QByteArray lineBreakText(CodeEditor &editor, EditorOptions options);

} // namespace mf
