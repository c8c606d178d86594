/*
 * Reduces a run's raw file reports to entries that the report writers share, in the same order.
 * For each file it works out the path to show, converts and counts the messages, and only then
 * picks the verdict, which may depend on the warning count. A change to the verdict rules here
 * changes the writers' totals with it.
 */
#include "batch/ReportEntry.h"

#include <QDir>

namespace mf {

namespace {

QString outcomeName(BatchOutcome outcome)
{
    switch (outcome) {
    case BatchOutcome::Tidied:
        return QStringLiteral("tidied");
    case BatchOutcome::TidiedWithBackup:
        return QStringLiteral("tidied-with-backup");
    case BatchOutcome::UnchangedErrors:
        return QStringLiteral("errors");
    case BatchOutcome::Skipped:
        return QStringLiteral("skipped");
    case BatchOutcome::Stopped:
        return QStringLiteral("stopped");
    case BatchOutcome::Checked:
        return QStringLiteral("checked");
    }
    return QString();
}

} // namespace

QList<ReportEntry> ReportEntry::of(const BatchReport &report, const ReportContext &context)
{
    // The closing slash makes the prefix end at a folder boundary: with base /work/site,
    // /work/site/a.htm becomes a.htm, but /work/site2/a.htm keeps its full path.
    QString base = QDir::cleanPath(context.baseFolder);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QList<ReportEntry> entries;
    entries.reserve(report.files.size());
    for (const BatchFileReport &file : report.files) {
        ReportEntry entry;
        entry.path = file.file;
        const QString clean = QDir::cleanPath(file.file);
        // An empty base folder has turned into "/" by now, so without the first test /a.htm would
        // wrongly be shortened to a.htm.
        entry.relativePath = !context.baseFolder.isEmpty() && clean.startsWith(base) ? clean.mid(base.size()) : clean;
        entry.outcome = outcomeName(file.outcome);
        entry.seconds = file.seconds;
        for (const TidyMessage &message : file.messages) {
            entry.messages << LocatedMessage::of(message);
            // The conditional picks one of the two counters itself, and the increment applies to
            // that one.
            ++(entry.messages.last().error ? entry.errors : entry.warnings);
        }
        switch (file.outcome) {
        case BatchOutcome::Skipped:
            entry.verdict = Verdict::NotChecked;
            entry.detail = file.detail;
            break;
        case BatchOutcome::Stopped:
            entry.verdict = Verdict::Stopped;
            entry.detail = file.detail;
            break;
        case BatchOutcome::UnchangedErrors:
            entry.verdict = Verdict::Failed;
            break;
        case BatchOutcome::Tidied:
        case BatchOutcome::TidiedWithBackup:
        case BatchOutcome::Checked:
            // One warning gives Failed with warningsAsErrors and Passed without. The error count
            // plays no part here; errors fail a file through the UnchangedErrors outcome.
            entry.verdict = context.warningsAsErrors && entry.warnings > 0 ? Verdict::Failed : Verdict::Passed;
            break;
        }
        entries << entry;
    }
    return entries;
}

} // namespace mf
