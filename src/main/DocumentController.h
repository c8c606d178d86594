#pragma once
#include "common/FileReplacer.h"
#include "common/FileStamp.h"
#include "common/OwnedFile.h"
#include "main/WindowParts.h"
#include "settings/SharedRecentFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QFileDialog;

namespace mf {

class DiskChanges;
class SchemeLexer;
class RecentFileList;
class TextLoad;

// The main window's document commands: loading, the save question, Save,
// Save As, Close, the recent-files menu, View in browser and the preview copy.
// It works on the window's editor, message list and dialogs, and keeps the
// document's file name and the recent list up to date.
//
// A page is loaded in slices between events: its top is on screen at once,
// read-only, while the status bar tells how far the load has got. Until the
// load is complete the document's file, the recent list, the messages and
// the watch stay those of the document before, which comes back whole when
// the load fails or is cancelled (Open, Close and Exit cancel it).
class DocumentController : public QObject
{
    Q_OBJECT
public:
    // What the document commands need beside the window's shared parts.
    struct Setup
    {
        RecentFileList &recentList;
        SharedRecentFiles sharedRecent; // "mf.ini", shared by every window
        QFileDialog &openDialog;
        QFileDialog &saveAsDialog;
        // The highlighters a file gets by its extension: .css, .js, any other.
        SchemeLexer &cssLexer;
        SchemeLexer &javaScriptLexer;
        SchemeLexer &pageLexer;
        std::function<bool()> tidyRunning; // a change on disk waits while tidy owns the text, or a load goes on
        // The program's per-user working folder, where the preview of a
        // document without a name goes.
        QString workFolder = defaultWorkFolder();
    };

    DocumentController(const WindowParts &parts, Setup setup);
    ~DocumentController() override;

    // Starts loading the file; what can't be opened throws and changes
    // nothing. A page of up to TextLoad::FirstSlice bytes is loaded before
    // this returns.
    void LoadDocument(const QString &path);
    // A load is going on.
    bool isLoading() const;
    // Loads the rest at once.
    void finishLoading();
    // Puts the document from before the load back, as if it had never begun.
    void cancelLoading();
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

signals:
    // The document, its name or the recent list changed: the window's rules apply again.
    void stateChanged();

private:
    void loadEnded(const FileStamp &noted);
    void showLoadProgress();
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

    QMainWindow &m_window;
    CodeEditor &m_editor;
    Document &m_document;
    MessageList &m_messages;
    QLabel &m_tidyStatus;
    CommandSet &m_commands;
    RecentFileList &m_recentList;
    SharedRecentFiles m_sharedRecent;
    QFileDialog &m_openDialog;
    QFileDialog &m_saveAsDialog;
    SchemeLexer &m_cssLexer;
    SchemeLexer &m_javaScriptLexer;
    SchemeLexer &m_pageLexer;
    QString m_workFolder;
    std::unique_ptr<QTemporaryDir> m_previewFolder;
    DiskChanges *m_diskChanges;
    OwnedFile m_preview; // the preview "~temp.htm" beside the document, as written
    TextLoad *m_load = nullptr; // the last load, kept until the next
    QLabel *m_loadPanel;
    bool m_busy = false;     // the busy pointer is up for a load
    bool m_starting = false; // in LoadDocument: a failure is thrown, not shown
};

} // namespace mf
