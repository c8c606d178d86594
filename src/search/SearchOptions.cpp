/*
 * Folds a window's search settings into the one option byte a search run takes; RegularExpression
 * has no bit here.
 */
#include "search/SearchOptions.h"

#include "search/SearchReplace.h"

namespace mf {

quint8 searchOptionsFor(const SearchOptions &settings, bool replace, bool backwards, bool nextSearchFromCaret)
{
    quint8 options = replace ? quint8(ssoReplace | ssoReplaceAll | ssoPrompt) : quint8(0);
    if (backwards)
        options |= ssoBackwards;
    if (settings.CaseSensitive)
        options |= ssoMatchCase;
    // Example: a replace with CaseSensitive set and nextSearchFromCaret false gives 224 + 1 + 8 =
    // 233.
    if (!nextSearchFromCaret)
        options |= ssoEntireScope;
    if (settings.SelectedOnly)
        options |= ssoSelectedOnly;
    if (settings.WholeWords)
        options |= ssoWholeWord;
    return options;
}

} // namespace mf
