#pragma once
#include <QPointer>
#include <QString>

class QFileDialog;
class QWidget;

namespace mf {

// The main window's Open and Save As dialogs, made the first time they are
// wanted: building a file dialog lists and watches its folder, which a start
// does not need. Both open in the folder of the document last loaded.
class DocumentFileDialogs
{
public:
    explicit DocumentFileDialogs(QWidget *window) : m_window(window) {}

    QFileDialog *openDialog();
    QFileDialog *saveAsDialog();
    // The folder both dialogs show next.
    void setFolder(const QString &folder);

private:
    QWidget *m_window;
    QString m_folder;
    QPointer<QFileDialog> m_open;
    QPointer<QFileDialog> m_saveAs;
};

} // namespace mf
