#include "main/DocumentController.h"

#include "main/DocumentFileDialogs.h"

#include "common/BusyCursor.h"
#include "common/Error.h"
#include "common/ErrorBox.h"
#include "common/Paths.h"
#include "editor/CodeEditor.h"
#include "editor/SchemeLexer.h"
#include "editor/TextFile.h"
#include "editor/TextLoad.h"
#include "main/CommandSet.h"
#include "main/DiskChanges.h"
#include "main/Document.h"
#include "settings/RecentFileList.h"
#include "tidy/MessageList.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>

namespace mf {

DocumentController::DocumentController(const WindowParts &parts, Setup setup)
    : QObject(&parts.window), m_window(parts.window), m_editor(parts.editor), m_document(parts.document),
      m_messages(parts.messages), m_tidyStatus(parts.tidyStatus), m_commands(parts.commands),
      m_recentList(setup.recentList), m_sharedRecent(std::move(setup.sharedRecent)),
      m_fileDialogs(setup.fileDialogs), m_cssLexer(setup.cssLexer),
      m_javaScriptLexer(setup.javaScriptLexer), m_pageLexer(setup.pageLexer),
      m_workFolder(std::move(setup.workFolder)),
      m_diskChanges(new DiskChanges(parts, [this, tidyRunning = std::move(setup.tidyRunning)] {
          return isLoading() || (tidyRunning && tidyRunning());
      })),
      m_loadPanel(new QLabel(&parts.window))
{
    connect(m_diskChanges, &DiskChanges::stateChanged, this, &DocumentController::stateChanged);
    m_loadPanel->setObjectName(QStringLiteral("LoadPanel"));
    m_window.statusBar()->addPermanentWidget(m_loadPanel);
    m_loadPanel->hide();
}

DocumentController::~DocumentController()
{
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

void DocumentController::dropPrivatePreview()
{
    m_previewFolder.reset();
}

QString DocumentController::privatePreviewPath()
{
    if (!m_previewFolder) {
        QDir().mkpath(m_workFolder);
        m_previewFolder = std::make_unique<QTemporaryDir>(m_workFolder + QStringLiteral("/preview-XXXXXX"));
        if (!m_previewFolder->isValid()) {
            const QString reason = m_previewFolder->errorString();
            m_previewFolder.reset();
            throw Error(tr("Cannot create a folder for the preview in \"%1\": %2").arg(m_workFolder, reason));
        }
    }
    return m_previewFolder->filePath(QStringLiteral("~temp.htm"));
}

void DocumentController::setCaptionFor(const QString &path)
{
    m_window.setWindowTitle(QStringLiteral("Marrowfane [") + fileNameOf(path) + QLatin1Char(']'));
}

void DocumentController::setCurrentFileName(const QString &path)
{
    m_document.setPath(path);
    emit stateChanged();
}

void DocumentController::deletePreview()
{
    // Only the file this window wrote: a "~temp.htm" of the user's own, or
    // one put in place of ours since, stays.
    m_preview.remove();
    dropPrivatePreview();
}

void DocumentController::LoadDocument(const QString &path)
{
    cancelLoading();
    // Noted before reading: a change while reading is seen as a new one.
    const FileStamp noted = FileWatch::stampOf(path);
    auto load = std::make_unique<TextLoad>(m_editor, path, lexerFor(path));
    if (m_load)
        m_load->deleteLater(); // it may be the one whose end is being told
    m_load = load.release();
    m_load->setParent(this);
    connect(m_load, &TextLoad::progressed, this, &DocumentController::showLoadProgress);
    connect(m_load, &TextLoad::finished, this, [this, noted] { loadEnded(noted); });
    {
        BusyCursor busy;
        m_starting = true;
        m_load->start();
        m_starting = false;
    }
    if (m_load->end() == TextLoad::End::Failed)
        throw Error(m_load->failure());
    if (isLoading()) {
        // The window answers meanwhile: the pointer says work goes on.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_busy = true;
        showLoadProgress();
        emit stateChanged();
    }
}

bool DocumentController::isLoading() const
{
    return m_load && m_load->isRunning();
}

void DocumentController::finishLoading()
{
    if (isLoading()) {
        BusyCursor busy;
        m_load->finishNow();
    }
}

void DocumentController::cancelLoading()
{
    if (isLoading())
        m_load->abort();
}

void DocumentController::showLoadProgress()
{
    if (!isLoading())
        return;
    const int percent = m_load->size() > 0 ? int(m_load->loaded() * 100 / m_load->size()) : 0;
    m_loadPanel->setText(tr("Loading %1: %2 %").arg(fileNameOf(m_load->path())).arg(percent));
    m_loadPanel->show();
}

void DocumentController::loadEnded(const FileStamp &noted)
{
    m_loadPanel->hide();
    m_loadPanel->clear();
    if (m_busy) {
        QApplication::restoreOverrideCursor();
        m_busy = false;
    }
    const QString path = m_load->path();
    switch (m_load->end()) {
    case TextLoad::End::Running:
    case TextLoad::End::Aborted:
        break;
    case TextLoad::End::Failed:
        // Told here only when the load went on in the background; else LoadDocument throws.
        if (!m_starting)
            ErrorBox::show(&m_window, m_load->failure());
        break;
    case TextLoad::End::Loaded:
        // The messages and the last run's result were about the text before.
        m_messages.messages()->clear();
        m_tidyStatus.clear();
        m_editor.setActiveLineColor(QColor());
        deletePreview();
        m_fileDialogs.setFolder(folderOf(path));
        m_recentList.add(path);
        refreshRecentMenu();
        setCurrentFileName(path);
        m_diskChanges->watch(path, noted);
        m_editor.setDocumentModified(false);
        setCaptionFor(path);
        break;
    }
    emit stateChanged();
}

SchemeLexer *DocumentController::lexerFor(const QString &path) const
{
    const QString ext = upperExtensionOf(path);
    return ext == QLatin1String(".CSS")  ? &m_cssLexer
           : ext == QLatin1String(".JS") ? &m_javaScriptLexer
                                         : &m_pageLexer;
}

void DocumentController::newDocumentNamed(const QString &path)
{
    CodeEditor *editor = &m_editor;
    m_messages.messages()->clear();
    m_tidyStatus.clear();
    editor->setActiveLineColor(QColor());
    editor->setLexer(lexerFor(path));
    editor->clear();
    editor->setLineBreak(LineBreak::LF);
    editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    deletePreview();
    // Like a loaded file, except that it joins the recent list once it exists.
    m_fileDialogs.setFolder(folderOf(path));
    setCurrentFileName(path);
    m_diskChanges->watch(path);
    editor->setDocumentModified(false);
    setCaptionFor(path);
    m_diskChanges->showNote(tr("%1 is a new file: it is written at the first Save").arg(fileNameOf(path)));
}

bool DocumentController::AskSaveChanges(const QString &path)
{
    const QString text = path.isEmpty()
                             ? tr("The new document has been modified, do you want to save it?")
                             : tr("The file \"%1\" has been modified, do you want to save it?")
                                   .arg(fileNameOf(path));
    QMessageBox box(QMessageBox::Question, tr("Save file"), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &m_window);
    box.button(QMessageBox::Save)->setText(tr("&Save"));
    box.button(QMessageBox::Discard)->setText(tr("Do&n't Save"));
    box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    // Escape and the window's close button cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked == box.button(QMessageBox::Discard))
        return true;
    if (clicked != box.button(QMessageBox::Save))
        return false;
    if (path.isEmpty())
        return FileSaveAsExecute();
    return saveDocument(path);
}

bool DocumentController::saveDocument(const QString &path)
{
    if (!m_diskChanges->mayOverwrite(path))
        return false;
    {
        BusyCursor busy;
        m_editor.saveTo(path);
    }
    m_diskChanges->watch(path);
    return true;
}

bool DocumentController::closeQuery()
{
    cancelLoading();
    if (m_editor.isDocumentModified() && !AskSaveChanges(m_document.path()))
        return false;
    deletePreview();
    return true;
}

void DocumentController::FileOpenExecute()
{
    QFileDialog *dialog = m_fileDialogs.openDialog();
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        FileOpenAccept(dialog->selectedFiles().first());
}

void DocumentController::FileOpenAccept(const QString &path)
{
    // What can't be read is refused before the save question.
    TextFile::checkReadable(path);
    cancelLoading();
    if (m_editor.isDocumentModified() && !AskSaveChanges(m_document.path()))
        return;
    LoadDocument(path);
}

bool DocumentController::FileSaveAsExecute()
{
    QFileDialog *dialog = m_fileDialogs.saveAsDialog();
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        return FileSaveAsAccept(dialog->selectedFiles().first());
    return false;
}

void DocumentController::EditorDropFiles(const QStringList &files)
{
    if (files.isEmpty())
        return;
    TextFile::checkReadable(files.first());
    cancelLoading();
    // Unlike the file manager's view of it, a drop must not throw away unsaved work.
    if (m_editor.isDocumentModified() && !AskSaveChanges(m_document.path()))
        return;
    LoadDocument(files.first());
}

void DocumentController::MRUListClick(const QString &fileName)
{
    RecentFileList &recent = m_recentList;
    const int index = int(recent.items().indexOf(fileName));
    recent.moveToTop(index);
    refreshRecentMenu();
    // A name that is there but is no regular file (a FIFO, a folder) is
    // refused with the reason and stays in the list.
    if (QFileInfo::exists(fileName)) {
        TextFile::checkReadable(fileName);
        cancelLoading();
        if (m_editor.isDocumentModified() && !AskSaveChanges(m_document.path()))
            return;
        LoadDocument(fileName);
        return;
    }
    QMessageBox::information(&m_window, tr("File does not exist"),
                             tr("%1 does not exist in %2").arg(fileNameOf(fileName), folderOf(fileName)));
    recent.remove(fileName);
    refreshRecentMenu();
}

void DocumentController::shareRecentChanges()
{
    if (m_recentList.changes().isEmpty())
        return;
    try {
        m_sharedRecent.store(m_recentList);
    } catch (const std::exception &) {
        // The changes stay in the window's list and are tried again at the
        // next change; the write at exit tells the failure, as it always has.
    }
}

void DocumentController::refreshRecentMenu()
{
    shareRecentChanges();
    QMenu *menu = m_commands.recentMenu();
    menu->clear();
    // A long path loses its middle, so the menu stays narrower than the
    // screen; the whole path is the item's tip.
    menu->setToolTipsVisible(true);
    const QFontMetrics metrics(menu->font());
    const QScreen *screen = m_window.screen();
    const int widest = qMin(metrics.averageCharWidth() * 80,
                            screen ? screen->availableGeometry().width() / 2 : 640);
    const QStringList &items = m_recentList.items();
    for (int i = 0; i < items.size(); ++i) {
        const QString path = items.at(i);
        QAction *action = menu->addAction(
            RecentFileList::menuCaption(i, metrics.elidedText(path, Qt::ElideMiddle, widest)));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] {
            ErrorBox::guard(&m_window, [&] { MRUListClick(path); });
            emit stateChanged();
        });
    }
    menu->setEnabled(!items.isEmpty());
}

