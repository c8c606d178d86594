#pragma once
#include "common/Folders.h"
#include "main/MainWindow.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace mf {

// The main windows a start opens: one for each document named on the command
// line, in order, or one window without a document when none is named. Each
// window reads the settings at its start and shares the recent-files list.
std::vector<std::unique_ptr<MainWindow>> openDocumentWindows(const Folders &folders, const QStringList &documents);

// What a start of the program does once its application object exists:
// installs the desktop's language where a translation exists and the
// program's touches to the style (ApplicationStyle.h), puts back what
// an interrupted save or a killed tidy run left (StartupRecovery), then opens
// and shows the windows.
std::vector<std::unique_ptr<MainWindow>> startDocumentWindows(const Folders &folders, const QStringList &documents);

} // namespace mf
