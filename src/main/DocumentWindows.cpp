#include "main/DocumentWindows.h"

#include "common/Translations.h"
#include "main/ApplicationStyle.h"
#include "main/StartupRecovery.h"

#include <QLocale>

namespace mf {

std::vector<std::unique_ptr<MainWindow>> openDocumentWindows(const Folders &folders, const QStringList &documents)
{
    std::vector<std::unique_ptr<MainWindow>> windows;
    if (documents.isEmpty())
        windows.push_back(std::make_unique<MainWindow>(folders));
    for (const QString &document : documents)
        windows.push_back(std::make_unique<MainWindow>(folders, QStringList{document}));
    return windows;
}

std::vector<std::unique_ptr<MainWindow>> startDocumentWindows(const Folders &folders, const QStringList &documents)
{
    // The window speaks the desktop's language where a translation exists.
    // The batch's lines stay English (the built-in translation), since
    // scripts read them.
    Translations::install(folders.dataFolder(), QLocale::system());
    applyApplicationStyle();
    // Before any document is opened: a file whose save was interrupted may
    // be put back first.
    StartupRecovery::run(folders.workingFolder());
    auto windows = openDocumentWindows(folders, documents);
    for (const auto &window : windows)
        window->show();
    return windows;
}

} // namespace mf
