#include "batch/BatchFileReport.h"

#include <algorithm>

namespace mf {

namespace {

QString warningsText(int n)
{
    return n == 1 ? QStringLiteral("1 warning") : QStringLiteral("%1 warnings").arg(n);
}

} // namespace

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
        QString text = (outcome == BatchOutcome::Tidied ? QStringLiteral("tidied, %1")
                                                        : QStringLiteral("tidied with a backup, %1"))
                           .arg(warningsText(warnings));
        if (!detail.isEmpty())
            text += QStringLiteral(": ") + detail;
        return text;
    }
    case BatchOutcome::UnchangedErrors:
        if (warnings > 0)
            return QStringLiteral("left unchanged, tidy found errors and %1: %2").arg(warningsText(warnings), detail);
        return QStringLiteral("left unchanged, tidy found errors: %1").arg(detail);
    case BatchOutcome::Skipped:
        return QStringLiteral("skipped: %1").arg(detail);
    case BatchOutcome::Stopped:
        return QStringLiteral("stopped: %1").arg(detail);
    case BatchOutcome::Checked:
        return detail.isEmpty() ? QStringLiteral("checked, %1").arg(warningsText(warnings))
                                : QStringLiteral("checked, %1: %2").arg(warningsText(warnings), detail);
    }
    return QString();
}

} // namespace mf
