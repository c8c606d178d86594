#pragma once
#include "batch/BatchReport.h"
#include "batch/ReportContext.h"
#include "tidy/LocatedMessage.h"

#include <QList>
#include <QString>

namespace mf {

// One file of a run as every report format shows it.
struct ReportEntry
{
    enum class Verdict {
        Passed,     // checked or tidied, with no error (nor, with warnings as errors, a warning)
        Failed,     // tidy found errors (or, with warnings as errors, warnings)
        NotChecked, // skipped: it could not be checked (see detail)
        Stopped,    // the run was stopped before it was done
    };

    QString path;         // as the run handled it (absolute)
    QString relativePath; // relative to the context's base folder when below it, else the path
    QString outcome;      // "checked", "errors", "tidied", "tidied-with-backup", "skipped", "stopped"
    QString detail;       // why it was skipped or stopped, or the program's own note
    Verdict verdict = Verdict::Passed;
    double seconds = 0;
    QList<LocatedMessage> messages;
    int errors = 0;
    int warnings = 0;

    static QList<ReportEntry> of(const BatchReport &report, const ReportContext &context);
};

} // namespace mf
