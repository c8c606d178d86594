/*
 * Splits the option's text at its first colon into a format name and a file, and checks the name
 * before the file. Names must match exactly, in lower case. On failure the result is empty and the
 * reason goes to error, if the caller passed one.
 */
#include "batch/ReportTarget.h"

#include <QCoreApplication>

namespace mf {

std::optional<ReportTarget> ReportTarget::parse(const QString &text, QString *error)
{
    // Later colons belong to the file: json:C:/out.json gives json and C:/out.json.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? text : text.left(colon);
    ReportTarget target;
    if (name == QLatin1String("json"))
        target.format = Format::Json;
    else if (name == QLatin1String("junit"))
        target.format = Format::JUnit;
    else if (name == QLatin1String("sarif"))
        target.format = Format::Sarif;
    else {
        if (error)
            *error = QCoreApplication::translate("ReportTarget",
                                                 "The format of --report must be json, junit or sarif: '%1'.")
                         .arg(text);
        return std::nullopt;
    }
    if (colon >= 0) {
        target.file = text.mid(colon + 1);
        // This must come before "-" is cleared, because an empty file means standard output from
        // then on: "json" and "json:-" are accepted, "json:" is refused.
        if (target.file.isEmpty()) {
            if (error)
                *error = QCoreApplication::translate("ReportTarget",
                                                     "--report %1: needs a file after the colon, or - for the "
                                                     "standard output.")
                             .arg(name);
            return std::nullopt;
        }
        if (target.file == QLatin1String("-"))
            target.file.clear();
    }
    return target;
}

} // namespace mf
