/*
 * Builds the whole About window in its constructor, as one column of labels over a Close button.
 * The tidy line is asked for along the way, so the window can't appear before tidyVersion() has
 * returned.
 */
#include "about/AboutDialog.h"

#include "tidy/TidyVersion.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mf {

AboutDialog::AboutDialog(const QString &appDir, const QString &versionText, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About Marrowfane"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(QStringLiteral("<b style='font-size:16pt'>Marrowfane</b>"), this);
    name->setObjectName(QStringLiteral("lblName"));
    auto *blurb = new QLabel(tr("An HTML editor built around HTML Tidy."), this);
    auto *version = new QLabel(tr("Version %1").arg(versionText), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    // Qt keeps override cursors on a stack: each set needs its own restore, or the wait cursor
    // would stay over the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString tidy = tidyVersion(appDir);
    QApplication::restoreOverrideCursor();
    auto *tidyLabel = new QLabel(tidy.isEmpty() ? tr("No tidy program was found.") : tidy, this);
    tidyLabel->setObjectName(QStringLiteral("lblTidyVersion"));
    tidyLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel *l : {name, blurb, version, tidyLabel})
        layout->addWidget(l);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role in Qt, so a click on it arrives as rejected, not as accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // A fixed size: the window can be neither resized nor maximised.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

} // namespace mf
