#pragma once
#include "tidy/MessageFilter.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace mf {

class MessageList;

// The choice above the message list: "All", "Errors only" or "Warnings
// only", each with its count, kept up to date as entries come and go. The
// entries the choice leaves out are hidden rows of the list, so every row
// keeps its place (and its marker in the editor).
class MessageFilterBar : public QWidget
{
    Q_OBJECT
public:
    explicit MessageFilterBar(MessageList *list, QWidget *parent = nullptr);

    MessageFilter::Show show() const;
    void setShow(MessageFilter::Show show);
    QComboBox *choices() const { return m_choices; }

private:
    void refresh();

    MessageList *m_list;
    QLabel *m_label;
    QComboBox *m_choices;
    bool m_anyHidden = false; // some row of the list is hidden
};

} // namespace mf
