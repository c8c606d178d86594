#pragma once
#include "search/FindDialog.h"

namespace mf {

// "Replace text": the search dialog with a replacement text and its history.
class ReplaceDialog : public FindDialog
{
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget *parent = nullptr);

    QString replaceText() const;
    void setReplaceText(const QString &text);
    QString replaceHistory() const;
    void setReplaceHistory(const QString &history);

    QLabel *Label2 = nullptr;
    QComboBox *cbReplaceText = nullptr;

protected:
    void FormCloseQuery(int result) override;
    QSize designedSize() const override;
};

} // namespace mf
