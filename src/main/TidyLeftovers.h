#pragma once
#include <QString>
#include <QStringList>

namespace mf {

// The working files of tidy runs that never ended. A run holds the lock
// "~N.lock" (a QLockFile) in the working folder while its files "~N",
// "~Nerrsx1.txt", "~Nerrsx2.txt", "~Nconfig.tidy", "~N.new" and "~Neditor"
// (a copy of the editor's text) exist, and removes the lock when it ends; a
// lock file that no running program holds is left by a run that was killed.
class TidyLeftovers
{
public:
    // Removes the working files and the lock of every such run; a run going
    // on in another copy of the program is left alone. Returns the files
    // removed.
    static QStringList removeKilledRuns(const QString &workingFolder);
};

} // namespace mf
