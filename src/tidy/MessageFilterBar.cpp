/*
 * Offers the choice of messages to show and hides the other rows in the view, leaving the model as
 * it is. New rows, a model reset and a new choice all lead to refresh, which counts again,
 * rewrites the captions and sets which rows are hidden.
 */
#include "tidy/MessageFilterBar.h"

#include "tidy/MessageList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace mf {

MessageFilterBar::MessageFilterBar(MessageList *list, QWidget *parent)
    : QWidget(parent), m_list(list), m_label(new QLabel(tr("Sho&w:"), this)), m_choices(new QComboBox(this))
{
    setObjectName(QStringLiteral("MessageFilter"));
    m_choices->setObjectName(QStringLiteral("MessageFilterChoice"));
    m_label->setBuddy(m_choices);
    m_choices->setAccessibleName(tr("Show messages"));
    m_choices->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // One item per Show value, in the enum's order, as the index is cast to Show and back. They
    // are added before the signals are connected, so the first item's index change does not call
    // refresh.
    for (int i = 0; i < 3; ++i)
        m_choices->addItem(QString());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_choices);
    MessageListModel *model = m_list->messages();
    connect(model, &QAbstractItemModel::rowsInserted, this, &MessageFilterBar::refresh);
    connect(model, &QAbstractItemModel::modelReset, this, &MessageFilterBar::refresh);
    connect(m_choices, &QComboBox::currentIndexChanged, this, &MessageFilterBar::refresh);
    refresh();
}

MessageFilter::Show MessageFilterBar::show() const
{
    // With no current item the index is -1, which counts as All.
    return MessageFilter::Show(qMax(0, m_choices->currentIndex()));
}

void MessageFilterBar::setShow(MessageFilter::Show show)
{
    m_choices->setCurrentIndex(int(show));
}

void MessageFilterBar::refresh()
{
    const TidyMessageList &entries = m_list->messages()->entries();
    const MessageFilter::Counts counts = MessageFilter::count(entries);
    m_choices->setItemText(int(MessageFilter::Show::All), tr("All (%1)").arg(counts.errors + counts.warnings));
    m_choices->setItemText(int(MessageFilter::Show::Errors), tr("Errors only (%1)").arg(counts.errors));
    m_choices->setItemText(int(MessageFilter::Show::Warnings), tr("Warnings only (%1)").arg(counts.warnings));
    const MessageFilter::Show chosen = show();
    // With everything shown and nothing hidden before, no row needs touching.
    if (chosen == MessageFilter::Show::All && !m_anyHidden)
        return;
    // Going from "Errors only" back to "All" still runs the loop once, to bring the hidden rows
    // back; after that m_anyHidden is false.
    bool anyHidden = false;
    for (int row = 0; row < entries.size(); ++row) {
        const bool hide = !MessageFilter::shows(chosen, entries.at(row));
        m_list->setRowHidden(row, QModelIndex(), hide);
        anyHidden = anyHidden || hide;
    }
    m_anyHidden = anyHidden;
}

} // namespace mf
