#pragma once
#include "batch/BatchReport.h"
#include "batch/ReportContext.h"

#include <QByteArray>

namespace mf {

// The run as JSON: the program, the tidy, the mode and status, a summary,
// and every file with its outcome and every message. The layout is
// described by docs/report.schema.json.
class JsonReportWriter
{
public:
    static QByteArray write(const BatchReport &report, const ReportContext &context);
};

} // namespace mf
