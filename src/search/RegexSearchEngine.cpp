/*
 * Runs a regular expression so that matches stay within single lines. Backward searches, and
 * patterns that blockSafe refuses, go line by line through matchInLine. Other forward searches
 * match against large blocks of whole lines kept in m_block, and a block hit that takes in a line
 * break is tried again on its line alone. Matches are converted from UTF-16 units to byte ranges,
 * which appendReplacement later uses to copy groups out of the text. prepare must come first, as
 * it compiles the expressions and sets the encoding.
 */
#include "search/RegexSearchEngine.h"

#include "common/Error.h"
#include "search/ByteText.h"

#include <algorithm>

namespace mf {

namespace {

// How far past the search position a block reaches before it is extended to the end of a line, so
// one very long line can make a block larger.
constexpr qint64 BlockBytes = 1 << 20;

// The match's groups as byte ranges, given the subject's start and a way to
// turn a UTF-16 offset in the subject into a byte offset.
template<typename ToByte>
SearchMatch matchFrom(const QRegularExpressionMatch &m, qint64 base, ToByte toByte)
{
    SearchMatch r;
    // Groups after the last one that took part are not listed, and a skipped one before it is
    // stored as -1, -1. For (a)|(b), matching "b" gives groups 0 to 2 with group 1 unset, while
    // matching "a" gives only 0 and 1.
    const int last = m.lastCapturedIndex();
    r.groups.reserve(size_t(last) + 1);
    for (int i = 0; i <= last; ++i) {
        const qsizetype s = m.capturedStart(i);
        if (s < 0)
            r.groups.emplace_back(-1, -1);
        else
            r.groups.emplace_back(base + toByte(s), base + toByte(m.capturedEnd(i)));
    }
    r.start = r.groups[0].first;
    r.end = r.groups[0].second;
    return r;
}

} // namespace

bool RegexSearchEngine::blockSafe(const QString &pattern)
{
    // Reads the pattern character by character without tracking character classes, so "[(*]" is
    // refused as well. A needless refusal costs only speed, because the line search gives the
    // result instead.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        const QChar next = i + 1 < pattern.size() ? pattern.at(i + 1) : QChar();
        if (c == QLatin1Char('\\')) {
            // Subject anchors, and \K, which moves the reported start past
            // whatever it consumed (a line break in a block).
            if (QStringLiteral("AzZGK").contains(next))
                return false;
            ++i; // an escaped character stands for itself
            continue;
        }
        if (c == QLatin1Char('(') && next == QLatin1Char('*'))
            return false;
        if (c == QLatin1Char('(') && next == QLatin1Char('?')) {
            const QChar kind = i + 2 < pattern.size() ? pattern.at(i + 2) : QChar();
            const QChar after = i + 3 < pattern.size() ? pattern.at(i + 3) : QChar();
            // Only non-capturing and named groups pass. Lookarounds, atomic groups and inline
            // options are refused, since they could see or hold text beyond the line, or change
            // how the block is matched.
            const bool plainGroup = kind == QLatin1Char(':') || kind == QLatin1Char('\'') ||
                                    (kind == QLatin1Char('P') && after == QLatin1Char('<')) ||
                                    (kind == QLatin1Char('<') && (after.isLetter() || after == QLatin1Char('_')));
            if (!plainGroup)
                return false;
        }
        // A possessive quantifier does not give back a line break it has taken. In a block, \s++$
        // swallows the spaces and the break before the next word and then fails, although the line
        // alone would match.
        if (QStringLiteral("*+?}").contains(c) && next == QLatin1Char('+'))
            return false;
    }
    return true;
}

void RegexSearchEngine::prepare(const QString &pattern, bool matchCase, bool, bool utf8)
{
    m_utf8 = utf8;
    // loadBlock knows a block only by its range and not by its content, so after the text has
    // changed prepare must run again before the next forward search.
    m_block = Block();
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    m_line = QRegularExpression(pattern, options);
    // A pattern that does not compile is reported by an exception, before the block form is tried.
    if (!m_line.isValid())
        throw Error(m_line.errorString());
    m_line.optimize();
    m_blockSafe = blockSafe(pattern);
    if (m_blockSafe) {
        // Every line break of the text (CR LF, CR or LF) ends a line for ^ and $.
        m_blockExpression = QRegularExpression(QStringLiteral("(*ANYCRLF)") + pattern,
                                               options | QRegularExpression::MultilineOption);
        // Should the block form not compile, the engine falls back to searching line by line.
        m_blockSafe = m_blockExpression.isValid();
        if (m_blockSafe)
            m_blockExpression.optimize();
    }
}

