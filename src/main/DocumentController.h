#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

namespace mf {

class TfrMain;

// The main window's document commands: loading, the save question, Save,
// Save As, Close, the recent-files menu, View in browser and the preview copy.
// It works on the window's editor, message list and dialogs, and keeps the
// window's CurrentFileName and MRUList up to date.
class DocumentController : public QObject
{
    Q_OBJECT
public:
    explicit DocumentController(TfrMain &window);

    void LoadDocument(const QString &path);
    void AskSaveChanges(const QString &path);

    void FileOpenExecute();
    void FileOpenAccept(const QString &path);
    void FileSaveAsExecute();
    void FileSaveAsAccept(const QString &path);
    void btSaveClick();
    void Close1Execute();
    void MRUListClick(const QString &fileName);
    void EditorDropFiles(const QStringList &files);
    void ViewInBrowser1Execute();

    // Rebuilds the "Recent files" submenu from MRUList.
    void refreshRecentMenu();
    // Deletes the preview copy beside a document, if there is one.
    void deletePreviewBeside(const QString &documentPath);

private:
    void setCaptionFor(const QString &path);
    void setCurrentFileName(const QString &path);

    TfrMain &m_window;
};

} // namespace mf
