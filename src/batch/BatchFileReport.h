#pragma once
#include "tidy/TidyMessage.h"

#include <QCoreApplication>
#include <QString>

namespace mf {

// What the batch did with one file.
enum class BatchOutcome {
    Tidied,           // replaced by its tidied text
    TidiedWithBackup, // its "~" copy written, then replaced by its tidied text
    UnchangedErrors,  // left as it was: tidy found errors and wrote no output
    Skipped,          // left alone (see reason): unreadable, read-only, a name that can't be passed on, tidy failed...
    Stopped,          // left as it was because the run was stopped before or during it
    Checked,          // only checked (nothing written): tidy found no errors
};

// The report of one file.
struct BatchFileReport
{
    Q_DECLARE_TR_FUNCTIONS(mf::BatchFileReport)
public:
    BatchFileReport() = default;
    BatchFileReport(QString file, BatchOutcome outcome, QString detail, int warnings)
        : file(std::move(file)), outcome(outcome), detail(std::move(detail)), warnings(warnings)
    {
    }

    QString file;
    BatchOutcome outcome = BatchOutcome::Stopped;
    // The first error line of tidy's report (UnchangedErrors), or why the file
    // was skipped or stopped; for a tidied file, a warning of the program's
    // own (a declared encoding the page is not in), else empty.
    QString detail;
    int warnings = 0; // lines of tidy's report holding "Warning"
    // tidy's error and warning lines on the file, in its order (Kind mkError
    // or mkWarning), with the program's own warning about the page's encoding.
    TidyMessageList messages;
    double seconds = 0; // how long its handling took

    static BatchFileReport skipped(const QString &file, const QString &reason)
    {
        return {file, BatchOutcome::Skipped, reason, 0};
    }

    // Tidied in either mode, checked, or kept because of its errors: tidy ran over it.
    bool processed() const
    {
        return outcome == BatchOutcome::Tidied || outcome == BatchOutcome::TidiedWithBackup
               || outcome == BatchOutcome::UnchangedErrors || outcome == BatchOutcome::Checked;
    }
    // The messages of a kind (mkError, mkWarning).
    int messageCount(qint32 kind) const;
    bool tidied() const { return outcome == BatchOutcome::Tidied || outcome == BatchOutcome::TidiedWithBackup; }
    // How urgently a person should look at it: 0 first (skipped), 4 last (clean).
    int attentionRank() const;
    // "tidied, 2 warnings", "left unchanged, tidy found errors: line 3 ...", "skipped: it is read-only".
    QString describe() const;
    // "1 warning", "2 warnings".
    static QString warningsText(int n);
};

} // namespace mf
