#pragma once
#include "editor/KeywordTable.h"
#include "editor/Tokenizer.h"

namespace mf {

// CSS: selectors and at-rule keywords (Reserved Word), property names (known:
// Property, others: Undefined Property), values (Value), numbers with their
// units (Number), colours by "#hex", by name or colour function (Color Value),
// strings, comments, punctuation (Symbol). Comments carry over to the next
// line, and so does a string whose line ends with a backslash.
//
// The state is a set of fields: the context (selector, property, value or an
// at-rule's prelude), an open comment, an open string, and how many group
// rules such as @media are open around the current rule.
class CssTokenizer : public Tokenizer
{
public:
    enum Context : int { Selector = 0, PropertyName = 1, PropertyValue = 2, AtRulePrelude = 3 };
    static constexpr int ContextMask = 3;
    static constexpr int InComment = 1 << 2;
    static constexpr int StringShift = 3; // 1: "...", 2: '...'
    static constexpr int StringMask = 3 << StringShift;
    static constexpr int DepthShift = 5;
    static constexpr int DepthMask = 7 << DepthShift;
    static constexpr int GroupPrelude = 1 << 8; // the prelude's block holds rules, not declarations
    static constexpr int BlockPrelude = 1 << 9; // the prelude's block holds declarations (@font-face)

    CssTokenizer();
    int tokenizeLine(const char *text, int length, int state, StyleRuns &out) const override;

private:
    int word(const char *p, int i, int n, int context, StyleRuns &out) const;
    KeywordTable m_properties;
    KeywordTable m_colours;
};

} // namespace mf
