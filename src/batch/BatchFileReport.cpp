#include "batch/BatchFileReport.h"

namespace mf {

QString BatchFileReport::warningsText(int n)
{
    return tr("%n warning(s)", nullptr, n);
}

int BatchFileReport::attentionRank() const
{
    switch (outcome) {
    case BatchOutcome::Skipped:
        return 0;
    case BatchOutcome::UnchangedErrors:
        return 1;
    case BatchOutcome::Stopped:
        return 2;
    case BatchOutcome::Tidied:
    case BatchOutcome::TidiedWithBackup:
        break;
    }
    return warnings > 0 ? 3 : 4;
}

QString BatchFileReport::describe() const
{
    switch (outcome) {
    case BatchOutcome::Tidied:
    case BatchOutcome::TidiedWithBackup: {
        QString text = (outcome == BatchOutcome::Tidied ? tr("tidied, %1") : tr("tidied with a backup, %1"))
                           .arg(warningsText(warnings));
        if (!detail.isEmpty())
            text += QStringLiteral(": ") + detail;
        return text;
    }
    case BatchOutcome::UnchangedErrors:
        if (warnings > 0)
            return tr("left unchanged, tidy found errors and %1: %2").arg(warningsText(warnings), detail);
        return tr("left unchanged, tidy found errors: %1").arg(detail);
    case BatchOutcome::Skipped:
        return tr("skipped: %1").arg(detail);
    case BatchOutcome::Stopped:
        return tr("stopped: %1").arg(detail);
    }
    return QString();
}

} // namespace mf