void RegexSearchEngine::prepareReplacement(const QString &replaceText)
{
    m_template.clear();
    QString literal;
    // Ends the literal collected so far, so literals and group references stay in their order.
    // "a$1\\b" becomes the literal "a", group 1 and the literal "\b".
    auto flush = [&] {
        if (!literal.isEmpty())
            m_template.push_back({ByteText::encode(literal, m_utf8), -1});
        literal.clear();
    };
    for (qsizetype i = 0; i < replaceText.size(); ++i) {
        const QChar c = replaceText.at(i);
        const QChar next = i + 1 < replaceText.size() ? replaceText.at(i + 1) : QChar();
        // Only one digit is read: "$12" means group 1 followed by the character 2.
        if ((c == QLatin1Char('\\') || c == QLatin1Char('$')) && next.isDigit() && next.unicode() < 0x80) {
            flush();
            m_template.push_back({{}, next.unicode() - '0'});
            ++i;
        } else if ((c == QLatin1Char('\\') || c == QLatin1Char('$')) && next == c) {
            literal += c;
            ++i;
        } else {
            literal += c;
        }
    }
    flush();
}

void RegexSearchEngine::appendReplacement(QByteArray &out, const TextBuffer &text, const SearchMatch &match) const
{
    for (const Piece &piece : m_template) {
        // Groups are read from the buffer by position, so it must still hold the text that was
        // matched. A group that is unset or beyond the list adds nothing.
        if (piece.group < 0) {
            out += piece.literal;
        } else if (size_t(piece.group) < match.groups.size()) {
            const auto &[s, e] = match.groups[size_t(piece.group)];
            if (s >= 0)
                out += text.bytes(s, e);
        }
    }
}

qint64 RegexSearchEngine::Block::unitOf(qint64 byte) const
{
    if (byteOfUnit.empty())
        return byte;
    // For "aéb" the table is 0, 1, 3, 4: byte 3 is unit 2, and byte 2, inside the é, is rounded up
    // to unit 2 as well.
    return std::lower_bound(byteOfUnit.begin(), byteOfUnit.end(), byte) - byteOfUnit.begin();
}

qint64 RegexSearchEngine::Block::byteOf(qint64 unit) const
{
    return byteOfUnit.empty() ? unit : byteOfUnit[size_t(unit)];
}

void RegexSearchEngine::loadBlock(const TextBuffer &text, qint64 pos, qint64 to)
{
    // Repeated searches with the same end reuse the decoded block as long as pos lies inside it.
    if (m_block.start >= 0 && m_block.to == to && m_block.start <= pos && pos <= m_block.end)
        return;
    // Whole lines only: a block that stopped inside a line would let $ and
    // lookahead see an end that the line does not have.
    const int firstLine = text.lineFromPosition(pos);
    m_block.start = text.lineStart(firstLine);
    int lastLine = text.lineFromPosition(qMin(to, pos + BlockBytes));
    // An empty line after the block's last break is left to the next block:
    // ^ does not match after a line break that ends the subject.
    if (lastLine > firstLine && text.lineStart(lastLine) == text.lineEnd(lastLine))
        --lastLine;
    m_block.end = text.lineEnd(lastLine);
    m_block.to = to;
    const QByteArrayView bytes = text.bytes(m_block.start, m_block.end);
    m_block.text = ByteText::decode(bytes, m_utf8);
    m_block.byteOfUnit.clear();
    // Equal sizes mean one unit per byte, so offsets agree and the table stays empty.
    if (m_block.text.size() != bytes.size()) {
        m_block.byteOfUnit.resize(size_t(m_block.text.size()) + 1);
        qint64 b = 0;
        const qsizetype n = m_block.text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = m_block.text.at(i).unicode();
            m_block.byteOfUnit[size_t(i)] = b;
            if (u < 0x80) {
                b += 1;
            } else if (u < 0x800) {
                b += 2;
            } else if (QChar::isHighSurrogate(u) && i + 1 < n) {
                // The low half of a pair gets a value between its neighbours, which keeps the
                // table ascending for the binary search in unitOf. A pair at the start followed by
                // nothing gives 0, 2, 4.
                m_block.byteOfUnit[size_t(i) + 1] = b + 2;
                b += 4;
                ++i;
            } else {
                b += 3;
            }
        }
        // One entry beyond the last unit, so that a match ending at the block's end can be
        // converted too.
        m_block.byteOfUnit[size_t(n)] = b;
    }
}

