/*
 * Clears up the work folder at program start, then asks about each interrupted save found there,
 * one message box at a time. run() first has the leftovers of killed tidy runs removed, then
 * collects the saves and hands each to ask(), whose answer picks between restoring, discarding and
 * leaving the copy where it is.
 */
#include "main/StartupRecovery.h"

#include <QCoreApplication>

#include "common/BusyCursor.h"
#include "common/ErrorBox.h"
#include "common/InterruptedSave.h"
#include "main/TidyLeftovers.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>

namespace mf {

QString StartupRecovery::title()
{
    return QCoreApplication::translate("mf::StartupRecovery", "Interrupted save");
}

namespace {

enum class Choice { Restore, KeepCurrent, ShowFolder };

Choice ask(QWidget *parent, const InterruptedSave &save)
{
    // Yes, Discard and Open serve here only as button identities. Their texts are replaced below,
    // and the answer is read by comparing the clicked button with them.
    QMessageBox box(QMessageBox::Warning, StartupRecovery::title(),
                    QStringLiteral("Saving \"%1\" (%2) did not end, so the file may be incomplete.\n\n"
                                   "Its complete contents from before that save are kept in \"%3\".")
                        .arg(save.file(), QLocale().toString(save.savedAt(), QLocale::ShortFormat), save.copy()),
                    QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Open, parent);
    box.setInformativeText(QCoreApplication::translate("mf::StartupRecovery", "Restore puts those contents back. Keep Current keeps the file as it is "
                                          "and deletes the copy. Show Folder opens the folder that holds the copy "
                                          "and asks again at the next start."));
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("mf::StartupRecovery", "&Restore"));
    box.button(QMessageBox::Discard)->setText(QCoreApplication::translate("mf::StartupRecovery", "&Keep Current"));
    box.button(QMessageBox::Open)->setText(QCoreApplication::translate("mf::StartupRecovery", "Show &Folder"));
    box.setDefaultButton(QMessageBox::Yes);
    // No escape: the question is answered by one of the three.
    box.exec();
    const QAbstractButton *clicked = box.clickedButton();
    if (clicked == box.button(QMessageBox::Yes))
        return Choice::Restore;
    if (clicked == box.button(QMessageBox::Discard))
        return Choice::KeepCurrent;
    // Also the result when neither of the other two buttons was clicked, since this choice
    // restores nothing and deletes nothing.
    return Choice::ShowFolder;
}

} // namespace

void StartupRecovery::run(const QString &workFolder, QWidget *parent, const FolderOpener &openFolder)
{
    TidyLeftovers::removeKilledRuns(workFolder);
    std::vector<InterruptedSave> saves = InterruptedSave::findIn(workFolder);
    // All the copies lie in the one work folder, so it is opened at most once, however many saves
    // get this answer.
    bool folderShown = false;
    for (InterruptedSave &save : saves) {
        switch (ask(parent, save)) {
        case Choice::Restore:
            // The guard covers this one restore rather than the whole loop, so the other saves are
            // still asked about after a failure. The busy cursor lives inside the lambda and is
            // gone before the next question appears.
            ErrorBox::guard(parent, [&] {
                BusyCursor busy;
                save.restore(workFolder);
            });
            break;
        case Choice::KeepCurrent:
            save.discard();
            break;
        case Choice::ShowFolder:
            if (!folderShown) {
                folderShown = true;
                if (openFolder)
                    openFolder(workFolder);
                else
                    QDesktopServices::openUrl(QUrl::fromLocalFile(workFolder));
            }
            break;
        }
    }
}

} // namespace mf
