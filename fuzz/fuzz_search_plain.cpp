// Plain search: a replace-all, forwards or backwards, over the whole text or
// from the caret, gives the text and count of a simple reference that tries
// every character position in turn.
#include "SearchFuzz.h"

#include "search/ByteText.h"
#include "search/MemoryTextBuffer.h"
#include "search/PlainSearchEngine.h"
#include "search/SearchReplace.h"

namespace {

using namespace mf;

// Letter case folded the way the search compares: simple case folding, but
// never across the ASCII border, and in a Latin-1 text only within Latin-1.
char32_t fold(char32_t c, bool utf8)
{
    const char32_t f = QChar::toCaseFolded(c);
    // A fold that crosses the ASCII border is dropped: the Kelvin sign U+212A folds to k, so it
    // stays itself and doesn't match k. In a Latin-1 text, U+00B5 would fold to U+03BC, which that
    // encoding can't hold, so it too stays itself.
    if ((c >= 0x80) != (f >= 0x80) || (!utf8 && f > 0xFF))
        return c;
    return f;
}

struct Result
{
    QByteArray text;
    int count = 0;
};

// Collects the matches as ascending character indexes, then rebuilds the text from the untouched
// original, so inserted text is never searched. With entire set the caret has no effect, but
// backwards still decides which of two overlapping matches wins.
Result reference(const mff::SearchCase &c, qint64 caret, bool backwards, bool entire)
{
    const mff::Chars chars = mff::splitChars(c.text, c.utf8);
    const int n = int(chars.code.size());
    std::vector<char32_t> needle;
    for (qsizetype i = 0; i < c.search.size(); ++i) {
        char32_t cp = c.search[i].unicode();
        // The text is compared by code point, so a surrogate pair becomes one needle entry and its
        // second half is skipped; an emoji gives m = 1, not 2.
        if (c.search[i].isHighSurrogate() && i + 1 < c.search.size())
            cp = QChar::surrogateToUcs4(c.search[i], c.search[i + 1]), ++i;
        needle.push_back(cp);
    }
    const int m = int(needle.size());
    // An empty needle, one with a line break, or one with a character past U+00FF in a Latin-1
    // text matches nowhere.
    bool findable = m > 0;
    for (char32_t cp : needle)
        findable = findable && cp != '\r' && cp != '\n' && (c.utf8 || cp <= 0xFF);

    auto matchAt = [&](int p) {
        if (!findable || p < 0 || p + m > n)
            return false;
        for (int k = 0; k < m; ++k) {
            const char32_t a = chars.code[size_t(p + k)], b = needle[size_t(k)];
            if (c.matchCase ? a != b : fold(a, c.utf8) != fold(b, c.utf8))
                return false;
        }
        // The neighbours are looked up in the whole text, so a character on the far side of the
        // caret can still rule out a whole-word match.
        if (c.wholeWords && ((p > 0 && ByteText::isWordChar(chars.code[size_t(p - 1)])) ||
                             (p + m < n && ByteText::isWordChar(chars.code[size_t(p + m)]))))
            return false;
        return true;
    };

    // The caret as a character index.
    int caretChar = 0;
    // Stops at n when the caret is at the end of the text.
    while (caretChar < n && chars.offset[size_t(caretChar)] < caret)
        ++caretChar;
    const int from = entire || backwards ? 0 : caretChar;
    const int to = entire || !backwards ? n : caretChar;

    std::vector<int> starts;
    // Matches never overlap, and the direction matters: for aa in aaa, forwards takes index 0 and
    // leaves the last a, backwards takes index 1 and leaves the first.
    if (!backwards) {
        for (int p = from; p + m <= to;)
            if (matchAt(p))
                starts.push_back(p), p += m;
            else
                ++p;
    } else {
        // Here e is the end of a candidate, so a match may touch the caret but not cross it.
        // Inserting at the front keeps starts ascending, as the rebuild below needs.
        for (int e = to; e - m >= from;)
            if (matchAt(e - m))
                starts.insert(starts.begin(), e - m), e -= m;
            else
                --e;
    }
    Result r;
    r.count = int(starts.size());
    const QByteArray with = ByteText::encode(c.replace, c.utf8);
    int at = 0;
    for (int s : starts) {
        // Indexes count characters; chars.offset turns them into byte positions for mid.
        r.text += c.text.mid(chars.offset[size_t(at)], chars.offset[size_t(s)] - chars.offset[size_t(at)]) + with;
        at = s + m;
    }
    // Copies the tail, or the whole text when nothing matched; at may equal n, so chars.offset
    // needs an entry for the end.
    r.text += c.text.mid(chars.offset[size_t(at)]);
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QStringList searchPieces = {
        QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("k"), QStringLiteral("K"),
        QStringLiteral(" "), QStringLiteral("_"), QStringLiteral("."), QStringLiteral("é"), QStringLiteral("É"),
        QStringLiteral("ß"), QStringLiteral("ÿ"), QStringLiteral("€"), QStringLiteral("😀"), QStringLiteral("\n"),
        QStringLiteral("aa"), QStringLiteral("ab")};
    static const QStringList replacePieces = {QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("é"),
                                              QStringLiteral("€"), QStringLiteral("\n")};
    mff::Input in(data, size);
    const mff::SearchCase c = mff::searchCase(in, searchPieces, replacePieces);
    const mff::Chars chars = mff::splitChars(c.text, c.utf8);
    const qint64 caret = chars.offset[c.caretPick % chars.offset.size()];

    // Bit 0 picks the direction and bit 1 the scope, so 0 and 1 start from the caret, 2 and 3
    // cover the whole text.
    for (int kind = 0; kind < 4; ++kind) {
        const bool backwards = kind & 1, entire = kind & 2;
        // A new buffer for each pass, since the replace-all edits it.
        MemoryTextBuffer buffer(c.text, c.utf8);
        buffer.setSelection(caret, caret);
        PlainSearchEngine engine;
        const quint8 options = ssoReplace | ssoReplaceAll | (c.matchCase ? ssoMatchCase : 0) |
                               (c.wholeWords ? ssoWholeWord : 0) | (backwards ? ssoBackwards : 0) |
                               (entire ? ssoEntireScope : 0);
        const int count = SearchReplace::run(buffer, engine, c.search, c.replace, options);
        const Result expected = c.search.isEmpty() ? Result{c.text, 0} : reference(c, caret, backwards, entire);
        // The count is compared too, because replacing a by a leaves the text equal whatever was
        // found.
        MF_FUZZ_CHECK(buffer.text() == expected.text && count == expected.count,
                      "replacing" << c.search << "by" << c.replace << "in" << mff::show(c.text) << "utf8" << c.utf8
                                  << "case" << c.matchCase << "words" << c.wholeWords << "backwards" << backwards
                                  << "entire" << entire << "caret" << caret << "gave" << mff::show(buffer.text())
                                  << count << "expected" << mff::show(expected.text) << expected.count);
    }
    return 0;
}
