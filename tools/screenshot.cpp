// Renders the main window offscreen with a document (and, with --tidy, the
// messages of a tidy run) and saves it as a PNG, for the documentation.
//   build/tools/marrowfane-screenshot docs/screenshot.png page.htm --tidy
#include "editor/CodeEditor.h"
#include "main/TfrMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    for (int i = 1; i < args.size() && i < 3; ++i) // the tidy run changes the current folder
        args[i] = QFileInfo(args[i]).absoluteFilePath();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s OUT.png FILE [--tidy]\n", argv[0]);
        return 2;
    }
    QTemporaryDir appDir;
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../default.tidy"),
                QDir(appDir.path()).filePath(QStringLiteral("default.tidy")));
    // Work on a copy, so the tidy run never touches the original.
    const QString doc = QDir(appDir.path()).filePath(QFileInfo(args.at(2)).fileName());
    QFile::copy(args.at(2), doc);
    const QString dir = appDir.path();
    mf::TfrMain window(mf::Folders(dir, dir, dir + QStringLiteral("/settings"), dir + QStringLiteral("/work")), {doc});
    window.show();
    if (args.contains(QStringLiteral("--tidy")))
        window.RunTidy1Execute();
    window.Editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    window.Editor->setCursorPosition(3, 4);
    window.ApplicationEventsIdle();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const bool ok = window.grab().save(args.at(1));
    window.Editor->setDocumentModified(false);
    return ok ? 0 : 1;
}
