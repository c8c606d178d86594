#pragma once
#include "editor/KeywordTable.h"
#include "editor/Tokenizer.h"

namespace mf {

// HTML: tags with their names (known ones as Reserved Word, others as Unknown
// Word), attribute names (Identifier) and values (Value), the tag punctuation
// (Symbol), entities such as "&amp;" (Escape Ampersand), comments, and the
// text between tags. Comments and quoted attribute values carry over to the
// next line, and so does an open tag.
class HtmlTokenizer : public Tokenizer
{
public:
    enum State : int {
        Text = 0,
        Comment = 1,
        InTag = 2,       // after the tag name: attributes
        AfterEquals = 3, // an attribute's "=" seen, its value to come
        ValueDouble = 4, // inside a "..." value
        ValueSingle = 5, // inside a '...' value
    };

    HtmlTokenizer();
    int tokenizeLine(const char *text, int length, int state, StyleRuns &out) const override;

private:
    int entityLength(const char *p, int i, int n) const;
    KeywordTable m_tags;
};

} // namespace mf
