/*
 * Reacts to what FileWatch reports about the open document's file and guards saves against
 * overwriting another program's changes. watch() and stop() set what is observed; a reported
 * change then goes through onChanged(), which postpones it, reloads, or asks, while a removal only
 * marks the text as modified. The editor's modified flag decides between a silent reload and a
 * question, so code that loads or saves has to keep that flag right.
 */
#include "main/DiskChanges.h"

#include <QCoreApplication>

#include "common/BusyCursor.h"
#include "common/ErrorBox.h"
#include "common/Paths.h"
#include "editor/CodeEditor.h"
#include "tidy/MessageList.h"
#include "tidy/MessageListModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

namespace mf {

namespace {

QString changedTitle()
{
    return QCoreApplication::translate("mf::DiskChanges", "File changed on disk");
}

bool samePath(const QString &a, const QString &b)
{
    return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

DiskChanges::DiskChanges(const WindowParts &parts, std::function<bool()> busy)
    : QObject(&parts.window), m_window(parts.window), m_editor(parts.editor), m_messages(parts.messages),
      m_tidyStatus(parts.tidyStatus), m_busy(std::move(busy)), m_note(new QLabel(&parts.window))
{
    m_note->setObjectName(QStringLiteral("FileNotePanel"));
    parts.window.statusBar()->addPermanentWidget(m_note);
    m_note->hide();
    connect(&m_watch, &FileWatch::changed, this, &DiskChanges::onChanged);
    connect(&m_watch, &FileWatch::removed, this, &DiskChanges::onRemoved);
}

void DiskChanges::watch(const QString &path)
{
    // Stamps the file as it is now, which suits a save just finished. After a load, a stamp taken
    // this late would hide a change made during the reading.
    watch(path, FileWatch::stampOf(path));
}

void DiskChanges::watch(const QString &path, const FileStamp &noted)
{
    // What the note told is over: the text is the file's again.
    showNote({});
    m_watch.watch(path, noted);
}

void DiskChanges::stop()
{
    showNote({});
    m_watch.stop();
}

void DiskChanges::showNote(const QString &text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

// Only the watched file is checked; for another path the answer is true without a question.
bool DiskChanges::mayOverwrite(const QString &path)
{
    if (!samePath(path, m_watch.path()) || !m_watch.changedSinceNoted())
        return true;
    QMessageBox box(QMessageBox::Warning, changedTitle(),
                    QCoreApplication::translate("mf::DiskChanges", "The file \"%1\" has been changed by another program since it was loaded. "
                                   "Overwrite it with your text?")
                        .arg(fileNameOf(path)),
                    QMessageBox::Yes | QMessageBox::Cancel, &m_window);
    box.button(QMessageBox::Yes)->setText(tr("&Overwrite"));
    box.setDefaultButton(QMessageBox::Cancel);
    // Escape and closing the box count as Cancel, so only a click on the renamed Yes button lets
    // the save go on.
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void DiskChanges::onChanged()
{
    CodeEditor *editor = &m_editor;
    // While tidy replaces the text, or while a question is up, the change waits.
    const bool busy = m_asking || (m_busy && m_busy())
                      || (editor->isDocumentModified() && QApplication::activeModalWidget());
    if (busy) {
        // The change is not dropped: the watch is told to report it again, and all the conditions
        // are tested afresh then.
        m_watch.reportAgainLater();
        return;
    }
    const QString name = fileNameOf(m_watch.path());
    // No unsaved work can be lost here, which is also why an open modal dialog holds back only
    // modified documents.
    if (!editor->isDocumentModified()) {
        reload();
        return;
    }
    QMessageBox box(QMessageBox::Question, changedTitle(),
                    QCoreApplication::translate("mf::DiskChanges", "The file \"%1\" has been changed by another program, and your text has "
                                   "unsaved changes.")
                        .arg(name),
                    QMessageBox::Yes | QMessageBox::No, &m_window);
    box.button(QMessageBox::Yes)->setText(tr("&Reload, discarding my changes"));
    box.button(QMessageBox::No)->setText(tr("&Keep mine"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // exec() runs an event loop of its own, so another change can be reported while the box is
    // open. The flag makes that call wait instead of opening a second box.
    m_asking = true;
    box.exec();
    m_asking = false;
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        reload();
    else
        showNote(tr("%1 was changed on disk; your text is kept").arg(name));
}

// With the flag set, a later change report leads to the question instead of a silent reload.
void DiskChanges::onRemoved()
{
    // Nothing on disk holds the text any more: it must be saved to be kept.
    m_editor.setDocumentModified(true);
    showNote(tr("%1 was removed from disk").arg(fileNameOf(m_watch.path())));
    emit stateChanged();
}

void DiskChanges::reload()
{
    CodeEditor *editor = &m_editor;
    const QString path = m_watch.path();
    // Both positions are read before loading, which replaces the text they refer to.
    const int caretLine = editor->caretLine();
    const int topLine = editor->topLine();
    // Noted before reading: a change while reading is seen as a new one.
    m_watch.watch(path);
    try {
        // Lives inside the try block, so it is destroyed before the handler shows its error box.
        BusyCursor busy;
        editor->loadFile(path);
    } catch (const std::exception &failure) {
        ErrorBox::show(&m_window, failure);
        // A failed reload ends here: messages, run result and note stay, and stateChanged is not
        // sent.
        return;
    }
    // The messages and the last run's result were about the old text.
    m_messages.messages()->clear();
    m_tidyStatus.clear();
    // An invalid colour stands for no marked line.
    editor->setActiveLineColor(QColor());
    editor->moveCaretToLine(caretLine);
    // Set after the caret, so that scrolling caused by the caret move does not decide the final
    // view.
    editor->setTopLine(topLine);
    editor->setDocumentModified(false);
    showNote(tr("%1 was changed on disk and reloaded").arg(fileNameOf(path)));
    emit stateChanged();
}

} // namespace mf