void DocumentController::btSaveClick()
{
    // A document that was never saved has no name to save to yet.
    if (m_document.path().isEmpty()) {
        FileSaveAsExecute();
        return;
    }
    if (saveDocument(m_document.path()))
        m_editor.setDocumentModified(false);
}

bool DocumentController::FileSaveAsAccept(const QString &path)
{
    if (QFileInfo::exists(path)) {
        const auto answer = QMessageBox::question(&m_window, tr("File exists"),
                                                  tr("The file exists, do you want to overwrite?"),
                                                  QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    setCurrentFileName(path);
    {
        BusyCursor busy;
        m_editor.saveTo(m_document.path());
    }
    m_diskChanges->watch(path);
    m_editor.setDocumentModified(false);
    setCaptionFor(path);
    return true;
}

void DocumentController::Close1Execute()
{
    CodeEditor *editor = &m_editor;
    // A load going is taken back: what is closed is the document from before.
    cancelLoading();
    // Asked first, so that Cancel leaves everything as it was.
    if (editor->isDocumentModified() && !AskSaveChanges(m_document.path()))
        return;
    m_tidyStatus.clear();
    deletePreview();
    editor->clear();
    editor->setLineBreak(LineBreak::LF); // what follows is a new document
    editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_messages.messages()->clear();
    setCurrentFileName(QString());
    m_diskChanges->stop();
    editor->setDocumentModified(false);
    m_window.setWindowTitle(QStringLiteral("Marrowfane"));
    editor->setActiveLineColor(QColor());
}

void DocumentController::ViewInBrowser1Execute()
{
    QString target = m_document.path();
    if (m_editor.isDocumentModified()) {
        // The preview replaces whatever its name is, never writing through a
        // link; a document without a name has its preview in a folder of
        // the program's own.
        if (m_document.path().isEmpty()) {
            target = privatePreviewPath();
            m_editor.saveCopyTo(target, m_document.path());
        } else {
            target = previewPathFor(m_document.path());
            // A preview written beside another name of the document goes.
            if (m_preview.path() != target)
                m_preview.remove();
            m_editor.saveCopyTo(target, m_document.path());
            m_preview.take(target);
        }
    }
    const QString page = QFileInfo(target).absoluteFilePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
        throw Error(QCoreApplication::translate("mf::DocumentController", "No browser could be started to show \"%1\". Install a web browser, "
                                   "or make one the desktop's default for web pages.")
                        .arg(page));
}

} // namespace mf
