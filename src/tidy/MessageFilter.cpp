/*
 * Decides by an entry's kind alone whether it shows, and counts errors and warnings.
 */
#include "tidy/MessageFilter.h"

namespace mf {

bool MessageFilter::shows(Show show, const TidyMessage &entry)
{
    if (show == Show::All || entry.Kind == mkInfo)
        return true;
    if (show == Show::Errors)
        return entry.Kind == mkError || entry.Kind == mkErrorSummary;
    return entry.Kind == mkWarning;
}

MessageFilter::Counts MessageFilter::count(const TidyMessageList &entries)
{
    Counts counts;
    for (const TidyMessage &entry : entries) {
        // Error summaries show among the errors but are not counted.
        if (entry.Kind == mkError)
            ++counts.errors;
        else if (entry.Kind == mkWarning)
            ++counts.warnings;
    }
    return counts;
}

} // namespace mf
