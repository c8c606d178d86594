/*
 * Turns one file's outcome and warning count into a sort rank and a line of plain text. Both
 * methods switch over the outcome and only read the struct, so they can be called in any order.
 */
#include "batch/BatchFileReport.h"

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
    // Both tidied outcomes leave the switch for the warning test below: 1 warning gives rank 3,
    // none gives 4.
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
        QString text = (outcome == BatchOutcome::Tidied ? QStringLiteral("tidied, %1")
                                                        : QStringLiteral("tidied with a backup, %1"))
                           .arg(warningsText(warnings));
        // Appended rather than passed through arg(), so a "%1" inside the detail stays as it is.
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
    }
    return QString();
}

} // namespace mf
