#include "batch/BatchFileReport.h"

#include <algorithm>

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
    case BatchOutcome::Checked:
        break;
    }
    return warnings > 0 ? 3 : 4;
}

int BatchFileReport::messageCount(qint32 kind) const
{
    return int(std::count_if(messages.cbegin(), messages.cend(), [kind](const TidyMessage &m) { return m.Kind == kind; }));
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
    case BatchOutcome::Checked:
        return detail.isEmpty() ? tr("checked, %1").arg(warningsText(warnings))
                                : tr("checked, %1: %2").arg(warningsText(warnings), detail);
    }
    return QString();
}

} // namespace mf
