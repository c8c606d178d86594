#pragma once
#include <QString>

#include <functional>

class QWidget;

namespace mf {

// What the program puts right at its start, before a document is opened: it
// removes the working files of tidy runs that were killed (TidyLeftovers) and
// offers, one file at a time, the old contents of every file whose save was
// interrupted (InterruptedSave): Restore puts them back, Keep Current keeps
// the file as it is and deletes the copy, Show Folder opens the folder that
// holds the copy and asks again at the next start.
class StartupRecovery
{
public:
    using FolderOpener = std::function<void(const QString &folder)>;

    // openFolder: how a folder is shown (the file manager by default).
    static void run(const QString &workFolder, QWidget *parent = nullptr, const FolderOpener &openFolder = {});

    static QString title(); // "Interrupted save"
};

} // namespace mf
