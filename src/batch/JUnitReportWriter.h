#pragma once
#include "batch/BatchReport.h"
#include "batch/ReportContext.h"

#include <QByteArray>

namespace mf {

// The run as JUnit XML, the form CI systems show in their test tabs: one test
// case per file, named by its path. A file tidy found errors in (with
// warnings as errors, warnings too) is a failure listing its messages; one
// that could not be checked is an error; one the run never reached is
// skipped. Characters XML can't hold (control characters in a file name)
// are written as \xNN.
class JUnitReportWriter
{
public:
    static QByteArray write(const BatchReport &report, const ReportContext &context);
};

} // namespace mf
