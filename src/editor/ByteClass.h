#pragma once

namespace mf::bytes {

// Character tests of the tokenizers. Bytes at 0x80 and above (UTF-8
// sequences, or letters of a one-byte code page) count as word characters.
inline bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
inline bool isLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }
inline bool isAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool isHexDigit(unsigned char c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
inline bool isLetter(unsigned char c) { return isAsciiLetter(c) || c >= 0x80; }
inline bool isWordChar(unsigned char c) { return isLetter(c) || isDigit(c) || c == '_'; }

// Length of the run of spaces (line breaks included) at p.
inline int spaceRun(const char *p, int i, int n)
{
    const int start = i;
    while (i < n && isSpace(static_cast<unsigned char>(p[i])))
        ++i;
    return i - start;
}

} // namespace mf::bytes
