// Renders the main window offscreen with a document (and, with --tidy, the
// messages of a tidy run) and saves it as a PNG, for the documentation.
//   build/tools/marrowfane-screenshot docs/screenshot.png page.htm --tidy
// With --options it renders the pages of the editor options dialog instead,
// one picture per page: OUT.png gives OUT-display.png, OUT-options.png, ...
//   build/tools/marrowfane-screenshot docs/options.png --options
// With --dialogs every dialog (search, replace, confirmation, batch, the
// batch report, About, and the options dialog page by page), with the font
// at a given point size (to check that nothing is cut):
//   QT_SCALE_FACTOR=2 build/tools/marrowfane-screenshot /tmp/d.png --dialogs 16
// With --tidy-settings the tidy settings dialog over a commented sample
// configuration (the installed tidy's options), once as it opens and once
// searched for "wrap" (OUT-search.png), optionally at a point size:
//   build/tools/marrowfane-screenshot docs/tidy-settings.png --tidy-settings
#include "common/Folders.h"
#include "editor/CodeEditor.h"
#include "editor/LanguageSet.h"
#include "main/MainWindow.h"
#include "main/TidyController.h"
#include "about/AboutDialog.h"
#include "batch/BatchReportDialog.h"
#include "batch/BatchWindow.h"
#include "search/ConfirmReplaceDialog.h"
#include "search/ReplaceDialog.h"
#include "settings/EditorColourPage.h"
#include "settings/EditorOptionsDialog.h"
#include "tidy/TidyCommandLine.h"
#include "tidy/TidyQuery.h"
#include "tidy/TidySettingsDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

static int renderOptionsPages(const QString &out, bool atHint = false)
{
    mf::LanguageSet languages;
    mf::EditorOptionsDialog dialog;
    dialog.OnGetHighlighterCount = [] { return int(mf::LanguageSet::Count); };
    dialog.OnGetHighlighter = [&](int index) -> const mf::Language * { return languages.language(index); };
    const char *names[] = {"display", "options", "keystrokes", "color"};
    bool ok = true;
    QTimer::singleShot(0, &dialog, [&] {
        mf::EditorColourPage *colour = dialog.colourPage();
        colour->cbLanguage->setCurrentIndex(colour->cbLanguage->findText(QStringLiteral("HTML")));
        colour->lbElements->setCurrentRow(3);
        // The documentation's pictures at a common size; the font check at the
        // size the dialog asks for.
        dialog.resize(atHint ? dialog.sizeHint() : dialog.sizeHint().expandedTo(QSize(560, 520)));
        for (int page = 0; page < 4; ++page) {
            dialog.pages()->setCurrentIndex(page);
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            const QString path = QString(out).replace(QStringLiteral(".png"), QStringLiteral("-%1.png").arg(QLatin1String(names[page])));
            ok = dialog.grab().save(path) && ok;
        }
        dialog.reject();
    });
    mf::EditorProperties carrier;
    dialog.Execute(carrier);
    return ok ? 0 : 1;
}

