/*
 * Joins a text field and a browse button into one widget whose only content is the field's text.
 * text() and setText() go straight to the field; browse(), run by a button click, reads it for a
 * start folder and writes the choice back. Nothing here checks a typed path, so text() may name a
 * folder that doesn't exist.
 */
#include "batch/FolderEdit.h"

#include <QDir>
#include "common/DialogPopups.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace mf {

FolderEdit::FolderEdit(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit->setObjectName(QStringLiteral("edRootFolderText"));
    m_button->setObjectName(QStringLiteral("edRootFolderBrowse"));
    m_button->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_button->setToolTip(tr("Browse"));
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // Focus given to this widget lands in the field, ready for typing.
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &FolderEdit::browse);
}

QString FolderEdit::text() const
{
    return m_edit->text();
}

void FolderEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void FolderEdit::browse()
{
    QFileDialog dialog(this, m_dialogTitle);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    closeCompletionPopupsWith(&dialog);
    const QFileInfo current(m_edit->text());
    // Text that names no existing folder leaves the dialog's own start folder in place.
    if (!m_edit->text().isEmpty() && current.isDir())
        dialog.setDirectory(current.absoluteFilePath());
    // Cancelling keeps the text that was there.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_edit->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

} // namespace mf
