#pragma once
#include "search/SearchEngine.h"

#include <array>

namespace mf {

// Finds the search text as it is. Without case matching, letters are compared
// case-folded; whole words means the characters beside the match are not word
// characters. The replacement text is inserted unchanged.
class PlainSearchEngine : public SearchEngine
{
public:
    void prepare(const QString &pattern, bool matchCase, bool wholeWords, bool utf8) override;
    void prepareReplacement(const QString &replaceText) override;
    // A plain match is never empty, so the skip flags change nothing.
    std::optional<SearchMatch> findForward(const TextBuffer &text, qint64 from, qint64 to,
                                           bool skipEmptyAtFrom) override;
    std::optional<SearchMatch> findBackward(const TextBuffer &text, qint64 from, qint64 to,
                                            bool skipEmptyAtTo) override;
    void appendReplacement(QByteArray &out, const TextBuffer &text, const SearchMatch &match) const override;

private:
    enum class Mode { Nothing, Bytes, Decoded };

    qint64 scanForward(const uchar *hay, qint64 n) const;
    qint64 scanBackward(const uchar *hay, qint64 n) const;
    bool atWordBounds(const TextBuffer &text, qint64 start, qint64 end) const;
    std::optional<SearchMatch> decodedForward(const TextBuffer &text, qint64 from, qint64 to) const;
    std::optional<SearchMatch> decodedBackward(const TextBuffer &text, qint64 from, qint64 to) const;

    Mode m_mode = Mode::Nothing;
    QString m_pattern;
    QByteArray m_needle; // folded when letter case is ignored
    bool m_matchCase = false;
    bool m_wholeWords = false;
    bool m_utf8 = true;
    std::array<uchar, 256> m_fold{};
    std::array<int, 256> m_shift{};
    std::array<int, 256> m_backShift{};
    QByteArray m_replacement;
};

} // namespace mf
