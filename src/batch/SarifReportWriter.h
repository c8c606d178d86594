#pragma once
#include "batch/BatchReport.h"
#include "batch/ReportContext.h"

#include <QByteArray>
#include <QString>

namespace mf {

// The run as a SARIF 2.1.0 log, the form code scanning reads: one result per
// message, at its file, line and column. A file below the base folder is
// named relative to it (uriBaseId "SRCROOT", the base folder's URI among the
// run's originalUriBaseIds); any other by its file: URI. The rule of a result
// is tidy's message id, or "tidy-error" / "tidy-warning" when it has none.
// A file that could not be checked is a tool notification of level error.
class SarifReportWriter
{
public:
    static QByteArray write(const BatchReport &report, const ReportContext &context);

    // The URI reference of a relative path: each segment percent-encoded.
    static QString relativeUri(const QString &relativePath);
};

} // namespace mf
