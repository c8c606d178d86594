/*
 * Builds the whole report as a tree of JSON values and serializes it at the end. One loop over the
 * entries from ReportEntry::of makes the object for each file and adds up the totals as it goes,
 * so the summary can only be put together after it. Verdicts come ready from ReportEntry; this
 * code only counts them and turns them into a passed flag.
 */
#include "batch/JsonReportWriter.h"

#include "batch/ReportEntry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace mf {

QByteArray JsonReportWriter::write(const BatchReport &report, const ReportContext &context)
{
    const QList<ReportEntry> entries = ReportEntry::of(report, context);
    QJsonArray files;
    int failed = 0;
    int notChecked = 0;
    int errors = 0;
    int warnings = 0;
    for (const ReportEntry &entry : entries) {
        QJsonArray messages;
        for (const LocatedMessage &m : entry.messages) {
            // The severity is the message's own. With warnings as errors a file can therefore have
            // passed false while its messages all say warning and its errors are 0; the root's
            // warningsAsErrors tells a reader why.
            QJsonObject message{{QStringLiteral("line"), m.line},
                                {QStringLiteral("column"), m.column},
                                {QStringLiteral("severity"), m.error ? QStringLiteral("error") : QStringLiteral("warning")},
                                {QStringLiteral("text"), m.text}};
            // The key is left out when there is no id, so a reader must treat it as optional; the
            // same goes for a file's detail below.
            if (!m.id.isEmpty())
                message.insert(QStringLiteral("id"), m.id);
            messages.append(message);
        }
        QJsonObject file{{QStringLiteral("path"), entry.path},
                         {QStringLiteral("relativePath"), entry.relativePath},
                         {QStringLiteral("outcome"), entry.outcome},
                         {QStringLiteral("passed"), entry.verdict == ReportEntry::Verdict::Passed},
                         {QStringLiteral("errors"), entry.errors},
                         {QStringLiteral("warnings"), entry.warnings},
                         {QStringLiteral("seconds"), entry.seconds},
                         {QStringLiteral("messages"), messages}};
        if (!entry.detail.isEmpty())
            file.insert(QStringLiteral("detail"), entry.detail);
        files.append(file);
        failed += entry.verdict == ReportEntry::Verdict::Failed;
        // Files that were skipped and files the run was stopped before finishing share one number
        // here; the outcome of each file still tells them apart.
        notChecked += entry.verdict == ReportEntry::Verdict::NotChecked || entry.verdict == ReportEntry::Verdict::Stopped;
        errors += entry.errors;
        warnings += entry.warnings;
    }
    // Passed is what remains after the other two, so the three always add up to files: 10 files
    // with 2 failed and 1 not checked give 7 passed.
    const QJsonObject summary{{QStringLiteral("files"), int(entries.size())},
                              {QStringLiteral("passed"), int(entries.size()) - failed - notChecked},
                              {QStringLiteral("failed"), failed},
                              {QStringLiteral("notChecked"), notChecked},
                              {QStringLiteral("errors"), errors},
                              {QStringLiteral("warnings"), warnings}};
    // QJsonObject keeps its keys sorted, so the output doesn't follow the order written here.
    const QJsonObject root{
        {QStringLiteral("tool"),
         QJsonObject{{QStringLiteral("name"), QStringLiteral("marrowfane")},
                     {QStringLiteral("version"), context.programVersion}}},
        {QStringLiteral("tidy"), context.tidyVersion},
        {QStringLiteral("mode"), context.check ? QStringLiteral("check") : QStringLiteral("batch")},
        {QStringLiteral("warningsAsErrors"), context.warningsAsErrors},
        {QStringLiteral("exitStatus"), context.exitStatus},
        {QStringLiteral("seconds"), context.seconds},
        {QStringLiteral("summary"), summary},
        {QStringLiteral("files"), files}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace mf
