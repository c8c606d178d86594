/*
 * Splits one line of CSS into styled runs, keeping all its memory in the packed state it is given
 * and returns, so lines must be handed over in order. tokenizeLine first finishes a comment or
 * string left open above, then loops, choosing a branch by the next byte and by the context field.
 * Braces, semicolons, colons and at-words move that context, and word() styles names according to
 * it. Each pass of the loop adds runs whose lengths sum to the bytes it steps over, so the runs
 * cover the line without gaps.
 */
#include "editor/CssTokenizer.h"

#include "editor/ByteClass.h"
#include "editor/LanguageKeywords.h"
#include "editor/StandardLanguages.h"

#include <cstring>

namespace mf {

using namespace bytes;

namespace {

bool isNameChar(unsigned char c)
{
    return is(c, ClassName);
}

// Swaps the two context bits and keeps the other fields. The context is not masked, so it must be
// one of the four Context values.
int withContext(int state, int context)
{
    return (state & ~CssTokenizer::ContextMask) | context;
}

int depthOf(int state)
{
    return (state & CssTokenizer::DepthMask) >> CssTokenizer::DepthShift;
}

// The depth has three bits, so it is held to 0 to 7: an eighth open group still counts as 7, and a
// stray closing brace stays at 0 instead of spilling into other fields.
int withDepth(int state, int depth)
{
    depth = depth < 0 ? 0 : depth > 7 ? 7 : depth;
    return (state & ~CssTokenizer::DepthMask) | depth << CssTokenizer::DepthShift;
}

} // namespace

CssTokenizer::CssTokenizer() : m_properties(false), m_colours(false)
{
    m_properties.add(keywords::cssProperties, 0);
    m_colours.add(keywords::cssColourNames, 0);
}

// Styles the name that starts at i and returns the index after it. The caller checks that p[i] is
// a name byte; otherwise the length would be 0 and the caller's loop would not advance.
int CssTokenizer::word(const char *p, int i, int n, int context, StyleRuns &out) const
{
    using namespace CssElement;
    int j = i;
    while (j < n && isNameChar(p[j]))
        ++j;
    // File names in values: url(images/a.png).
    if (context == PropertyValue || context == AtRulePrelude) {
        // A dot joins only when a name byte follows it, so "a.png" is one run of five bytes while
        // a dot at the end is left to the caller.
        while (j + 1 < n && p[j] == '.' && isNameChar(p[j + 1])) {
            j += 2;
            while (j < n && isNameChar(p[j]))
                ++j;
        }
    }
    const int len = j - i;
    switch (context) {
    case PropertyName: {
        // A name beginning with "--" and at least one byte more is a custom property; it counts as
        // known without being in the table.
        bool known = m_properties.contains(p + i, len) || (len > 2 && p[i] == '-' && p[i + 1] == '-');
        if (!known && len > 1 && p[i] == '-') {
            // Vendor prefixes: -webkit-transition is a transition.
            const void *dash = std::memchr(p + i + 1, '-', size_t(len - 1));
            if (dash) {
                // In "-webkit-transition" the second dash is at index 7 of the word, so the lookup
                // takes the ten bytes from index 8. The search starts after the leading dash,
                // which would otherwise be found itself.
                const int rest = int(static_cast<const char *>(dash) - p) + 1;
                known = m_properties.contains(p + rest, j - rest);
            }
        }
        out.add(len, known ? Property : UndefinedProperty);
        break;
    }
    case PropertyValue:
        out.add(len, m_colours.contains(p + i, len) ? ColorValue : Value);
        break;
    case AtRulePrelude:
        out.add(len, Value);
        break;
    default:
        out.add(len, ReservedWord);
        break;
    }
    return j;
}

int CssTokenizer::tokenizeLine(const char *p, int n, int state, StyleRuns &out) const
{
    using namespace CssElement;
    int i = 0;
    // A comment or string left open by the line before.
    if (state & InComment) {
        // The opening mark was on an earlier line, so the search starts at byte 0. The context
        // bits stay as they were, and the rule goes on where the comment interrupted it.
        const int end = blockCommentEnd(p, 0, n);
        if (end < 0) {
            out.add(n, Comment);
            return state;
        }
        out.add(end, Comment);
        i = end;
        state &= ~InComment;
    } else if (state & StringMask) {
        // The string field tells which quote can close the string: 1 for a double quote, 2 for a
        // single one.
        const char quote = ((state & StringMask) >> StringShift) == 1 ? '"' : '\'';
        bool continues = false;
        const int end = stringEnd(p, 0, n, quote, &continues);
        if (end < 0) {
            out.add(n, String);
            // A string that neither closes nor continues ends with its line. Just the string field
            // is cleared, so the next line resumes in the same context.
            return continues ? state : state & ~StringMask;
        }
        out.add(end, String);
        i = end;
        state &= ~StringMask;
    }

    // From here on the comment and string fields are both clear, which is why the branches below
    // can set them with a plain OR.
    while (i < n) {
        const auto c = static_cast<unsigned char>(p[i]);
        const int context = state & ContextMask;
        if (isSpace(c)) {
            const int len = spaceRun(p, i, n);
            out.add(len, Space);
            i += len;
        } else if (c == '/' && i + 1 < n && p[i + 1] == '*') {
            const int end = blockCommentEnd(p, i + 2, n);
            if (end < 0) {
                out.add(n - i, Comment);
                return state | InComment;
            }
            out.add(end - i, Comment);
            i = end;
        } else if (c == '"' || c == '\'') {
            bool continues = false;
            const int end = stringEnd(p, i + 1, n, char(c), &continues);
            if (end < 0) {
                out.add(n - i, String);
                if (continues)
                    return state | (c == '"' ? 1 : 2) << StringShift;
                return state;
            }
            out.add(end - i, String);
            i = end;
        } else if (c == '{') {
            out.add(1, Symbol);
            ++i;
            // For "@media print { a { color: red } }" the first brace returns to Selector at depth
            // 1 and the second goes to PropertyName. The first closing brace ends the declarations
            // and leaves the depth at 1; the second is met in Selector context and brings it back
            // to 0.
            if (context == AtRulePrelude && (state & GroupPrelude))
                state = withDepth(withContext(state, Selector), depthOf(state) + 1);
            else if (context == Selector || context == AtRulePrelude)
                state = withContext(state, PropertyName);
            state &= ~(GroupPrelude | BlockPrelude);
        } else if (c == '}') {
            out.add(1, Symbol);
            ++i;
            // A closing brace met among selectors ends a group rule; in the other contexts it ends
            // a block that did not raise the depth.
            if (context == Selector)
                state = withDepth(state, depthOf(state) - 1);
            state = withContext(state, Selector);
        } else if (c == ';') {
            out.add(1, Symbol);
            ++i;
            // In a prelude the semicolon ends an at-rule without a block, such as @import, so its
            // flags are dropped before the next selector.
            if (context == PropertyValue)
                state = withContext(state, PropertyName);
            else if (context == AtRulePrelude)
                state = withContext(state & ~(GroupPrelude | BlockPrelude), Selector);
        } else if (c == '@' && i + 1 < n && isNameChar(p[i + 1])) {
            int j = i + 1;
            while (j < n && isNameChar(p[j]))
                ++j;
            // Lower case lets "@MEDIA" match the names compared below. At-words outside Selector
            // context are coloured too but leave the context alone.
            const QByteArray name = QByteArray(p + i + 1, j - i - 1).toLower();
            out.add(j - i, ReservedWord);
            i = j;
            if (context == Selector) {
                state = withContext(state, AtRulePrelude);
                if (name == "media" || name == "supports" || name == "document" || name == "layer"
                    || name == "container" || name == "-moz-document")
                    state |= GroupPrelude;
                else
                    state |= BlockPrelude;
            }
        } else if (c == '!' && context == PropertyValue) {
            // Blanks may stand between the mark and its word: "! important" gives runs of 1, 1 and
            // 9 bytes. With no word after it, only the mark is consumed and the blanks go back to
            // the loop.
            int j = i + 1;
            while (j < n && isSpace(p[j]))
                ++j;
            const int wordStart = j;
            while (j < n && isNameChar(p[j]))
                ++j;
            out.add(1, Symbol);
            if (j > wordStart) {
                out.add(wordStart - i - 1, Space);
                out.add(j - wordStart, ReservedWord);
            } else {
                j = i + 1;
            }
            i = j;
        } else if (context == PropertyValue || context == AtRulePrelude) {
            // Zero stands in for the byte after the line's last one, so the tests below need no
            // bounds check for it.
            const unsigned char c1 = i + 1 < n ? p[i + 1] : 0;
            // Only the first byte after "#" must be a hex digit; the run then takes the whole
            // name, as in "#1e90ff" with 7 bytes.
            if (c == '#' && isHexDigit(c1) && context == PropertyValue) {
                int j = i + 1;
                while (j < n && isNameChar(p[j]))
                    ++j;
                out.add(j - i, ColorValue);
                i = j;
            } else if (isDigit(c) || (c == '.' && isDigit(c1))
                       || ((c == '-' || c == '+') && (isDigit(c1) || (c1 == '.' && i + 2 < n && isDigit(p[i + 2]))))) {
                // Digits and dots come first, then letters or "%", so "-1.5em" is a single run.
                // This branch stands before the one for names, so a byte that could begin either
                // is tried as a number first.
                int j = i + 1;
                while (j < n && (isDigit(p[j]) || p[j] == '.'))
                    ++j;
                while (j < n && (isAsciiLetter(p[j]) || p[j] == '%'))
                    ++j;
                out.add(j - i, Number);
                i = j;
            } else if (isNameChar(c)) {
                i = word(p, i, n, context, out);
            } else if (c == ':' && context == AtRulePrelude) {
                out.add(1, Symbol);
                ++i;
            } else {
                out.add(1, c == ':' || c == ',' || c == '(' || c == ')' || c == '/' || c == '*' || c == '+'
                                   || c == '=' || c == '>' || c == '<'
                               ? Symbol
                               : Text);
                ++i;
            }
        } else if (context == PropertyName) {
            if (isNameChar(c)) {
                i = word(p, i, n, context, out);
            } else if (c == ':') {
                out.add(1, Symbol);
                ++i;
                state = withContext(state, PropertyValue);
            } else {
                out.add(1, Text);
                ++i;
            }
        } else { // Selector
            // "a:hover" becomes two runs of the same element, "a" and ":hover". The test for a
            // second colon lets "::before" start here as well.
            if (isNameChar(c) || ((c == '.' || c == '#' || c == ':') && i + 1 < n
                                  && (isNameChar(p[i + 1]) || p[i + 1] == ':'))) {
                int j = i;
                while (j < n && (p[j] == '.' || p[j] == '#' || p[j] == ':'))
                    ++j;
                while (j < n && isNameChar(p[j]))
                    ++j;
                out.add(j - i, ReservedWord);
                i = j;
            } else {
                out.add(1, Symbol);
                ++i;
            }
        }
    }
    // The context survives the line break, so a value or selector may go on in the next line.
    return state;
}

} // namespace mf
