// Regular-expression search, line by line:
// - a replace-all over the whole text gives the text and count of a reference
//   that runs the expression over each line on its own (whatever the engine
//   does to go faster); texts where the expression matches empty are left
//   out, since a replace-all may treat those in more than one sound way;
// - a backward search from a caret finds a real match of the whole line (one
//   the expression gives at that place with the line after the caret in
//   view), before the caret, and finds one whenever the line-by-line matches
//   include one that ends before the caret.
#include "SearchFuzz.h"

#include "common/Error.h"
#include "search/ByteText.h"
#include "search/MemoryTextBuffer.h"
#include "search/RegexSearchEngine.h"
#include "search/SearchReplace.h"

#include <QRegularExpression>

namespace {

using namespace mf;

struct Line
{
    qint64 start = 0;         // byte offset in the text
    QByteArray bytes;
    QString subject;
    std::vector<qint64> byteOf; // byte offset in the line of each UTF-16 unit, and of the end
};

Line lineOf(const QByteArray &text, std::pair<qint64, qint64> range, bool utf8)
{
    Line l;
    l.start = range.first;
    l.bytes = text.mid(range.first, range.second - range.first);
    l.subject = ByteText::decode(l.bytes, utf8);
    qint64 b = 0;
    for (qsizetype i = 0; i < l.subject.size(); ++i) {
        l.byteOf.push_back(b);
        const char16_t u = l.subject[i].unicode();
        if (!utf8 || u < 0x80)
            b += 1;
        else if (u < 0x800)
            b += 2;
        else if (QChar::isHighSurrogate(u))
            l.byteOf.push_back(b + 2), b += 4, ++i;
        else
            b += 3;
    }
    l.byteOf.push_back(b);
    return l;
}

// The replacement as documented: $0-$9 and \0-\9 stand for groups, $$ and \\
// for one dollar or backslash, anything else for itself.
QByteArray expand(const QString &replace, const Line &l, const QRegularExpressionMatch &m, bool utf8)
{
    QByteArray out;
    QString literal;
    for (qsizetype i = 0; i < replace.size(); ++i) {
        const QChar ch = replace[i];
        const QChar next = i + 1 < replace.size() ? replace[i + 1] : QChar();
        if ((ch == QLatin1Char('$') || ch == QLatin1Char('\\')) && next.unicode() >= '0' && next.unicode() <= '9') {
            out += ByteText::encode(literal, utf8);
            literal.clear();
            const int g = next.unicode() - '0';
            if (g <= m.lastCapturedIndex() && m.capturedStart(g) >= 0)
                out += l.bytes.mid(l.byteOf[size_t(m.capturedStart(g))],
                                   l.byteOf[size_t(m.capturedEnd(g))] - l.byteOf[size_t(m.capturedStart(g))]);
            ++i;
        } else if ((ch == QLatin1Char('$') || ch == QLatin1Char('\\')) && next == ch) {
            literal += ch;
            ++i;
        } else {
            literal += ch;
        }
    }
    return out + ByteText::encode(literal, utf8);
}

// Every match of a line, left to right; after an empty match the next try
// starts one character on. Sets sawEmpty when one was empty.
std::vector<QRegularExpressionMatch> lineMatches(const QRegularExpression &re, const Line &l, bool *sawEmpty)
{
    std::vector<QRegularExpressionMatch> all;
    qsizetype at = 0;
    while (at <= l.subject.size()) {
        const QRegularExpressionMatch m = re.match(l.subject, at);
        if (!m.hasMatch())
            break;
        all.push_back(m);
        at = m.capturedEnd();
        if (m.capturedLength() == 0) {
            *sawEmpty = true;
            at += at < l.subject.size() && l.subject[at].isHighSurrogate() ? 2 : 1;
        }
    }
    return all;
}

QString describe(const mff::SearchCase &c)
{
    return QStringLiteral("pattern ") + c.search + QStringLiteral(" replace ") + c.replace + QStringLiteral(" text ") +
           mff::show(c.text) + QStringLiteral(" utf8 ") + QString::number(c.utf8) + QStringLiteral(" case ") +
           QString::number(c.matchCase);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QStringList searchPieces = {
        QStringLiteral("a"),    QStringLiteral("A"),   QStringLiteral("b"),   QStringLiteral("k"),   QStringLiteral("é"),
        QStringLiteral("😀"),   QStringLiteral(" "),   QStringLiteral("."),   QStringLiteral("*"),   QStringLiteral("+"),
        QStringLiteral("?"),    QStringLiteral("|"),   QStringLiteral("("),   QStringLiteral(")"),   QStringLiteral("^"),
        QStringLiteral("$"),    QStringLiteral("\\b"), QStringLiteral("\\w"), QStringLiteral("\\s"), QStringLiteral("[ab]"),
        QStringLiteral("[^a]"), QStringLiteral("{2}"), QStringLiteral("(?="), QStringLiteral("(?!"), QStringLiteral("(?<="),
        QStringLiteral("\\1"),  QStringLiteral("\\R"), QStringLiteral("\\n"), QStringLiteral("\\r"), QStringLiteral("[\\s\\S]"),
        QStringLiteral("\\z"),  QStringLiteral("\\A"), QStringLiteral("(?i)"), QStringLiteral("a++"), QStringLiteral("\\N")};
    static const QStringList replacePieces = {QStringLiteral("x"), QStringLiteral("$0"), QStringLiteral("$1"),
                                              QStringLiteral("\\2"), QStringLiteral("$$"), QStringLiteral("\\"),
                                              QStringLiteral("é")};
    mff::Input in(data, size);
    const mff::SearchCase c = mff::searchCase(in, searchPieces, replacePieces);
    if (c.search.isEmpty())
        return 0;
    // Verbs, \G and \K make a match depend on where the search began, which
    // the reference can't mirror.
    if (c.search.contains(QLatin1String("(*")) || c.search.contains(QLatin1String("\\G")) ||
        c.search.contains(QLatin1String("\\K")))
        return 0;
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!c.matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression re(c.search, options);

    const QByteArray &text = c.text;
    std::vector<Line> lines;
    for (const auto &range : mff::splitLines(text))
        lines.push_back(lineOf(text, range, c.utf8));

    // Replace-all over the whole text.
    {
        MemoryTextBuffer buffer(text, c.utf8);
        RegexSearchEngine engine;
        int count = 0;
        try {
            count = SearchReplace::run(buffer, engine, c.search, c.replace,
                                       ssoReplace | ssoReplaceAll | ssoEntireScope | (c.matchCase ? ssoMatchCase : 0));
        } catch (const Error &) {
            MF_FUZZ_CHECK(!re.isValid(), "a valid expression was refused:" << describe(c));
            return 0;
        }
        MF_FUZZ_CHECK(re.isValid(), "an invalid expression was taken:" << describe(c));
        bool sawEmpty = false;
        QByteArray expected;
        int expectedCount = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line &l = lines[i];
            qint64 at = 0;
            for (const QRegularExpressionMatch &m : lineMatches(re, l, &sawEmpty)) {
                const qint64 s = l.byteOf[size_t(m.capturedStart())];
                expected += l.bytes.mid(at, s - at) + expand(c.replace, l, m, c.utf8);
                at = l.byteOf[size_t(m.capturedEnd())];
                ++expectedCount;
            }
            expected += l.bytes.mid(at);
            // The line break as it was.
            const qint64 next = i + 1 < lines.size() ? lines[i + 1].start : text.size();
            expected += text.mid(l.start + l.bytes.size(), next - l.start - l.bytes.size());
        }
        if (!sawEmpty)
            MF_FUZZ_CHECK(buffer.text() == expected && count == expectedCount,
                          "replace-all gave" << mff::show(buffer.text()) << count << "expected" << mff::show(expected)
                                             << expectedCount << describe(c));
    }

