/*
 * Asks whether one match is to be replaced, and places its fixed-size window by the screen
 * coordinates of that match's line. create() makes the dialog and publishes it in a global
 * pointer, which the destructor clears again. PrepareForMatch() sets both question and position,
 * so it has to run for each match. The position depends on the size with the window frame, so the
 * frame seen when a dialog hides is kept for later placements.
 */
#include "search/TConfirmReplaceDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <optional>

namespace mf {

TConfirmReplaceDialog *ConfirmReplaceDialog = nullptr;

namespace {

// The frame of the last confirmation dialog that was shown.
std::optional<QMargins> shownFrame;

// The widths of the window frame on each side. Both rectangles count their right and bottom edges
// the same way, so the differences are exact. All four are 0 while no frame is known, as before
// the first showing.
QMargins marginsOf(const QWidget *w)
{
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

const char *const QuestionFormat = "Replace this occurence of \"%1\"?";

QPushButton *button(const char *name, const QString &caption, int left, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, 67, 75, 23);
    // Without this, a button that gets the focus would take the default role from Yes.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfirmReplaceDialog"));
    setWindowTitle(QStringLiteral("Confirm replace"));
    setFixedSize(328, 98);
    move(176, 158);

    lblConfirmation = new QLabel(this);
    lblConfirmation->setObjectName(QStringLiteral("lblConfirmation"));
    lblConfirmation->setGeometry(60, 12, 261, 44);
    lblConfirmation->setWordWrap(true);
    lblConfirmation->setTextFormat(Qt::PlainText); // search texts are often markup
    lblConfirmation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 16, 32, 32);

    btnReplace = button("btnReplace", QStringLiteral("&Yes"), 8, this);
    btnReplace->setDefault(true);
    btnSkip = button("btnSkip", QStringLiteral("&No"), 87, this);
    btnCancel = button("btnCancel", QStringLiteral("Cancel"), 166, this);
    btnReplaceAll = button("btnReplaceAll", QStringLiteral("Yes to &all"), 245, this);
    connect(btnReplace, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(btnSkip, &QPushButton::clicked, this, [this] { done(No); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(Cancel); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { done(YesToAll); });
    setTabOrder(btnReplace, btnSkip);
    setTabOrder(btnSkip, btnCancel);
    setTabOrder(btnCancel, btnReplaceAll);
    FormCreate();
}

TConfirmReplaceDialog::~TConfirmReplaceDialog()
{
    FormDestroy();
}

TConfirmReplaceDialog *TConfirmReplaceDialog::create()
{
    auto *dialog = new TConfirmReplaceDialog();
    ConfirmReplaceDialog = dialog;
    // The dialog is created without a parent, so no other object deletes it; quitting the
    // application does.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
    return dialog;
}

void TConfirmReplaceDialog::FormCreate()
{
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(32, 32));
}

void TConfirmReplaceDialog::FormDestroy()
{
    // A later create() may have put another dialog into the global, and that pointer must survive
    // this one's end.
    if (ConfirmReplaceDialog == this)
        ConfirmReplaceDialog = nullptr;
}

void TConfirmReplaceDialog::PrepareForMatch(const ScreenArea &area, int x, int lineTop, int lineBottom,
                                            const QString &searchText)
{
    lblConfirmation->setText(QString::fromLatin1(QuestionFormat).arg(searchText));
    // Example: a frame of 8 left, 31 top, 8 right and 8 bottom makes the 328 x 98 dialog 344 x 137
    // outside. move() also counts from the frame's corner, so both sides of the calculation agree.
    const QSize outer = size().grownBy(frameMargins());
    move(confirmDialogPosition(area, x, lineTop, lineBottom, outer.width(), outer.height()));
}

// Tries the surest source first: this window's own frame, the last one recorded, the active
// window's, then that of some visible top-level window. With none of them the margins are 0 and
// the placement uses the bare dialog size.
QMargins TConfirmReplaceDialog::frameMargins() const
{
    const QMargins own = marginsOf(this);
    if (!own.isNull())
        return own;
    if (shownFrame)
        return *shownFrame;
    const QWidget *active = QApplication::activeWindow();
    if (active && active != this && !marginsOf(active).isNull())
        return marginsOf(active);
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !marginsOf(w).isNull())
            return marginsOf(w);
    return {};
}

void TConfirmReplaceDialog::hideEvent(QHideEvent *event)
{
    const QMargins own = marginsOf(this);
    // Empty margins are not stored, so they cannot overwrite a frame measured earlier.
    if (!own.isNull())
        shownFrame = own;
    QDialog::hideEvent(event);
}

void TConfirmReplaceDialog::reject()
{
    // Escape and the window's close button arrive here, and so give the same answer as the Cancel
    // button.
    done(Cancel);
}

} // namespace mf
