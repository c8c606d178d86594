#pragma once
#include <QDialog>

#include <memory>

class QLabel;
class QTableView;

namespace mf {

class ChangesModel;
class LineDiff;

// "Changes by tidy": what Run tidy would change in the text, line by line,
// with the counts above. Apply (Enter) accepts, Cancel (Escape) rejects.
class ChangesDialog : public QDialog
{
    Q_OBJECT
public:
    ChangesDialog(std::shared_ptr<const LineDiff> diff, bool utf8, QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    QLabel *summaryLabel() const { return m_summary; }
    ChangesModel *model() const { return m_model; }

private:
    QLabel *m_summary;
    QTableView *m_view;
    ChangesModel *m_model;
};

} // namespace mf
