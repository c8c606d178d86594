#pragma once
#include "editor/StyleRuns.h"

namespace mf {

// Splits text into the elements of one language, one line at a time. The
// line's bytes (UTF-8 or one byte per character, line break included) go in
// with the state the previous line ended in; every byte is assigned to an
// element and the state at the end of the line comes back. State 0 is the
// state at the start of a document.
class Tokenizer
{
public:
    virtual ~Tokenizer() = default;
    virtual int tokenizeLine(const char *text, int length, int state, StyleRuns &out) const = 0;
};

} // namespace mf