std::optional<SearchMatch> RegexSearchEngine::matchInLine(const TextBuffer &text, int line, qint64 from, qint64 to,
                                                          bool last, qint64 skipEmptyAt) const
{
    const qint64 start = text.lineStart(line);
    const qint64 end = text.lineEnd(line);
    if (from > end || from > to)
        return std::nullopt;
    // The whole line is the subject even when the search starts inside it, so ^ and lookbehind see
    // what really stands before from.
    const QByteArrayView bytes = text.bytes(start, end);
    const QString subject = ByteText::decode(bytes, m_utf8);
    const bool sameOffsets = subject.size() == bytes.size();
    auto unitOf = [&](qint64 byte) { return sameOffsets ? byte : ByteText::unitOffsetOfUtf8(bytes, byte); };
    const qint64 offset = unitOf(from - start);
    const qint64 limit = to >= end ? subject.size() : unitOf(to - start);
    // -1 when the position to skip is not on this line, which also allows the single match below.
    const qint64 skip = skipEmptyAt >= start && skipEmptyAt <= end ? unitOf(skipEmptyAt - start) : -1;

    QRegularExpressionMatch found;
    if (!last && skip < 0) {
        found = m_line.match(subject, offset);
        if (found.hasMatch() && found.capturedEnd() > limit)
            return std::nullopt;
    } else {
        // The line's matches in order; their ends never decrease, since each
        // search starts where the previous match ended.
        QRegularExpressionMatchIterator it = m_line.globalMatch(subject, offset);
        while (it.hasNext()) {
            QRegularExpressionMatch m = it.next();
            if (m.capturedEnd() > limit)
                break;
            // Passes over the empty match already reported at this position; the iterator then
            // moves on by itself, so repeated searches do not get stuck there.
            if (m.capturedLength() == 0 && m.capturedStart() == skip)
                continue;
            found = std::move(m);
            // A backward search keeps overwriting found until the matches run out or pass the
            // limit. Matches are counted from the left without overlap, so "aa" in "aaa" gives 0
            // to 2, not 1 to 3.
            if (!last)
                break;
        }
    }
    if (!found.hasMatch())
        return std::nullopt;
    if (sameOffsets)
        return matchFrom(found, start, [](qint64 u) { return u; });
    return matchFrom(found, start, [&](qint64 u) { return ByteText::utf8OffsetOfUnit(subject, u); });
}

std::optional<SearchMatch> RegexSearchEngine::findForward(const TextBuffer &text, qint64 from, qint64 to,
                                                          bool skipEmptyAtFrom)
{
    // from may equal to, because an empty match can sit exactly there.
    if (from > to)
        return std::nullopt;
    const int lines = text.lineCount();
    const int lastLine = text.lineFromPosition(to);
    qint64 pos = from;
    if (!m_blockSafe || skipEmptyAtFrom) {
        // The line the search starts in is searched on its own when the match
        // that follows an empty one is wanted.
        const int firstLine = text.lineFromPosition(from);
        const int last = m_blockSafe ? firstLine : lastLine;
        for (int line = firstLine; line <= last; ++line)
            if (auto m = matchInLine(text, line, qMax(from, text.lineStart(line)), to, false,
                                     skipEmptyAtFrom ? from : -1))
                return m;
        if (!m_blockSafe || firstLine + 1 >= lines || firstLine >= lastLine)
            return std::nullopt;
        pos = text.lineStart(firstLine + 1);
    }
    while (pos <= to) {
        const int line = text.lineFromPosition(pos);
        if (pos > text.lineEnd(line)) { // inside a line break
            if (line + 1 >= lines)
                return std::nullopt;
            pos = text.lineStart(line + 1);
            continue;
        }
        loadBlock(text, pos, to);
        const QRegularExpressionMatch m = m_blockExpression.match(m_block.text, m_block.unitOf(pos - m_block.start));
        // No match in the block means none in its lines, so the search goes on at the line after
        // it, unless that is past the range or the text.
        if (!m.hasMatch()) {
            const int blockLast = text.lineFromPosition(m_block.end);
            if (blockLast >= lastLine || blockLast + 1 >= lines)
                return std::nullopt;
            pos = text.lineStart(blockLast + 1);
            continue;
        }
        const qint64 hit = m_block.start + m_block.byteOf(m.capturedStart());
        const int hitLine = text.lineFromPosition(hit);
        // A hit that starts inside a line break, as \s can produce, belongs to no line and moves
        // the search on to the next one.
        if (hit <= text.lineEnd(hitLine)) {
            const QStringView found = m.capturedView();
            if (!found.contains(QLatin1Char('\n')) && !found.contains(QLatin1Char('\r'))) {
                SearchMatch r = matchFrom(m, m_block.start, [this](qint64 u) { return m_block.byteOf(u); });
                if (r.end > to)
                    return std::nullopt;
                return r;
            }
            // For a\s* in "a \nb" the block match takes in the break, while the line alone gives
            // "a ". If the line alone has no match, as with a\sb across a break, the search goes
            // on with the next line.
            if (auto exact = matchInLine(text, hitLine, qMax(hit, from), to, false))
                return exact;
        }
        if (hitLine >= lastLine || hitLine + 1 >= lines)
            return std::nullopt;
        pos = text.lineStart(hitLine + 1);
    }
    return std::nullopt;
}

std::optional<SearchMatch> RegexSearchEngine::findBackward(const TextBuffer &text, qint64 from, qint64 to,
                                                           bool skipEmptyAtTo)
{
    if (from > to)
        return std::nullopt;
    const int first = text.lineFromPosition(from);
    // Going from the last line up and taking each line's last match gives the nearest match before
    // to. Each line is decoded and matched on its own, without using the cached block.
    for (int line = text.lineFromPosition(to); line >= first; --line)
        if (auto m = matchInLine(text, line, qMax(from, text.lineStart(line)), to, true, skipEmptyAtTo ? to : -1))
            return m;
    return std::nullopt;
}

} // namespace mf
