#pragma once
#include "editor/KeywordTable.h"
#include "editor/Tokenizer.h"

namespace mf {

// JavaScript: keywords and literals (Reserved Word), built-in objects and
// globals (Non-reserved Keyword), event handler names such as onclick
// (Event), other names (Identifier), numbers, strings (quoted, template and
// regular-expression literals), comments, operators and punctuation (Symbol).
// Block comments and template strings carry over to the next line, and so
// does a quoted string whose line ends with a backslash.
class JavaScriptTokenizer : public Tokenizer
{
public:
    enum State : int { Code = 0, BlockComment = 1, Template = 2, StringDouble = 3, StringSingle = 4 };

    JavaScriptTokenizer();
    int tokenizeLine(const char *text, int length, int state, StyleRuns &out) const override;

private:
    KeywordTable m_words; // value: element index
};

} // namespace mf
