/*
 * Hides completion lists still open when a dialog finishes, looking the completers up at that
 * moment so that ones added after the connection are covered too.
 */
#include "common/DialogPopups.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>

namespace mf {

void closeCompletionPopupsWith(QDialog *dialog)
{
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (QCompleter *completer : dialog->findChildren<QCompleter *>()) {
            // Nothing typed after closing brings the list back.
            completer->setCompletionPrefix(QString());
            if (QAbstractItemView *list = completer->popup(); list && list->isVisible())
                list->hide();
        }
    });
}

} // namespace mf
