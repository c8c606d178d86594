/*
 * Splits one line of HTML into styled runs and returns the state in which the next line starts.
 * tokenizeLine() switches on that state: text leads into a comment or a tag, a "=" in a tag leads
 * to a value, and the end of each leads back. Each branch adds as many bytes to `out` as it moves
 * i, so the runs cover the line without gaps; keep the two in step. Nothing else is remembered
 * between calls, as the tag table is filled once, in the constructor.
 */
#include "editor/HtmlTokenizer.h"

#include "editor/ByteClass.h"
#include "editor/LanguageKeywords.h"
#include "editor/StandardLanguages.h"

#include <cstring>

namespace mf {

using namespace bytes;

namespace {

// Position just after the "-->" that closes a comment, searched from i, or -1.
int commentEnd(const char *p, int i, int n)
{
    while (i + 2 < n) {
        // Leaving out the last two bytes keeps p[i + 1] and p[i + 2] inside the line.
        const void *dash = std::memchr(p + i, '-', size_t(n - i - 2));
        if (!dash)
            return -1;
        i = int(static_cast<const char *>(dash) - p);
        if (p[i + 1] == '-' && p[i + 2] == '>')
            return i + 3;
        // Moves on by one byte only: in "--->" the dash at 0 fails, the one at 1 matches, and the
        // result is 4.
        ++i;
    }
    return -1;
}

// Position just after the closing quote, searched from i, or -1.
int quoteEnd(const char *p, int i, int n, char quote)
{
    // With i equal to n, as after a quote that is the last byte of the line, the range is empty
    // and the result is -1.
    const void *q = std::memchr(p + i, quote, size_t(n - i));
    return q ? int(static_cast<const char *>(q) - p) + 1 : -1;
}

bool isTagNameChar(unsigned char c)
{
    return isWordChar(c) || c == '-' || c == ':' || c == '.';
}

// Ends the attributes of a tag: any byte that cannot be part of a name there.
bool isTagDelimiter(unsigned char c)
{
    return isSpace(c) || c == '>' || c == '=' || c == '/' || c == '"' || c == '\'' || c == '<' || c == '?';
}

} // namespace

HtmlTokenizer::HtmlTokenizer() : m_tags(false)
{
    // The value 0 is never read: the tokenizer only asks whether the table contains a name.
    m_tags.add(keywords::htmlTags, 0);
}

int HtmlTokenizer::entityLength(const char *p, int i, int n) const
{
    // "&name;", "&#123;" or "&#x1F;" starting at i.
    int j = i + 1;
    // Returns the length with "&" and ";", or 0 when this is no entity. In "&#x1F;" j stops at 5,
    // on the ";", and the result is 6. Names are checked for their form only, not against a list.
    if (j < n && p[j] == '#') {
        ++j;
        const bool hex = j < n && (p[j] | 0x20) == 'x';
        if (hex)
            ++j;
        const int digits = j;
        while (j < n && (hex ? isHexDigit(p[j]) : isDigit(p[j])))
            ++j;
        if (j == digits)
            return 0;
    } else {
        const int name = j;
        while (j < n && (isAsciiLetter(p[j]) || isDigit(p[j])))
            ++j;
        // Digits may follow but not lead: "&frac12;" passes, "&1a;" does not.
        if (j == name || !isAsciiLetter(p[name]))
            return 0;
    }
    return (j < n && p[j] == ';') ? j + 1 - i : 0;
}

int HtmlTokenizer::tokenizeLine(const char *p, int n, int state, StyleRuns &out) const
{
    using namespace HtmlElement;
    int i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(p[i]);
        switch (state) {
        // Comment and Text each name both a state and an element. Unqualified they mean the
        // class's State, which hides the names brought in by the using directive, so the elements
        // need the HtmlElement:: prefix.
        case Comment: {
            const int end = commentEnd(p, i, n);
            if (end < 0) {
                out.add(n - i, HtmlElement::Comment);
                return Comment;
            }
            out.add(end - i, HtmlElement::Comment);
            i = end;
            state = Text;
            break;
        }
        case ValueDouble:
        case ValueSingle: {
            const int end = quoteEnd(p, i, n, state == ValueDouble ? '"' : '\'');
            if (end < 0) {
                out.add(n - i, Value);
                return state;
            }
            out.add(end - i, Value);
            i = end;
            state = InTag;
            break;
        }
        case InTag:
        case AfterEquals:
            // Spaces leave the state alone, so a value may follow its "=" after blanks or even on
            // the next line.
            if (isSpace(c)) {
                const int len = spaceRun(p, i, n);
                out.add(len, Space);
                i += len;
            } else if (c == '>') {
                out.add(1, Symbol);
                ++i;
                state = Text;
            } else if ((c == '/' || c == '?') && i + 1 < n && p[i + 1] == '>') {
                out.add(2, Symbol);
                i += 2;
                state = Text;
            } else if (c == '"' || c == '\'') {
                const int end = quoteEnd(p, i + 1, n, char(c));
                if (end < 0) {
                    out.add(n - i, Value);
                    // The returned state remembers which quote is open, so the other kind doesn't
                    // end the value on a later line.
                    return c == '"' ? ValueDouble : ValueSingle;
                }
                out.add(end - i, Value);
                i = end;
                state = InTag;
            } else if (state == AfterEquals) {
                // An unquoted value runs to a space or the end of the tag.
                int j = i;
                // This branch comes before those for "=", "/" and "?", so in href=/a?b=1 all of
                // "/a?b=1" is one value.
                while (j < n && !isSpace(p[j]) && p[j] != '>')
                    ++j;
                out.add(j - i, Value);
                i = j;
                state = InTag;
            } else if (c == '=') {
                out.add(1, Symbol);
                ++i;
                state = AfterEquals;
            } else if (c == '/' || c == '<' || c == '?') {
                out.add(1, Symbol);
                ++i;
            } else {
                // Delimiters were all handled above, so this byte belongs to the name and the loop
                // always advances.
                int j = i + 1;
                while (j < n && !isTagDelimiter(p[j]))
                    ++j;
                out.add(j - i, Identifier);
                i = j;
            }
            break;
        default: // Text
            if (isSpace(c)) {
                const int len = spaceRun(p, i, n);
                out.add(len, Space);
                i += len;
            } else if (c == '<') {
                // Zero stands for a byte beyond the end of the line; it matches none of the tests
                // below, so a "<" at the very end becomes text.
                const unsigned char c1 = i + 1 < n ? p[i + 1] : 0;
                const unsigned char c2 = i + 2 < n ? p[i + 2] : 0;
                if (c1 == '!' && c2 == '-' && i + 3 < n && p[i + 3] == '-') {
                    out.add(4, HtmlElement::Comment);
                    i += 4;
                    state = Comment;
                } else if (isAsciiLetter(c1) || (c1 == '!' && isAsciiLetter(c2))) {
                    out.add(1, Symbol);
                    // The "!" is part of the word looked up: for "<!DOCTYPE" j stops at 9 and the
                    // word has 8 bytes.
                    int j = i + 1 + (c1 == '!' ? 1 : 0);
                    while (j < n && isTagNameChar(p[j]))
                        ++j;
                    out.add(j - i - 1, m_tags.contains(p + i + 1, j - i - 1) ? ReservedWord : UnknownWord);
                    i = j;
                    state = InTag;
                } else if (c1 == '/' && isAsciiLetter(c2)) {
                    out.add(2, Symbol);
                    int j = i + 2;
                    while (j < n && isTagNameChar(p[j]))
                        ++j;
                    out.add(j - i - 2, m_tags.contains(p + i + 2, j - i - 2) ? ReservedWord : UnknownWord);
                    i = j;
                    state = InTag;
                } else if (c1 == '?') {
                    // No name is looked up here, so the "xml" of "<?xml" becomes an Identifier in
                    // the InTag state.
                    out.add(2, Symbol);
                    i += 2;
                    state = InTag;
                } else {
                    // A "<" that opens nothing, as in "a < b", is plain text.
                    out.add(1, HtmlElement::Text);
                    ++i;
                }
            } else if (c == '&') {
                const int len = entityLength(p, i, n);
                // A "&" that starts no entity is taken as one byte of text, so i still moves on.
                out.add(len ? len : 1, len ? EscapeAmpersand : HtmlElement::Text);
                i += len ? len : 1;
            } else {
                int j = i + 1;
                while (j < n && !is(static_cast<unsigned char>(p[j]), ClassTextStop))
                    ++j;
                out.add(j - i, HtmlElement::Text);
                i = j;
            }
            break;
        }
    }
    return state;
}

} // namespace mf
