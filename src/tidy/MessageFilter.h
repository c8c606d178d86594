#pragma once
#include "tidy/TidyMessage.h"

namespace mf {

// Which entries of the message list show: all, tidy's errors only or its
// warnings only. The program's notes about the run (the configuration it
// used) show with every choice; "Document Ok!" with "All" only.
class MessageFilter
{
public:
    enum class Show { All, Errors, Warnings };

    struct Counts
    {
        int errors = 0;   // error entries (tidy's, and a run's failure)
        int warnings = 0; // warning entries
        bool operator==(const Counts &) const = default;
    };

    static bool shows(Show show, const TidyMessage &entry);
    static Counts count(const TidyMessageList &entries);
};

} // namespace mf
