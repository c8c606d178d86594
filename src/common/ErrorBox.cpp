/*
 * Shows a failure in a modal critical message box; the exception overload picks the text and
 * passes it to the string overload.
 */
#include "common/ErrorBox.h"

#include "common/Error.h"

#include <QApplication>
#include <QMessageBox>

namespace mf {

void ErrorBox::show(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName().isEmpty()
                                               ? QStringLiteral("Marrowfane")
                                               : QApplication::applicationDisplayName(),
                    text, QMessageBox::Ok, parent);
    box.exec();
}

void ErrorBox::show(QWidget *parent, const std::exception &failure)
{
    // An Error keeps its text as a QString, so reading that avoids decoding its UTF-8 what() in
    // the local 8-bit encoding.
    if (const auto *error = dynamic_cast<const Error *>(&failure))
        show(parent, error->message());
    else
        show(parent, QString::fromLocal8Bit(failure.what()));
}

} // namespace mf
