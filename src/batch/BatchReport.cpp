/*
 * Turns the list of per-file results into totals, verdicts, display orders and the sentences shown
 * to the user. Nothing is cached: figures are worked out from the list at each call, so they
 * follow when a run overwrites an entry. The methods leave the report itself untouched; a new
 * order or added entries come back as a new list or report.
 */
#include "batch/BatchReport.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace mf {

int BatchReport::count(BatchOutcome outcome) const
{
    return int(std::count_if(files.cbegin(), files.cend(),
                             [outcome](const BatchFileReport &f) { return f.outcome == outcome; }));
}

int BatchReport::processed() const
{
    return int(std::count_if(files.cbegin(), files.cend(), [](const BatchFileReport &f) { return f.processed(); }));
}

int BatchReport::warnings() const
{
    int n = 0;
    for (const BatchFileReport &f : files)
        n += f.warnings;
    return n;
}

bool BatchReport::allTidied() const
{
    return std::all_of(files.cbegin(), files.cend(), [](const BatchFileReport &f) { return f.tidied(); });
}

QList<BatchFileReport> BatchReport::attentionFirst() const
{
    // Sorts a copy, since a run addresses entries by their found position. The sort must be
    // stable, or files of equal rank could lose their found order.
    QList<BatchFileReport> sorted = files;
    std::stable_sort(sorted.begin(), sorted.end(), [](const BatchFileReport &a, const BatchFileReport &b) {
        return a.attentionRank() < b.attentionRank();
    });
    return sorted;
}

QString BatchReport::summary() const
{
    const int total = int(files.size());
    QStringList parts;
    // Present even as "0 tidied", so the text after the colon is never empty; the other parts
    // appear only when their count is not zero.
    parts << tr("%1 tidied").arg(count(BatchOutcome::Tidied) + count(BatchOutcome::TidiedWithBackup));
    if (const int n = count(BatchOutcome::UnchangedErrors))
        parts << tr("%1 left unchanged because of errors").arg(n);
    if (const int n = skipped())
        parts << tr("%1 skipped").arg(n);
    if (const int n = count(BatchOutcome::Stopped))
        parts << tr("%1 not done (stopped)").arg(n);
    const int w = warnings();
    // "12 files: 9 tidied, 1 left unchanged because of errors, 2 skipped; 17 warnings"
    return tr("%1: %2; %3").arg(tr("%n file(s)", nullptr, total), parts.join(tr(", ")),
                                BatchFileReport::warningsText(w));
}

bool BatchReport::checkPassed(bool warningsAsErrors) const
{
    // A skipped or stopped file fails the check just as one with errors does, while an empty list
    // passes.
    return std::all_of(files.cbegin(), files.cend(), [warningsAsErrors](const BatchFileReport &f) {
        return f.outcome == BatchOutcome::Checked && (!warningsAsErrors || f.messageCount(mkWarning) == 0);
    });
}

int BatchReport::messageCount(qint32 kind) const
{
    int n = 0;
    for (const BatchFileReport &f : files)
        n += f.messageCount(kind);
    return n;
}

QString BatchReport::checkSummary() const
{
    // Counts after colons need no plural forms.
    return QCoreApplication::translate("BatchReport",
                                       "Files checked: %1, without errors: %2, with errors: %3, not checked: %4; "
                                       "errors: %5, warnings: %6")
        .arg(files.size())
        .arg(count(BatchOutcome::Checked))
        .arg(count(BatchOutcome::UnchangedErrors))
        .arg(skipped() + count(BatchOutcome::Stopped))
        .arg(messageCount(mkError))
        .arg(messageCount(mkWarning));
}

// Merges in one pass and needs the skips in ascending foundBefore: files A, B, C with skips at 0
// and 2 give skip, A, B, skip, C.
BatchReport BatchReport::withSearchSkips(const QList<BatchSearchSkip> &skips) const
{
    BatchReport merged;
    qsizetype next = 0;
    for (qsizetype i = 0; i <= files.size(); ++i) {
        for (; next < skips.size() && skips[next].foundBefore <= i; ++next)
            merged.files << BatchFileReport::skipped(skips[next].path, skips[next].reason);
        if (i < files.size())
            merged.files << files[i];
    }
    // Skips with a foundBefore beyond the number of files, such as 5 for 3 files, go at the end
    // instead of being lost.
    for (; next < skips.size(); ++next)
        merged.files << BatchFileReport::skipped(skips[next].path, skips[next].reason);
    return merged;
}

} // namespace mf
