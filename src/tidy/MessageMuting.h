#pragma once
#include "common/Folders.h"

#include <QString>

namespace mf {

// Hides a kind of tidy message from later runs: its id goes into the "mute"
// option of the configuration in force for the page (TidyConfigLocator), as
// one more item of the list, everything else in the file kept as it was.
// When default.tidy is in force, the user's own in the settings folder takes
// it, made from the shipped one the first time. The settings editor's list of
// hidden kinds takes it back out.
class MessageMuting
{
public:
    // Returns the file that now hides the id (it may have hidden it already).
    // Throws mf::Error naming the file and the reason when it can't be read
    // or written; the file is then as it was.
    static QString hide(const Folders &folders, const QString &page, const QString &id);
};

} // namespace mf
