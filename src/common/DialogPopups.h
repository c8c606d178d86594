#pragma once

class QDialog;

namespace mf {

// A file dialog's name completion opens a popup list of its own (a separate
// window). When Enter accepts the dialog while that list is up, Qt hides the
// dialog but can leave the list floating over the window below, where it
// takes the next key: Alt+V then opens no menu and the V is lost. This
// closes the dialog's completion lists whenever the dialog closes.
void closeCompletionPopupsWith(QDialog *dialog);

} // namespace mf
