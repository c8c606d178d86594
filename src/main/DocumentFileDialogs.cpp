/*
 * Builds each file dialog at its first request and hands the same one out from then on. A folder
 * set before a dialog exists is kept and applied when it is built; a folder set later goes
 * straight to the dialogs that exist.
 */
#include "main/DocumentFileDialogs.h"

#include "common/DialogPopups.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace mf {

QFileDialog *DocumentFileDialogs::openDialog()
{
    if (!m_open) {
        m_open = new QFileDialog(m_window, QCoreApplication::translate("mf::MainWindow", "Open"));
        m_open->setObjectName(QStringLiteral("FileOpenDialog"));
        m_open->setAcceptMode(QFileDialog::AcceptOpen);
        m_open->setFileMode(QFileDialog::ExistingFile);
        m_open->setNameFilters({QCoreApplication::translate("mf::MainWindow", "HTML files (*.html, *.htm) (*.htm*)"),
                                QCoreApplication::translate("mf::MainWindow", "All files (*.*) (*)")});
        // Until setFolder() has been given a folder, the dialog keeps Qt's own starting folder.
        if (!m_folder.isEmpty())
            m_open->setDirectory(m_folder);
        closeCompletionPopupsWith(m_open);
    }
    return m_open;
}

QFileDialog *DocumentFileDialogs::saveAsDialog()
{
    if (!m_saveAs) {
        m_saveAs = new QFileDialog(m_window, QCoreApplication::translate("mf::MainWindow", "Save As"));
        m_saveAs->setObjectName(QStringLiteral("FileSaveAsDialog"));
        m_saveAs->setAcceptMode(QFileDialog::AcceptSave);
        m_saveAs->setFileMode(QFileDialog::AnyFile);
        // With Qt's overwrite question off, accepting the name of an existing file closes the
        // dialog without asking.
        m_saveAs->setOption(QFileDialog::DontConfirmOverwrite, true);
        // No suffix is added: a name typed without an extension comes back as typed.
        m_saveAs->setDefaultSuffix(QString());
        m_saveAs->setNameFilters({QCoreApplication::translate("mf::MainWindow", "HTML file (*.htm*)"), QCoreApplication::translate("mf::MainWindow", "All files (*.*) (*)")});
        if (!m_folder.isEmpty())
            m_saveAs->setDirectory(m_folder);
        closeCompletionPopupsWith(m_saveAs);
    }
    return m_saveAs;
}

void DocumentFileDialogs::setFolder(const QString &folder)
{
    m_folder = folder;
    // A dialog that was not asked for yet is a null pointer here and is skipped.
    for (QFileDialog *dialog : {m_open.data(), m_saveAs.data()})
        if (dialog)
            dialog->setDirectory(folder);
}

} // namespace mf
