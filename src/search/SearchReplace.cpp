#include "search/SearchReplace.h"

#include "search/ByteText.h"

#include <algorithm>

namespace mf {

namespace {

class Pass
{
public:
    Pass(TextBuffer &text, SearchEngine &engine, quint8 options)
        : m_text(text), m_engine(engine), m_backwards(options & ssoBackwards)
    {
        const qint64 selStart = text.selectionStart();
        const qint64 selEnd = text.selectionEnd();
        if ((options & ssoSelectedOnly) && selStart != selEnd) {
            m_from = selStart;
            m_to = selEnd;
        } else {
            m_from = 0;
            m_to = text.length();
            if (!(options & ssoEntireScope)) {
                if (m_backwards)
                    m_to = text.caret();
                else
                    m_from = text.caret();
                m_fromCaret = true;
            }
        }
        m_pos = m_backwards ? m_to : m_from;
    }

    std::optional<SearchMatch> next()
    {
        if (m_backwards)
            return m_pos < m_from ? std::nullopt : m_engine.findBackward(m_text, m_from, m_pos, m_skipEmpty);
        return m_pos > m_to ? std::nullopt : m_engine.findForward(m_text, m_pos, m_to, m_skipEmpty);
    }

    // Goes past a match that stays as it is. After an empty match the search
    // goes on at the same place with the match that follows it.
    void passOver(const SearchMatch &m)
    {
        m_pos = m_backwards ? m.start : m.end;
        m_skipEmpty = m.start == m.end;
    }

    // An empty match where the caret stands: a find that stopped there stays
    // there unless the next one goes past it.
    bool emptyAtCaret(const SearchMatch &m) const
    {
        return m.start == m.end && m_fromCaret && m.start == m_text.caret();
    }

    void select(const SearchMatch &m)
    {
        if (m_backwards)
            m_text.setSelection(m.end, m.start);
        else
            m_text.setSelection(m.start, m.end);
    }

    void replaceOne(const SearchMatch &m)
    {
        // Backwards, the replacement will stand right after the next search's
        // end, so whether an empty match there belongs to the text's matches
        // is decided now, while the text is as it was.
        bool emptyBefore = false;
        if (m_backwards && m.start != m.end) {
            const auto before = m_engine.findBackward(m_text, m_from, m.start, false);
            emptyBefore = before && before->start == m.start && before->end == m.start;
        }
        QByteArray with;
        m_engine.appendReplacement(with, m_text, m);
        m_text.replaceRange(m.start, m.end, with);
        m_engine.textChanged();
        const qint64 delta = with.size() - (m.end - m.start);
        m_to += delta;
        const qint64 caret = m_backwards ? m.start : m.start + with.size();
        m_text.setSelection(caret, caret);
        m_pos = caret;
        m_skipEmpty = m.start == m.end || (m_backwards && !emptyBefore);
    }

    // Replaces `first` and every further match in one change. Returns the
    // number of further matches.
    int replaceRest(const SearchMatch &first)
    {
        return m_backwards ? replaceRestBackwards(first) : replaceRestForwards(first);
    }

private:
    // Builds the new text while the matches are found: nothing changes until
    // the one replacement at the end, so the span can be read in place.
    int replaceRestForwards(const SearchMatch &first)
    {
        const qint64 start = first.start;
        const QByteArrayView span = m_text.bytes(start, m_to);
        QByteArray out;
        out.reserve(span.size() + 64);
        int further = 0;
        qint64 at = start;
        std::optional<SearchMatch> m = first;
        while (m) {
            out.append(span.sliced(at - start, m->start - at));
            m_engine.appendReplacement(out, m_text, *m);
            at = m->end;
            passOver(*m);
            m = next();
            further += m ? 1 : 0;
        }
        m_text.replaceRange(start, at, out);
        m_engine.textChanged();
        // The caret stands after the last replacement.
        m_text.setSelection(start + out.size(), start + out.size());
        return further;
    }

    int replaceRestBackwards(const SearchMatch &first)
    {
        std::vector<SearchMatch> matches{first};
        passOver(first);
        while (auto m = next()) {
            matches.push_back(std::move(*m));
            passOver(matches.back());
        }
        std::reverse(matches.begin(), matches.end());
        const qint64 start = matches.front().start;
        const qint64 end = matches.back().end;
        const QByteArrayView span = m_text.bytes(start, end);
        QByteArray out;
        out.reserve(span.size() + 64);
        qint64 at = start;
        for (const SearchMatch &m : matches) {
            out.append(span.sliced(at - start, m.start - at));
            m_engine.appendReplacement(out, m_text, m);
            at = m.end;
        }
        m_text.replaceRange(start, end, out);
        m_engine.textChanged();
        // The caret stands before the first replacement.
        m_text.setSelection(start, start);
        return int(matches.size()) - 1;
    }

    TextBuffer &m_text;
    SearchEngine &m_engine;
    bool m_backwards;
    qint64 m_from = 0;
    qint64 m_to = 0;
    qint64 m_pos = 0;
    bool m_skipEmpty = false; // an empty match at m_pos has been dealt with
    bool m_fromCaret = false; // the scope starts (or, backwards, ends) at the caret
};

ReplaceQuestion questionFor(const TextBuffer &text, const QString &search, const QString &replace, const SearchMatch &m)
{
    const int line = text.lineFromPosition(m.start);
    const qint64 lineStart = text.lineStart(line);
    const qint64 column = ByteText::characterCount(text.bytes(lineStart, m.start), text.isUtf8());
    return ReplaceQuestion{search, replace, line + 1, int(column) + 1, m.start, m.end};
}

} // namespace

int SearchReplace::run(TextBuffer &text, SearchEngine &engine, const QString &search, const QString &replace,
                       quint8 options, const ReplaceTextHandler &onReplaceText)
{
    if (search.isEmpty())
        return 0;
    engine.prepare(search, options & ssoMatchCase, options & ssoWholeWord, text.isUtf8());
    engine.prepareReplacement(replace);
    Pass pass(text, engine, options);

    if (!(options & ssoReplace)) {
        auto m = pass.next();
        if (m && pass.emptyAtCaret(*m)) {
            pass.passOver(*m);
            m = pass.next();
        }
        if (!m)
            return 0;
        pass.select(*m);
        return 1;
    }

    const bool prompt = options & ssoPrompt;
    const bool all = options & ssoReplaceAll;
    int found = 0;
    text.beginUndoGroup();
    try {
        while (auto m = pass.next()) {
            ++found;
            ReplaceAction action = raReplace;
            if (prompt) {
                pass.select(*m);
                action = onReplaceText ? onReplaceText(questionFor(text, search, replace, *m)) : raReplace;
            } else if (all) {
                action = raReplaceAll;
            }
            if (action == raCancel)
                break;
            if (action == raSkip) {
                pass.passOver(*m);
                continue;
            }
            if (action == raReplaceAll) {
                found += pass.replaceRest(*m);
                break;
            }
            pass.replaceOne(*m);
            if (!all)
                break;
        }
    } catch (...) {
        text.endUndoGroup();
        throw;
    }
    text.endUndoGroup();
    return found;
}

} // namespace mf
