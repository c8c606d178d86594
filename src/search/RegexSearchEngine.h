#pragma once
#include "search/SearchEngine.h"

#include <QRegularExpression>

namespace mf {

// Finds matches of a regular expression (PCRE2 syntax), line by line. Letter
// case is honoured; whole words has no effect. The replacement text is a
// template: $0-$9 and \0-\9 stand for the match and its groups, $$ and \\ for
// a single dollar and backslash; anything else is taken as it is.
//
// The expression always runs over a whole line, so ^, $, \b and lookaround
// see the line as it is wherever the search starts or stops. The matches of a
// line are those a global match from the search's start gives, in that order;
// a search takes the first of them (forwards) or the last (backwards) that
// lies inside its range, so both directions visit the same matches.
//
// Forward searches read the text in blocks of whole lines and let the
// expression run over a block at once; a hit there is the line-by-line result
// unless it crosses a line break, in which case that line is searched on its
// own. Expressions that can see past the end of a line in other ways
// (lookaround, subject anchors, \K, possessive or atomic parts, inline
// options, verbs) are always searched line by line.
class RegexSearchEngine : public SearchEngine
{
public:
    void prepare(const QString &pattern, bool matchCase, bool wholeWords, bool utf8) override;
    void prepareReplacement(const QString &replaceText) override;
    std::optional<SearchMatch> findForward(const TextBuffer &text, qint64 from, qint64 to,
                                           bool skipEmptyAtFrom) override;
    std::optional<SearchMatch> findBackward(const TextBuffer &text, qint64 from, qint64 to,
                                            bool skipEmptyAtTo) override;
    void appendReplacement(QByteArray &out, const TextBuffer &text, const SearchMatch &match) const override;
    void textChanged() override { m_block.start = -1; }

    // True when a hit in a block of lines can stand for the line-by-line result.
    static bool blockSafe(const QString &pattern);

private:
    struct Block
    {
        qint64 start = -1;
        qint64 end = -1;
        qint64 to = -1;
        QString text;
        std::vector<qint64> byteOfUnit; // empty when units and bytes coincide
        qint64 unitOf(qint64 byte) const;
        qint64 byteOf(qint64 unit) const;
    };
    struct Piece
    {
        QByteArray literal;
        int group = -1;
    };

    // The first (or, with last, the final) match of one line that starts at
    // or after from and ends at or before to, the whole line being the
    // subject; an empty match at skipEmptyAt does not count.
    std::optional<SearchMatch> matchInLine(const TextBuffer &text, int line, qint64 from, qint64 to, bool last,
                                           qint64 skipEmptyAt = -1) const;
    void loadBlock(const TextBuffer &text, qint64 pos, qint64 to);

    QRegularExpression m_line;
    QRegularExpression m_blockExpression;
    bool m_blockSafe = false;
    bool m_utf8 = true;
    Block m_block;
    std::vector<Piece> m_template;
};

} // namespace mf
