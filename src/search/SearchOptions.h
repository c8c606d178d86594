#pragma once
#include <QString>

namespace mf {

// The search options a window remembers while it is open (never saved). A
// history holds its entries joined by CR LF, the most recent first.
struct SearchOptions
{
    bool Backwards = false;
    bool CaseSensitive = false;
    bool FromCaret = false;
    bool SelectedOnly = false;
    bool WholeWords = false;
    bool RegularExpression = false;
    QString SearchText;
    QString SearchHistory;
    QString ReplaceText;
    QString ReplaceHistory;
};

// The option bits of ExecuteSearch: 224 for a replace pass, then backwards,
// letter case, entire scope (when the next search does not start at the
// caret), selected text only and whole words.
quint8 searchOptionsFor(const SearchOptions &settings, bool replace, bool backwards, bool nextSearchFromCaret);

} // namespace mf
