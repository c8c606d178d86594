#pragma once
#include <QString>

#include <optional>

namespace mf {

// Where --report FORMAT[:FILE] sends a report of the run.
struct ReportTarget
{
    enum class Format { Json, JUnit, Sarif };
    Format format = Format::Json;
    QString file; // empty for the standard output ("-" or no FILE)

    bool toStandardOutput() const { return file.isEmpty(); }

    // "json", "junit:out.xml", "sarif:-"; nothing for an unknown format or an
    // empty FILE, with the reason in error.
    static std::optional<ReportTarget> parse(const QString &text, QString *error = nullptr);
};

} // namespace mf
