#pragma once
#include "search/TextBuffer.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace mf {

// One match: the bytes [start, end) and, for a regular expression, the byte
// ranges of its groups (index 0 is the whole match; -1, -1 for a group that
// took no part).
struct SearchMatch
{
    qint64 start = 0;
    qint64 end = 0;
    std::vector<std::pair<qint64, qint64>> groups;
};

// Decides how a search text matches. A match never spans a line break.
class SearchEngine
{
public:
    virtual ~SearchEngine() = default;

    // Prepares the search; throws mf::Error when the pattern cannot be used.
    virtual void prepare(const QString &pattern, bool matchCase, bool wholeWords, bool utf8) = 0;
    virtual void prepareReplacement(const QString &replaceText) = 0;

    // The first match that starts at or after from and ends at or before to.
    // With skipEmptyAtFrom an empty match at from does not count: the search
    // has just stopped there and goes on with the match that follows it.
    virtual std::optional<SearchMatch> findForward(const TextBuffer &text, qint64 from, qint64 to,
                                                   bool skipEmptyAtFrom) = 0;
    // The last match that starts at or after from and ends at or before to;
    // with skipEmptyAtTo an empty match at to does not count.
    virtual std::optional<SearchMatch> findBackward(const TextBuffer &text, qint64 from, qint64 to,
                                                    bool skipEmptyAtTo) = 0;

    // Appends the text that replaces the match.
    virtual void appendReplacement(QByteArray &out, const TextBuffer &text, const SearchMatch &match) const = 0;

    // The text changed since the last find: forget whatever was read from it.
    virtual void textChanged() {}
};

} // namespace mf
