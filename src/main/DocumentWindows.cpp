#include "main/DocumentWindows.h"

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

} // namespace mf
