#pragma once
#include <cstring>

namespace mf::bytes {

// Character classes of the tokenizers, looked up in one table. Bytes at 0x80
// and above (UTF-8 sequences, or letters of a one-byte code page) count as
// letters.
enum : unsigned char {
    ClassSpace = 1,     // blank or line break
    ClassLetter = 2,    // ASCII letter or byte >= 0x80
    ClassDigit = 4,
    ClassHex = 8,
    ClassWord = 16,     // letter, digit or "_"
    ClassIdent = 32,    // word character or "$"
    ClassName = 64,     // word character or "-"
    ClassTextStop = 128 // ends a run of HTML text: blank, line break, "<", "&"
};

struct ClassTable
{
    unsigned char bits[256] = {};
    constexpr ClassTable()
    {
        for (int c = 0; c < 256; ++c) {
            unsigned char b = 0;
            const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
            const bool digit = c >= '0' && c <= '9';
            const bool hex = digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            const bool word = letter || digit || c == '_';
            if (space)
                b |= ClassSpace | ClassTextStop;
            if (letter)
                b |= ClassLetter;
            if (digit)
                b |= ClassDigit;
            if (hex)
                b |= ClassHex;
            if (word)
                b |= ClassWord | ClassIdent | ClassName;
            if (c == '$')
                b |= ClassIdent;
            if (c == '-')
                b |= ClassName;
            if (c == '<' || c == '&')
                b |= ClassTextStop;
            bits[c] = b;
        }
    }
};

inline constexpr ClassTable classTable{};

inline bool is(unsigned char c, unsigned char cls) { return classTable.bits[c] & cls; }
inline bool isSpace(unsigned char c) { return is(c, ClassSpace); }
inline bool isLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }
inline bool isAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool isHexDigit(unsigned char c) { return is(c, ClassHex); }
inline bool isLetter(unsigned char c) { return is(c, ClassLetter); }
inline bool isWordChar(unsigned char c) { return is(c, ClassWord); }

// Position after the run of bytes of class cls that starts at i.
inline int skip(const char *p, int i, int n, unsigned char cls)
{
    while (i < n && is(static_cast<unsigned char>(p[i]), cls))
        ++i;
    return i;
}

// Length of the run of spaces (line breaks included) at p.
inline int spaceRun(const char *p, int i, int n)
{
    return skip(p, i, n, ClassSpace) - i;
}

// Position after the "*/" that ends a block comment, searched from i; -1 when
// the line holds none.
inline int blockCommentEnd(const char *p, int i, int n)
{
    while (i + 1 < n) {
        const void *star = std::memchr(p + i, '*', size_t(n - i - 1));
        if (!star)
            return -1;
        i = int(static_cast<const char *>(star) - p);
        if (p[i + 1] == '/')
            return i + 2;
        ++i;
    }
    return -1;
}

// Position after the closing quote of a string body starting at i, or -1 when
// the line ends first. *continues is set when a backslash before the line
// break carries the string on; a string that spansLines (a JavaScript
// template) simply goes on at the break.
inline int stringEnd(const char *p, int i, int n, char quote, bool *continues, bool spansLines = false)
{
    *continues = false;
    while (i < n) {
        const char c = p[i];
        if (c == quote)
            return i + 1;
        if (c == '\\') {
            if (i + 1 < n && isLineBreak(p[i + 1])) {
                *continues = true;
                return -1;
            }
            i += 2;
            continue;
        }
        if (isLineBreak(c) && !spansLines)
            return -1;
        ++i;
    }
    return -1;
}

} // namespace mf::bytes
