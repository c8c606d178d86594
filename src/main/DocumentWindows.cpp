/*
 * Builds the windows without showing them; each document travels in a list of its own, because
 * TfrMain opens only its first argument.
 */
#include "main/DocumentWindows.h"

namespace mf {

std::vector<std::unique_ptr<TfrMain>> openDocumentWindows(const Folders &folders, const QStringList &documents)
{
    std::vector<std::unique_ptr<TfrMain>> windows;
    if (documents.isEmpty())
        windows.push_back(std::make_unique<TfrMain>(folders));
    for (const QString &document : documents)
        windows.push_back(std::make_unique<TfrMain>(folders, QStringList{document}));
    return windows;
}

} // namespace mf
