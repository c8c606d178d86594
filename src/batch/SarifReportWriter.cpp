/*
 * Builds a SARIF log with a single run from the shared entries. The loop over the entries fills
 * three lists together: results for the messages, notifications for files that could not be
 * checked, and the rule ids met so far. The tool description is built after the loop because it
 * needs the finished rule list. File locations are either relative to a named base, whose address
 * is given once in the run, or complete file URLs.
 */
#include "batch/SarifReportWriter.h"

#include "batch/ReportEntry.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

namespace mf {

namespace {

// Used both in the file locations and as the key in originalUriBaseIds; the two must match for a
// reader to resolve the relative addresses.
const QString BaseId = QStringLiteral("SRCROOT");

QJsonObject textObject(const QString &text)
{
    return QJsonObject{{QStringLiteral("text"), text}};
}

// A path still absolute after ReportEntry lies outside the base folder, so it gets a complete URL
// and no base id.
QJsonObject artifactLocation(const ReportEntry &entry)
{
    if (QDir::isRelativePath(entry.relativePath))
        return QJsonObject{{QStringLiteral("uri"), SarifReportWriter::relativeUri(entry.relativePath)},
                           {QStringLiteral("uriBaseId"), BaseId}};
    return QJsonObject{{QStringLiteral("uri"), QUrl::fromLocalFile(entry.path).toString(QUrl::FullyEncoded)}};
}

} // namespace

QString SarifReportWriter::relativeUri(const QString &relativePath)
{
    QStringList segments;
    // Encoding by segment keeps the slashes as separators; encoding the whole path would turn them
    // into %2F. "my docs/a#1.htm" becomes "my%20docs/a%231.htm".
    for (const QString &segment : relativePath.split(QLatin1Char('/')))
        segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return segments.join(QLatin1Char('/'));
}

QByteArray SarifReportWriter::write(const BatchReport &report, const ReportContext &context)
{
    const QList<ReportEntry> entries = ReportEntry::of(report, context);
    QJsonArray results;
    QJsonArray notifications;
    QStringList ruleIds;
    for (const ReportEntry &entry : entries) {
        const QJsonObject location = artifactLocation(entry);
        for (const LocatedMessage &m : entry.messages) {
            // A message without an id gets one of two general rules, chosen by its own severity,
            // so warnings as errors changes the level below but not the rule.
            const QString rule = !m.id.isEmpty() ? m.id : m.error ? QStringLiteral("tidy-error") : QStringLiteral("tidy-warning");
            // Ids are only appended, so an index handed out in ruleIndex stays right: ids A, B, A
            // give the indexes 0, 1, 0.
            if (!ruleIds.contains(rule))
                ruleIds << rule;
            QJsonObject physical{{QStringLiteral("artifactLocation"), location}};
            // SARIF counts lines and columns from 1, so a position of 0 is left out; a message
            // without a line points to the file as a whole.
            if (m.line > 0) {
                QJsonObject region{{QStringLiteral("startLine"), m.line}};
                if (m.column > 0)
                    region.insert(QStringLiteral("startColumn"), m.column);
                physical.insert(QStringLiteral("region"), region);
            }
            const bool asError = m.error || context.warningsAsErrors;
            results.append(QJsonObject{
                {QStringLiteral("ruleId"), rule},
                {QStringLiteral("ruleIndex"), int(ruleIds.indexOf(rule))},
                {QStringLiteral("level"), asError ? QStringLiteral("error") : QStringLiteral("warning")},
                {QStringLiteral("message"), textObject(m.text)},
                {QStringLiteral("locations"),
                 QJsonArray{QJsonObject{{QStringLiteral("physicalLocation"), physical}}}}});
        }
        // A file that could not be checked is a problem of the run, not a finding in the file, so
        // it goes to the notifications. A stopped file adds none.
        if (entry.verdict == ReportEntry::Verdict::NotChecked)
            notifications.append(QJsonObject{
                {QStringLiteral("level"), QStringLiteral("error")},
                {QStringLiteral("message"), textObject(entry.detail)},
                {QStringLiteral("locations"),
                 QJsonArray{QJsonObject{
                     {QStringLiteral("physicalLocation"), QJsonObject{{QStringLiteral("artifactLocation"), location}}}}}}});
    }
    // Must keep the order of ruleIds, since each ruleIndex is a position in this array.
    QJsonArray rules;
    for (const QString &id : std::as_const(ruleIds))
        rules.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), id}});

    QJsonObject driver{{QStringLiteral("name"), QStringLiteral("marrowfane")},
                       {QStringLiteral("version"), context.programVersion},
                       {QStringLiteral("rules"), rules}};
    if (!context.tidyVersion.isEmpty())
        driver.insert(QStringLiteral("fullName"), QStringLiteral("Marrowfane %1 (%2)").arg(context.programVersion, context.tidyVersion));
    QString base = QUrl::fromLocalFile(QDir::cleanPath(context.baseFolder)).toString(QUrl::FullyEncoded);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // Exit statuses 0 and 1 are reported as a successful execution, 2 and above as a failed one;
    // the exact status is in exitCode.
    const QJsonObject run{
        {QStringLiteral("tool"), QJsonObject{{QStringLiteral("driver"), driver}}},
        {QStringLiteral("originalUriBaseIds"), QJsonObject{{BaseId, QJsonObject{{QStringLiteral("uri"), base}}}}},
        {QStringLiteral("invocations"),
         QJsonArray{QJsonObject{{QStringLiteral("executionSuccessful"), context.exitStatus <= 1},
                                {QStringLiteral("exitCode"), context.exitStatus},
                                {QStringLiteral("toolExecutionNotifications"), notifications}}}},
        {QStringLiteral("results"), results}};
    const QJsonObject log{{QStringLiteral("$schema"), QStringLiteral("https://json.schemastore.org/sarif-2.1.0.json")},
                          {QStringLiteral("version"), QStringLiteral("2.1.0")},
                          {QStringLiteral("runs"), QJsonArray{run}}};
    return QJsonDocument(log).toJson(QJsonDocument::Indented);
}

} // namespace mf
