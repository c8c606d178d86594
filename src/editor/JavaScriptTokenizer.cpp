/*
 * Splits one line of script into styled runs and returns the state for the next line.
 * tokenizeLine() first finishes a comment, template or string left open by the line before, then
 * looks for a leading "-->", then takes one token after another from i. Along the way afterValue
 * records whether the last token could end a value, which decides if a "/" divides or opens a
 * regular expression; spaces and comments leave it unchanged. As in the other tokenizers, the runs
 * added must match the bytes i passes.
 */
#include "editor/JavaScriptTokenizer.h"

#include "editor/ByteClass.h"
#include "editor/LanguageKeywords.h"
#include "editor/StandardLanguages.h"

#include <cstring>

namespace mf {

using namespace bytes;

namespace {

bool isIdentStart(unsigned char c)
{
    return isLetter(c) || c == '_' || c == '$';
}

bool isIdentChar(unsigned char c)
{
    return is(c, ClassIdent);
}

// Position after a regular-expression literal whose "/" is at i, or -1 when
// the line holds no closing "/".
int regexEnd(const char *p, int i, int n)
{
    // A "/" between "[" and "]" doesn't close the literal: in "/[/]x/g" the one at 2 is passed
    // over, the one at 5 closes, and the flag brings the result to 7.
    bool inClass = false;
    for (int j = i + 1; j < n; ++j) {
        const char c = p[j];
        if (c == '\\') {
            // Skips the escaped byte, so "\/" and "\]" close nothing.
            ++j;
        } else if (isLineBreak(c)) {
            return -1;
        } else if (c == '[') {
            inClass = true;
        } else if (c == ']') {
            inClass = false;
        } else if (c == '/' && !inClass) {
            ++j;
            while (j < n && isIdentChar(p[j]))
                ++j; // flags
            return j;
        }
    }
    return -1;
}

int numberEnd(const char *p, int i, int n)
{
    int j = i;
    // "e" and "n" are excepted because "0e5" and "0n" are decimal forms, handled in the other
    // branch.
    if (p[j] == '0' && j + 1 < n && isAsciiLetter(p[j + 1]) && (p[j + 1] | 0x20) != 'e' && (p[j + 1] | 0x20) != 'n') {
        j += 2; // 0x, 0b, 0o
        while (j < n && (isHexDigit(p[j]) || p[j] == '_'))
            ++j;
    } else {
        while (j < n && (isDigit(p[j]) || p[j] == '_' || p[j] == '.'))
            ++j;
        if (j < n && (p[j] | 0x20) == 'e') {
            int k = j + 1;
            if (k < n && (p[k] == '+' || p[k] == '-'))
                ++k;
            // The exponent counts only when a digit follows: "1e+5" is taken whole, but of "2em"
            // only the "2" is, and "em" becomes a name.
            if (k < n && isDigit(p[k])) {
                j = k;
                while (j < n && isDigit(p[j]))
                    ++j;
            }
        }
    }
    if (j < n && p[j] == 'n')
        ++j; // BigInt
    return j;
}

} // namespace

JavaScriptTokenizer::JavaScriptTokenizer() : m_words(true)
{
    // The order matters: the table ignores a word it already holds, so one that is in two lists
    // keeps the element of the first.
    m_words.add(keywords::jsReservedWords, JsElement::ReservedWord);
    m_words.add(keywords::jsNonReservedWords, JsElement::NonReservedKeyword);
    m_words.add(keywords::jsEvents, JsElement::Event);
}

int JavaScriptTokenizer::tokenizeLine(const char *p, int n, int state, StyleRuns &out) const
{
    using namespace JsElement;
    int i = 0;
    if (state == BlockComment) {
        const int end = blockCommentEnd(p, 0, n);
        if (end < 0) {
            out.add(n, Comment);
            return BlockComment;
        }
        out.add(end, Comment);
        i = end;
    } else if (state != Code) {
        // Code and BlockComment are ruled out by now, so the last choice stands for StringSingle.
        const char quote = state == Template ? '`' : state == StringDouble ? '"' : '\'';
        bool continues = false;
        const int end = stringEnd(p, 0, n, quote, &continues, quote == '`');
        if (end < 0) {
            out.add(n, String);
            // An open template always goes on to the next line; a quoted string does so only when
            // stringEnd() set `continues`, and otherwise ends with its line.
            return (state == Template || continues) ? state : Code;
        }
        out.add(end, String);
        i = end;
    }

    // A "/" starts a regular expression unless it follows a value.
    bool afterValue = false;
    // "-->" at the start of a line is a comment, as in old scripts that hid
    // themselves from browsers without scripting.
    {
        int j = 0;
        while (j < n && isSpace(p[j]) && !isLineBreak(p[j]))
            ++j;
        // j is the first byte that is not a space. On a line that began by finishing a comment or
        // string it lies before i, and the test keeps those bytes from being styled twice.
        if (j >= i && j + 2 < n && p[j] == '-' && p[j + 1] == '-' && p[j + 2] == '>') {
            out.add(j - i, Space);
            out.add(n - j, Comment);
            return Code;
        }
    }
    while (i < n) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (isSpace(c)) {
            const int len = spaceRun(p, i, n);
            out.add(len, Space);
            i += len;
        } else if (isIdentStart(c)) {
            const int j = skip(p, i + 1, n, ClassIdent);
            // A negative result means the word is in no list. A reserved word such as "return"
            // leaves afterValue false, so the "/" in "return /x/" opens a literal, while in "this
            // / 2" it divides.
            const int kind = m_words.find(p + i, j - i);
            out.add(j - i, kind < 0 ? Identifier : kind);
            // After most keywords (return, typeof, case, ...) an expression follows.
            afterValue = kind != ReservedWord || (j - i == 4 && std::memcmp(p + i, "this", 4) == 0)
                         || (j - i == 5 && std::memcmp(p + i, "super", 5) == 0);
            i = j;
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(p[i + 1]))) {
            const int j = numberEnd(p, i, n);
            out.add(j - i, Number);
            i = j;
            afterValue = true;
        } else if (c == '"' || c == '\'' || c == '`') {
            bool continues = false;
            const int end = stringEnd(p, i + 1, n, char(c), &continues, c == '`');
            if (end < 0) {
                out.add(n - i, String);
                if (c == '`')
                    return Template;
                return continues ? (c == '"' ? StringDouble : StringSingle) : Code;
            }
            out.add(end - i, String);
            i = end;
            afterValue = true;
        } else if (c == '/' && i + 1 < n && p[i + 1] == '/') {
            out.add(n - i, Comment);
            return Code;
        } else if (c == '/' && i + 1 < n && p[i + 1] == '*') {
            const int end = blockCommentEnd(p, i + 2, n);
            if (end < 0) {
                out.add(n - i, Comment);
                return BlockComment;
            }
            out.add(end - i, Comment);
            i = end;
        } else if (c == '<' && i + 3 < n && p[i + 1] == '!' && p[i + 2] == '-' && p[i + 3] == '-') {
            // Unlike in HTML, "<!--" hides only the rest of this line, so the next one starts as
            // code.
            out.add(n - i, Comment);
            return Code;
        } else if (int end = (c == '/' && !afterValue) ? regexEnd(p, i, n) : -1; end > 0) {
            // Without a closing "/" on the line regexEnd() gives -1, and the "/" becomes a symbol
            // below.
            out.add(end - i, String);
            i = end;
            afterValue = true;
        } else {
            out.add(1, Symbol);
            // After a closing bracket a "/" divides, as in "(a) / b"; after any other symbol, as
            // in "= /b/", it may open a literal.
            afterValue = c == ')' || c == ']' || c == '}';
            ++i;
        }
    }
    return Code;
}

} // namespace mf
