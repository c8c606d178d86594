/*
 * Gives a window's controls their screen reader names. Captions are cleaned by plainCaption and
 * handed out by nameIfNameless, which skips controls that already have a name. Labels go first,
 * because the later loops pass those names on to the inner parts of combo boxes, shortcut boxes
 * and composite controls.
 */
#include "common/AccessibleNames.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>

namespace mf {

namespace {

// A null widget is accepted, so callers can pass a missing buddy or line edit unchecked.
void nameIfNameless(QWidget *widget, const QString &name)
{
    if (widget && widget->accessibleName().isEmpty() && !name.isEmpty())
        widget->setAccessibleName(name);
}

} // namespace

QString plainCaption(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    // From "Save &As...:" this loop drops the mark and the one below takes off the colon and three
    // dots, leaving "Save As". A lone "&" at the very end is kept.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i; // "&&" is a literal ampersand, "&x" marks the mnemonic x
        plain += caption.at(i);
    }
    plain = plain.trimmed();
    while (plain.endsWith(QLatin1Char(':')) || plain.endsWith(QLatin1Char('.')))
        plain.chop(1);
    return plain.trimmed();
}

void nameControlsByTheirLabels(QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>())
        nameIfNameless(label->buddy(), plainCaption(label->text()));
    for (QFormLayout *form : window->findChildren<QFormLayout *>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem *field = form->itemAt(row, QFormLayout::FieldRole);
            // A row may lack either item, and an item may hold a layout instead of a widget.
            auto *caption = label ? qobject_cast<QLabel *>(label->widget()) : nullptr;
            if (caption && field)
                nameIfNameless(field->widget(), plainCaption(caption->text()));
        }
    }
    // The parts that take the focus inside a named control.
    for (QComboBox *box : window->findChildren<QComboBox *>())
        nameIfNameless(box->lineEdit(), box->accessibleName());
    for (QKeySequenceEdit *keys : window->findChildren<QKeySequenceEdit *>())
        for (QLineEdit *edit : keys->findChildren<QLineEdit *>())
            nameIfNameless(edit, keys->accessibleName());
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (QWidget *proxy = widget->focusProxy(); proxy && widget->isAncestorOf(proxy))
            nameIfNameless(proxy, widget->accessibleName());
}

} // namespace mf
