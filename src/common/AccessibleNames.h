#pragma once
#include <QString>

class QWidget;

namespace mf {

// Screen readers announce a control by its accessible name. A field is
// named after the label that stands for it (its buddy, or its row's label in
// a form layout), an editable combo box's text field and a shortcut box's
// inner field after their box, and a composite control's focus proxy after
// the control; names set by hand are kept. Called once a window is built.
void nameControlsByTheirLabels(QWidget *window);

// A caption as read aloud: no mnemonic marks, no colon at the end.
QString plainCaption(const QString &caption);

} // namespace mf
