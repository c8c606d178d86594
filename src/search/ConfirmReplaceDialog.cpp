#include "search/ConfirmReplaceDialog.h"

#include "common/WindowSize.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <optional>

namespace mf {

namespace {

QMargins marginsOf(const QWidget *w)
{
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// The dialog's size at the usual font.
constexpr QSize Designed(328, 98);

QPushButton *button(const char *name, const QString &caption, QBoxLayout *row)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(75);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

} // namespace

ConfirmReplaceDialog::ConfirmReplaceDialog(std::optional<QMargins> knownFrame) : m_knownFrame(knownFrame)
{
    setObjectName(QStringLiteral("ConfirmReplaceDialog"));
    setWindowTitle(tr("Confirm replace"));
    move(176, 158);

    lblConfirmation = new QLabel;
    lblConfirmation->setObjectName(QStringLiteral("lblConfirmation"));
    lblConfirmation->setMinimumWidth(261);
    lblConfirmation->setWordWrap(true);
    lblConfirmation->setTextFormat(Qt::PlainText); // search texts are often markup
    lblConfirmation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);

    // The question beside its icon, the four answers below.
    auto *question = new QHBoxLayout;
    question->setContentsMargins(8, 4, 0, 0);
    question->setSpacing(12);
    question->addWidget(Image1, 0, Qt::AlignTop);
    question->addWidget(lblConfirmation, 1);
    auto *answers = new QHBoxLayout;
    answers->setSpacing(4);
    btnReplace = button("btnReplace", tr("&Yes"), answers);
    btnReplace->setDefault(true);
    btnSkip = button("btnSkip", tr("&No"), answers);
    btnCancel = button("btnCancel", tr("Cancel"), answers);
    btnReplaceAll = button("btnReplaceAll", tr("Yes to &all"), answers);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->addLayout(question, 1);
    column->addLayout(answers);
    connect(btnReplace, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(btnSkip, &QPushButton::clicked, this, [this] { done(No); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(Cancel); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { done(YesToAll); });
    setTabOrder(btnReplace, btnSkip);
    setTabOrder(btnSkip, btnCancel);
    setTabOrder(btnCancel, btnReplaceAll);
    FormCreate();
    fixSizeToContents(this, Designed);
}

void ConfirmReplaceDialog::FormCreate()
{
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(32, 32));
}

void ConfirmReplaceDialog::PrepareForMatch(const ScreenArea &area, int x, int lineTop, int lineBottom,
                                            const QString &searchText)
{
    lblConfirmation->setText(tr("Replace this occurrence of \"%1\"?").arg(searchText));
    // A long search text takes more lines: as many as it needs at the narrowest.
    lblConfirmation->setMinimumHeight(lblConfirmation->heightForWidth(lblConfirmation->minimumWidth()));
    fixSizeToContents(this, Designed);
    const QSize outer = size().grownBy(frameMargins());
    move(confirmDialogPosition(area, x, lineTop, lineBottom, outer.width(), outer.height()));
}

QMargins ConfirmReplaceDialog::frameMargins() const
{
    const QMargins own = marginsOf(this);
    if (!own.isNull())
        return own;
    if (m_shownFrame)
        return *m_shownFrame;
    if (m_knownFrame)
        return *m_knownFrame;
    const QWidget *active = QApplication::activeWindow();
    if (active && active != this && !marginsOf(active).isNull())
        return marginsOf(active);
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !marginsOf(w).isNull())
            return marginsOf(w);
    return {};
}

void ConfirmReplaceDialog::hideEvent(QHideEvent *event)
{
    const QMargins own = marginsOf(this);
    if (!own.isNull())
        m_shownFrame = own;
    QDialog::hideEvent(event);
}

void ConfirmReplaceDialog::reject()
{
    done(Cancel);
}

} // namespace mf
