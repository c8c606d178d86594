#pragma once
#include "common/FileReplacer.h"
#include "common/OwnedFile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace mf {

class DiskChanges;
class SchemeLexer;
class MainWindow;

// The main window's document commands: loading, the save question, Save,
// Save As, Close, the recent-files menu, View in browser and the preview copy.
// It works on the window's editor, message list and dialogs, and keeps the
// window's CurrentFileName and MRUList up to date.
class DocumentController : public QObject
{
    Q_OBJECT
public:
    // workFolder: the program's per-user working folder, where the preview of
    // a document without a name goes.
    explicit DocumentController(MainWindow &window, QString workFolder = defaultWorkFolder());
    ~DocumentController() override;

    void LoadDocument(const QString &path);
    // A file named on the command line that does not exist: an empty new
    // document with that name, written at the first Save, as the status bar says.
    void newDocumentNamed(const QString &path);
    // Asks Save / Don't Save / Cancel about the modified document at path
    // (empty: never saved, so Save runs Save As). Returns false when the
    // command that asked is to stop: Cancel, Escape, the close button, or a
    // Save As that was cancelled. A failed save throws.
    bool AskSaveChanges(const QString &path);
    // The main window may close: asks about a modified document and then
    // removes the preview copy. False when the user cancelled.
    bool closeQuery();

    void FileOpenExecute();
    void FileOpenAccept(const QString &path);
    // Both return true when the document was saved.
    bool FileSaveAsExecute();
    bool FileSaveAsAccept(const QString &path);
    void btSaveClick();
    void Close1Execute();
    void MRUListClick(const QString &fileName);
    void EditorDropFiles(const QStringList &files);
    void ViewInBrowser1Execute();

    // Rebuilds the "Recent files" submenu from MRUList.
    void refreshRecentMenu();
    // Deletes the preview copies this window wrote, if they are still there.
    void deletePreview();
    // Watches the document's file for other programs' changes.
    DiskChanges *diskChanges() const { return m_diskChanges; }

private:
    void setCaptionFor(const QString &path);
    // The highlighter a file gets by its extension.
    SchemeLexer *lexerFor(const QString &path) const;
    void setCurrentFileName(const QString &path);
    // Saves to the document's own file; false when the user chose not to
    // overwrite another program's change to it.
    bool saveDocument(const QString &path);
    // The recent list's changes merged into "mf.ini" at once, so other
    // windows see them and keep them.
    void shareRecentChanges();
    // Removes the preview of a document without a name, with its folder.
    void dropPrivatePreview();
    QString privatePreviewPath();

    MainWindow &m_window;
    QString m_workFolder;
    std::unique_ptr<QTemporaryDir> m_previewFolder;
    DiskChanges *m_diskChanges;
    OwnedFile m_preview; // the preview "~temp.htm" beside the document, as written
};

} // namespace mf
