#include "main/DocumentController.h"

#include "common/BusyCursor.h"
#include "common/ErrorBox.h"
#include "common/Paths.h"
#include "editor/CodeEditor.h"
#include "editor/SchemeLexer.h"
#include "main/CommandSet.h"
#include "main/TfrMain.h"
#include "tidy/MessageList.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

namespace mf {

DocumentController::DocumentController(TfrMain &window) : QObject(&window), m_window(window) {}

void DocumentController::setCaptionFor(const QString &path)
{
    m_window.setWindowTitle(QStringLiteral("Marrowfane [") + fileNameOf(path) + QLatin1Char(']'));
}

void DocumentController::setCurrentFileName(const QString &path)
{
    m_window.CurrentFileName = path;
    m_window.ApplicationEventsIdle();
}

void DocumentController::deletePreviewBeside(const QString &documentPath)
{
    const QString preview = previewPathFor(documentPath);
    if (QFileInfo::exists(preview))
        QFile::remove(preview);
}

void DocumentController::LoadDocument(const QString &path)
{
    CodeEditor *editor = m_window.Editor;
    m_window.VTmsg->messages()->clear();
    m_window.statusPanel(2)->clear();
    editor->setActiveLineColor(QColor());
    const QString ext = upperExtensionOf(path);
    SchemeLexer *lexer = ext == QLatin1String(".CSS") ? m_window.SynCssSyn1
                         : ext == QLatin1String(".JS") ? m_window.SynJScriptSyn1
                                                       : m_window.SynMultiSyn1;
    {
        BusyCursor busy;
        editor->loadFile(path, lexer);
    }
    if (!m_window.CurrentFileName.isEmpty())
        deletePreviewBeside(m_window.CurrentFileName);
    m_window.OpenDialog->setDirectory(folderOf(path));
    m_window.MRUList.add(path);
    refreshRecentMenu();
    setCurrentFileName(path);
    m_window.SaveAsDialog->setDirectory(folderOf(path));
    editor->setDocumentModified(false);
    setCaptionFor(path);
}

void DocumentController::AskSaveChanges(const QString &path)
{
    const auto answer = QMessageBox::question(&m_window, QStringLiteral("Save file"),
                                              QStringLiteral("The file has been modified, do you want to save it?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        m_window.Editor->saveTo(path);
}

void DocumentController::FileOpenExecute()
{
    QFileDialog *dialog = m_window.OpenDialog;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        FileOpenAccept(dialog->selectedFiles().first());
}

void DocumentController::FileOpenAccept(const QString &path)
{
    if (m_window.Editor->isDocumentModified())
        AskSaveChanges(m_window.CurrentFileName);
    LoadDocument(path);
}

void DocumentController::FileSaveAsExecute()
{
    QFileDialog *dialog = m_window.SaveAsDialog;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        FileSaveAsAccept(dialog->selectedFiles().first());
}

void DocumentController::EditorDropFiles(const QStringList &files)
{
    if (files.isEmpty())
        return;
    // Unlike the file manager's view of it, a drop must not throw away unsaved work.
    if (m_window.Editor->isDocumentModified())
        AskSaveChanges(m_window.CurrentFileName);
    LoadDocument(files.first());
}

void DocumentController::MRUListClick(const QString &fileName)
{
    RecentFileList &recent = m_window.MRUList;
    const int index = int(recent.items().indexOf(fileName));
    recent.moveToTop(index);
    refreshRecentMenu();
    if (QFileInfo(fileName).isFile()) {
        if (m_window.Editor->isDocumentModified())
            AskSaveChanges(m_window.CurrentFileName);
        LoadDocument(fileName);
        return;
    }
    QMessageBox::information(&m_window, QStringLiteral("File does not exist"),
                             fileNameOf(fileName) + QStringLiteral(" does not exist in ") + folderOf(fileName));
    recent.remove(fileName);
    refreshRecentMenu();
}

void DocumentController::refreshRecentMenu()
{
    QMenu *menu = m_window.commands()->recentMenu();
    menu->clear();
    const QStringList &items = m_window.MRUList.items();
    for (int i = 0; i < items.size(); ++i) {
        const QString path = items.at(i);
        QAction *action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
        connect(action, &QAction::triggered, this, [this, path] {
            ErrorBox::guard(&m_window, [&] { MRUListClick(path); });
            m_window.ApplicationEventsIdle();
        });
    }
    menu->setEnabled(!items.isEmpty());
}

void DocumentController::btSaveClick()
{
    BusyCursor busy;
    m_window.Editor->saveTo(m_window.CurrentFileName);
    m_window.Editor->setDocumentModified(false);
}

void DocumentController::FileSaveAsAccept(const QString &path)
{
    if (QFileInfo::exists(path)) {
        const auto answer = QMessageBox::question(&m_window, QStringLiteral("File exists"),
                                                  QStringLiteral("The file exists, do you want to overwrite?"),
                                                  QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    setCurrentFileName(path);
    {
        BusyCursor busy;
        m_window.Editor->saveTo(m_window.CurrentFileName);
    }
    m_window.Editor->setDocumentModified(false);
    setCaptionFor(path);
}

void DocumentController::Close1Execute()
{
    CodeEditor *editor = m_window.Editor;
    m_window.statusPanel(2)->clear();
    if (!m_window.CurrentFileName.isEmpty())
        deletePreviewBeside(m_window.CurrentFileName);
    if (editor->isDocumentModified())
        AskSaveChanges(m_window.CurrentFileName);
    editor->clear();
    editor->setLineBreak(LineBreak::LF); // what follows is a new document
    editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_window.VTmsg->messages()->clear();
    setCurrentFileName(QString());
    editor->setDocumentModified(false);
    m_window.setWindowTitle(QStringLiteral("Marrowfane"));
    editor->setActiveLineColor(QColor());
}

void DocumentController::ViewInBrowser1Execute()
{
    QString target = m_window.CurrentFileName;
    if (m_window.Editor->isDocumentModified()) {
        target = previewPathFor(m_window.CurrentFileName);
        m_window.Editor->saveTo(target);
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

} // namespace mf
