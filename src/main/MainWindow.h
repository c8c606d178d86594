#pragma once
#include "common/Folders.h"
#include "main/CommandTable.h"
#include "main/Document.h"
#include "main/DocumentController.h"
#include "main/ItemHold.h"
#include "settings/EditorProperties.h"
#include "settings/RecentFileList.h"
#include "settings/SharedRecentFiles.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QFileDialog;
class QLabel;
class QSplitter;
class QToolBar;

namespace mf {

class CodeEditor;
class CommandSet;
class FormStorage;
class MessageFilterBar;
class MessageList;
class MessageMarkers;
class TidyController;
class SchemeLexer;
class SearchController;
class EditorOptionsDialog;
class Language;

// The main window: the editor, the message list, menus, toolbar and status bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // folders: where the program, its data, settings and working files are.
    // arguments: the command line without the program name.
    explicit MainWindow(const Folders &folders, const QStringList &arguments = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    static const QString VersionTextValue; // "2.2.0.10"
    // The recent-files list's settings file and section.
    static const QString RecentFilesName;    // "mf.ini"
    static const QString RecentFilesSection; // "MRUList"

    // "mf.ini" as every window shares it: each change to recentList() is merged into it.
    SharedRecentFiles recentFiles() const { return {m_folders, RecentFilesName, RecentFilesSection}; }

    // The window's parts, for the controllers and the tests.
    Document &document() const { return *m_document; }
    CodeEditor *editor() const { return m_editor; }
    MessageList *messageList() const { return m_messageList; }
    QWidget *messagesPanel() const { return m_messagesPanel; }
    QToolBar *toolbar() const { return m_toolbar; }
    RecentFileList &recentList() { return m_recentList; }
    const RecentFileList &recentList() const { return m_recentList; }
    QFileDialog *openDialog() const { return m_openDialog; }
    QFileDialog *saveAsDialog() const { return m_saveAsDialog; }
    // The highlighters: HTML alone, CSS, JavaScript, and the page's (HTML
    // with its style and script blocks).
    SchemeLexer *htmlLexer() const { return m_htmlLexer; }
    SchemeLexer *cssLexer() const { return m_cssLexer; }
    SchemeLexer *javaScriptLexer() const { return m_javaScriptLexer; }
    SchemeLexer *pageLexer() const { return m_pageLexer; }
    const QString &appDir() const { return m_appDir; } // the program folder
    const QString &versionText() const { return m_versionText; }

    CommandSet *commands() const { return m_commands; }
    QLabel *statusPanel(int index) const { return m_panels[index]; }
    QMenu *editMenu() const;

    DocumentController *documents() const { return m_documents; }
    TidyController *tidy() const { return m_tidy; }
    MessageMarkers *markers() const { return m_markers; }
    MessageFilterBar *messageFilter() const { return m_messageFilter; }
    const Folders &folders() const { return m_folders; }
    EditorOptionsDialog *optionsDialog() const { return SynEditOptionsDialog1; }

    // Document routines (DocumentController does the work).
    void LoadDocument(const QString &path) { m_documents->LoadDocument(path); }
    bool AskSaveChanges(const QString &path) { return m_documents->AskSaveChanges(path); }
    void FileOpenAccept(const QString &path) { m_documents->FileOpenAccept(path); }
    bool FileSaveAsAccept(const QString &path) { return m_documents->FileSaveAsAccept(path); }
    void MRUListClick(const QString &fileName) { m_documents->MRUListClick(fileName); }
    void EditorDropFiles(const QStringList &files) { m_documents->EditorDropFiles(files); }
    void btSaveClick() { m_documents->btSaveClick(); }
    void Close1Execute() { m_documents->Close1Execute(); }
    void ViewInBrowser1Execute() { m_documents->ViewInBrowser1Execute(); }

    // Command handlers of the window itself.
    void FileExitExecute();
    void EditUndo1Execute();
    void EditCut1Execute();
    void EditCopy1Execute();
    void EditPaste1Execute();
    void EditSelectAll1Execute();
    void RunTidy1Execute();
    void Wordwrap1Execute();
    void mnToolbarClick();
    void TBXItem1Click();
    void acBatchExecute();
    void mnEdOptionsClick();
    // "Tidy settings": the options of the installed tidy for the user's
    // default.tidy in the settings folder (made from the shipped one when
    // first changed).
    void showTidySettings();
    // Takes an edited copy of language `index` (0 HTML, 1 CSS, 2 JavaScript)
    // over and writes its file; throws mf::Error when the file can't be written.
    void SynEditOptionsDialog1SetHighlighter(int index, const Language &copy);
    void VTmsgClick();
    // "Hide this kind of message": the id goes into the "mute" option of the
    // configuration in force for the document; the status bar says where.
    void hideMessageKind(const QString &id);
    // F8 and Shift+F8: the next or previous message that marks a line, chosen
    // in the list and jumped to as a click does.
    void goToMessage(bool forward);

    // Runs a command as its key, menu item or button does.
    void runCommand(CommandId id);

    // Recomputes enabled states and status panels 0 and 1 from the current state.
    void ApplicationEventsIdle();

    // Writes every settings file now, with the window's present state: a
    // desktop logout may end the program without the usual shutdown.
    void writeSettingsNow();

    // The first show applies the stored placement and editor properties.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Folders m_folders;
    QString m_appDir;
    QString m_versionText;
    RecentFileList m_recentList;
    CodeEditor *m_editor = nullptr;
    Document *m_document = nullptr;
    MessageList *m_messageList = nullptr;
    QWidget *m_messagesPanel = nullptr;
    QToolBar *m_toolbar = nullptr;
    SchemeLexer *m_htmlLexer = nullptr;
    SchemeLexer *m_cssLexer = nullptr;
    SchemeLexer *m_javaScriptLexer = nullptr;
    SchemeLexer *m_pageLexer = nullptr;
    QFileDialog *m_openDialog = nullptr;
    QFileDialog *m_saveAsDialog = nullptr;
    void FormCreate(const QStringList &arguments);
    void FormDestroy();
    // The toolbar setting: sets the toolbar and its menu check mark / stores the toolbar's visibility.
    void ReadMainSettings();
    void WriteMainSettings();
    void saveRecentAndToolbar();
    void writeFormStorage();
    // The shutdown's settings: FormDestroy, then "storage.ini" to disk. Runs once.
    void finishSettings();
    bool FormClose();
    void buildLayout();
    void dispatch(CommandId id);
    void Close1Update();
    void Close1Run();
    void createHighlighters();
    void loadHighlighterSettings();
    void createSearch();
    void searchRules();

    CommandSet *m_commands = nullptr;
    QLabel *m_panels[3] = {nullptr, nullptr, nullptr};
    QSplitter *m_splitter = nullptr;
    SearchController *m_search = nullptr;
    DocumentController *m_documents = nullptr;
    MessageMarkers *m_markers = nullptr;
    TidyController *m_tidy = nullptr;
    ItemHold m_loadHold; // the items a load greys out
    MessageFilterBar *m_messageFilter = nullptr;
    class LanguageSet *m_languages = nullptr; // the languages all four highlighters share
    EditorOptionsDialog *SynEditOptionsDialog1 = nullptr; // made with the window, reused
    void createOptionsDialog();
    // Until the editor copies its own properties out and takes them back:
    // the carrier's values the editor can't report yet.
    EditorProperties readEditorProperties() const;
    void applyEditorProperties(const EditorProperties &properties);
    bool m_destroyed = false;
    std::unique_ptr<FormStorage> m_formStorage;
    bool m_formRestored = false;   // the first show applied "storage.ini"
    bool m_formStored = false;     // an agreed close stored the window into it
    bool m_settingsFinished = false;
};

} // namespace mf
