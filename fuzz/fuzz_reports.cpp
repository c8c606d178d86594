// Lists of files and the three reports: a NUL- or newline-separated list
// splits into non-empty names that hold no separator and are the list's own
// bytes; whatever bytes stand in a file's path and in tidy's messages, the
// JUnit report is well-formed XML with one test case per file, and the JSON
// and SARIF reports read back as JSON with every file and every message.
#include "FuzzSupport.h"

#include "batch/BatchInputs.h"
#include "batch/JUnitReportWriter.h"
#include "batch/JsonReportWriter.h"
#include "batch/SarifReportWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    mff::Input input(data, size);

    const QByteArray list = input.bytes(200);
    const char separator = list.contains('\0') ? '\0' : '\n';
    QStringList undecodable;
    const QStringList names = mf::BatchInputs::splitList(list, &undecodable);
    for (const QString &name : names) {
        const QByteArray bytes = name.toUtf8();
        MF_FUZZ_CHECK(!bytes.isEmpty() && !bytes.contains(separator) && list.contains(bytes),
                      "list" << mff::show(list) << "gave" << name);
    }
    MF_FUZZ_CHECK(names.size() + undecodable.size() <= list.count(separator) + 1, "list" << mff::show(list));

    // A few files, each with a path and messages of any bytes.
    mf::BatchReport report;
    int messages = 0;
    const int files = input.byte() % 5;
    for (int f = 0; f < files; ++f) {
        const quint8 kind = input.byte();
        const mf::BatchOutcome outcome = mf::BatchOutcome(kind % 6);
        mf::BatchFileReport file(QStringLiteral("/site/") + QString::fromUtf8(input.bytes(40)), outcome,
                                 QString::fromUtf8(input.bytes(30)), 0);
        for (int m = input.byte() % 4; m > 0; --m) {
            const QByteArray text = input.bytes(60);
            file.messages.append({(kind & 0x80) ? QString::fromLatin1(text) : QString::fromUtf8(text),
                                  (kind & 0x40) ? mf::mkError : mf::mkWarning,
                                  QString::fromUtf8(input.bytes(10))});
            ++messages;
        }
        report.files << file;
    }
    mf::ReportContext context;
    context.warningsAsErrors = input.byte() & 1;
    context.baseFolder = QStringLiteral("/site");
    context.programVersion = QStringLiteral("1");
    context.tidyVersion = QString::fromUtf8(input.bytes(20));

    const QByteArray junit = mf::JUnitReportWriter::write(report, context);
    QXmlStreamReader xml(junit);
    int testCases = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("testcase"))
            ++testCases;
    MF_FUZZ_CHECK(!xml.hasError(), "JUnit report not well-formed:" << xml.errorString() << junit);
    MF_FUZZ_CHECK(testCases == files, "JUnit test cases" << testCases << "of" << files);

    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(mf::JsonReportWriter::write(report, context), &error);
    MF_FUZZ_CHECK(error.error == QJsonParseError::NoError, "JSON report:" << error.errorString());
    MF_FUZZ_CHECK(json.object()[QLatin1String("files")].toArray().size() == files, "JSON files");

    const QJsonDocument sarif = QJsonDocument::fromJson(mf::SarifReportWriter::write(report, context), &error);
    MF_FUZZ_CHECK(error.error == QJsonParseError::NoError, "SARIF report:" << error.errorString());
    const QJsonArray results = sarif.object()[QLatin1String("runs")].toArray().at(0).toObject()[QLatin1String("results")].toArray();
    MF_FUZZ_CHECK(results.size() == messages, "SARIF results" << results.size() << "of" << messages);
    return 0;
}