static int renderDialogs(const QString &out, int pointSize)
{
    if (pointSize > 0) {
        QFont font = QApplication::font();
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    QTemporaryDir dir;
    const mf::Folders folders(dir.path(), dir.path(), dir.path() + QStringLiteral("/settings"),
                              dir.path() + QStringLiteral("/work"));
    mf::FindDialog search;
    mf::ReplaceDialog replace;
    mf::ConfirmReplaceDialog confirm;
    confirm.PrepareForMatch({0, 0, 1280, 1024}, 10, 10, 20,
                            QStringLiteral("<p class=\"old\">"));
    mf::BatchWindow batch(folders);
    mf::BatchReport report;
    report.files = {{QStringLiteral("/home/me/site/index.htm"), mf::BatchOutcome::Tidied, {}, 2},
                    mf::BatchFileReport::skipped(QStringLiteral("/home/me/site/locked.htm"),
                                                 QStringLiteral("it is read-only")),
                    {QStringLiteral("/home/me/site/sub/broken.html"), mf::BatchOutcome::UnchangedErrors,
                     QStringLiteral("line 1 column 46 - Error: <foo> is not recognized!"), 3}};
    mf::BatchReportDialog reportDialog(report);
    mf::AboutDialog about(dir.path(), QStringLiteral("1.0"));
    const std::pair<const char *, QWidget *> windows[] = {
        {"search", &search}, {"replace", &replace}, {"confirm", &confirm}, {"batch", &batch},
        {"report", &reportDialog}, {"about", &about}};
    bool ok = true;
    for (const auto &[name, window] : windows) {
        window->show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QString path = QString(out).replace(QStringLiteral(".png"), QStringLiteral("-%1.png").arg(QLatin1String(name)));
        ok = window->grab().save(path) && ok;
        window->hide();
    }
    ok = renderOptionsPages(QString(out).replace(QStringLiteral(".png"), QStringLiteral("-editoroptions.png")), true) == 0 && ok;
    return ok ? 0 : 1;
}

static int renderTidySettings(const QString &out, int pointSize)
{
    if (pointSize > 0) {
        QFont font = QApplication::font();
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("default.tidy"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("// Settings for the site\nindent: auto\nindent-spaces: 2\n\n# custom elements stay\n"
               "custom-tags: blocklevel\nwrap: 0\nmute: MISSING_ATTRIBUTE, TRIM_EMPTY_ELEMENT\n");
    file.close();
    const QString program = mf::tidyProgram(QCoreApplication::applicationDirPath());
    try {
        mf::TidyConfigEdit edit(mf::TidyOptionCatalog::parse(mf::TidyQuery(program, dir.path()).xmlConfig()), config);
        mf::TidySettingsDialog dialog(std::move(edit), program, dir.path());
        dialog.show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        if (QWidget *indent = dialog.findChild<QWidget *>(QStringLiteral("option:indent")))
            indent->setFocus();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        bool ok = dialog.grab().save(out);
        dialog.findChild<QLineEdit *>(QStringLiteral("search"))->setText(QStringLiteral("wrap"));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        ok = dialog.grab().save(QString(out).replace(QStringLiteral(".png"), QStringLiteral("-search.png"))) && ok;
        return ok ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) // QT_QPA_PLATFORM=xcb under Xvfb shows a real window system
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() == 3 && args.at(2) == QStringLiteral("--options"))
        return renderOptionsPages(args.at(1));
    if (args.size() >= 3 && args.at(2) == QStringLiteral("--dialogs"))
        return renderDialogs(args.at(1), args.size() > 3 ? args.at(3).toInt() : 0);
    if (args.size() >= 3 && args.at(2) == QStringLiteral("--tidy-settings"))
        return renderTidySettings(args.at(1), args.size() > 3 ? args.at(3).toInt() : 0);
    for (int i = 1; i < args.size() && i < 3; ++i) // the tidy run changes the current folder
        args[i] = QFileInfo(args[i]).absoluteFilePath();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s OUT.png FILE [--tidy] | OUT.png --options | OUT.png --dialogs [POINTS] | "
                     "OUT.png --tidy-settings [POINTS]\n", argv[0]);
        return 2;
    }
    QTemporaryDir appDir;
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../default.tidy"),
                QDir(appDir.path()).filePath(QStringLiteral("default.tidy")));
    // Work on a copy, so the tidy run never touches the original.
    const QString doc = QDir(appDir.path()).filePath(QFileInfo(args.at(2)).fileName());
    QFile::copy(args.at(2), doc);
    const QString dir = appDir.path();
    mf::MainWindow window(mf::Folders(dir, dir, dir + QStringLiteral("/settings"), dir + QStringLiteral("/work")), {doc});
    window.show();
    if (args.contains(QStringLiteral("--tidy"))) {
        QEventLoop wait;
        QObject::connect(window.tidy(), &mf::TidyController::finished, &wait, &QEventLoop::quit);
        window.RunTidy1Execute();
        if (window.tidy()->isRunning())
            wait.exec();
    }
    window.editor()->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    window.editor()->setCursorPosition(3, 4);
    window.ApplicationEventsIdle();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const bool ok = window.grab().save(args.at(1));
    window.editor()->setDocumentModified(false);
    return ok ? 0 : 1;
}
