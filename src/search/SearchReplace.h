#pragma once
#include "search/SearchEngine.h"
#include "search/TextBuffer.h"

#include <QString>
#include <functional>

namespace mf {

// The option bits of a search.
enum SearchOption : quint8 {
    ssoMatchCase = 1,
    ssoWholeWord = 2,
    ssoBackwards = 4,
    ssoEntireScope = 8,  // the whole scope instead of starting at the caret
    ssoSelectedOnly = 16,
    ssoReplace = 32,
    ssoReplaceAll = 64,
    ssoPrompt = 128,     // ask before each replacement
};

// The answer to "replace this match?".
enum ReplaceAction { raCancel = 0, raSkip = 1, raReplace = 2, raReplaceAll = 3 };

// What the replace question is about: the search and replacement texts as
// given, the match's line and column (both from 1, the column in characters)
// and its byte range.
struct ReplaceQuestion
{
    QString search;
    QString replace;
    int line = 0;
    int column = 0;
    qint64 start = 0;
    qint64 end = 0;
};

using ReplaceTextHandler = std::function<ReplaceAction(const ReplaceQuestion &)>;

// One search, or one replace pass, over a text buffer.
//
// Scope: with ssoSelectedOnly and a non-empty selection, the selection;
// otherwise the whole text, and without ssoEntireScope only the part after the
// caret (forwards) or before it (backwards). There is no wrap-around.
// A find selects the first match with the caret at its end (forwards) or start
// (backwards). A replace pass visits the matches in search order; with
// ssoPrompt it selects each one and asks the handler (no handler: replace).
// The whole pass is one undo step. Returns the number of matches found,
// skipped ones included; 0 at once for an empty search text. An engine error
// (an invalid expression) propagates before anything is changed.
class SearchReplace
{
public:
    static int run(TextBuffer &text, SearchEngine &engine, const QString &search, const QString &replace,
                   quint8 options, const ReplaceTextHandler &onReplaceText = {});
};

} // namespace mf
