#pragma once
#include "batch/BatchReport.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace mf {

// The report of a batch run: a summary line and one row per file, the files
// that need attention (skipped, kept because of errors, stopped, with
// warnings) first.
class BatchReportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BatchReportDialog(const BatchReport &report, QWidget *parent = nullptr);

    QLabel *lblSummary;
    QTreeWidget *tvFiles; // columns: result, file, details
};

} // namespace mf