    // A backward search from the caret.
    const mff::Chars chars = mff::splitChars(text, c.utf8);
    const qint64 caret = chars.offset[c.caretPick % chars.offset.size()];
    MemoryTextBuffer buffer(text, c.utf8);
    RegexSearchEngine engine;
    engine.prepare(c.search, c.matchCase, false, c.utf8);
    const std::optional<SearchMatch> found = engine.findBackward(buffer, 0, caret, false);

    // The last line whose own matches include one that ends before the caret.
    int lastLineWithMatch = -1;
    for (size_t i = 0; i < lines.size() && lines[i].start <= caret; ++i) {
        bool sawEmpty = false;
        for (const QRegularExpressionMatch &m : lineMatches(re, lines[i], &sawEmpty))
            if (lines[i].start + lines[i].byteOf[size_t(m.capturedEnd())] <= caret)
                lastLineWithMatch = int(i);
    }
    if (!found) {
        MF_FUZZ_CHECK(lastLineWithMatch < 0, "backward search from" << caret << "found nothing" << describe(c));
        return 0;
    }
    const int line = buffer.lineFromPosition(found->start);
    MF_FUZZ_CHECK(found->start >= 0 && found->start <= found->end && found->end <= caret &&
                      found->end <= buffer.lineEnd(line),
                  "backward search from" << caret << "found" << found->start << found->end << describe(c));
    MF_FUZZ_CHECK(line >= lastLineWithMatch, "backward search from" << caret << "found" << found->start << found->end
                                                                    << "before a later match" << describe(c));
    const Line &l = lines[size_t(line)];
    const auto unit = std::find(l.byteOf.begin(), l.byteOf.end(), found->start - l.start) - l.byteOf.begin();
    MF_FUZZ_CHECK(size_t(unit) < l.byteOf.size(), "backward match starts inside a character" << describe(c));
    const QRegularExpressionMatch real =
        re.match(l.subject, unit, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    MF_FUZZ_CHECK(real.hasMatch() && l.start + l.byteOf[size_t(real.capturedEnd())] == found->end,
                  "backward search from" << caret << "found" << found->start << found->end
                                         << "which the whole line doesn't match there" << describe(c));
    return 0;
}
