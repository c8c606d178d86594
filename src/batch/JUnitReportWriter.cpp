/*
 * Turns a run into an XML byte array in two passes over the same entries. ReportEntry::of first
 * gives each file its verdict, and a counting pass adds the verdicts up, because the totals are
 * attributes of the outer elements and must be written before the first test case. The second pass
 * then streams one test case per entry. Text that comes from files, messages or versions goes
 * through xmlText before it reaches the stream writer, which does the ordinary escaping of markup
 * itself.
 */
#include "batch/JUnitReportWriter.h"

#include "batch/ReportEntry.h"

#include <QStringList>
#include <QXmlStreamWriter>

namespace mf {

namespace {

// Only the characters XML 1.0 allows: the others as \xNN.
QString xmlText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A character beyond U+FFFF is two UTF-16 units, legal only as a high surrogate followed
        // by a low one. The bounds test comes before the look ahead, so a high surrogate at the
        // very end counts as unpaired and is escaped below.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pair) {
            clean += c;
            // The increment steps over the low half, which would otherwise be seen alone in the
            // next round and escaped.
            clean += text.at(++i);
        } else if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || c.isSurrogate() || u == 0xfffe || u == 0xffff) {
            // Two is the least number of hex digits, not the most: 0x01 becomes \x01, while 0xfffe
            // becomes \xfffe.
            clean += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        } else {
            clean += c;
        }
    }
    return clean;
}

QString seconds(double s)
{
    // Fixed notation with three decimals, so 1.5 gives 1.500 and a tiny value never turns into an
    // exponent.
    return QString::number(s, 'f', 3);
}

} // namespace

QByteArray JUnitReportWriter::write(const BatchReport &report, const ReportContext &context)
{
    const QList<ReportEntry> entries = ReportEntry::of(report, context);
    // Each comparison adds 0 or 1. Passed files have no counter of their own; they are in the
    // total of tests only.
    int failures = 0;
    int errors = 0;
    int skipped = 0;
    for (const ReportEntry &entry : entries) {
        failures += entry.verdict == ReportEntry::Verdict::Failed;
        errors += entry.verdict == ReportEntry::Verdict::NotChecked;
        skipped += entry.verdict == ReportEntry::Verdict::Stopped;
    }
    const QString suite = context.check ? QStringLiteral("marrowfane --check") : QStringLiteral("marrowfane --batch");

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Writes to whichever element was started last, so it has to be called before that element
    // gets a child or text. Both outer elements carry the same totals, since there is a single
    // suite.
    auto counts = [&] {
        xml.writeAttribute(QStringLiteral("tests"), QString::number(entries.size()));
        xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
        xml.writeAttribute(QStringLiteral("errors"), QString::number(errors));
        xml.writeAttribute(QStringLiteral("skipped"), QString::number(skipped));
        xml.writeAttribute(QStringLiteral("time"), seconds(context.seconds));
    };
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("name"), suite);
    counts();
    xml.writeStartElement(QStringLiteral("testsuite"));
    xml.writeAttribute(QStringLiteral("name"), suite);
    counts();
    xml.writeStartElement(QStringLiteral("properties"));
    for (const auto &[name, value] : {std::pair{QStringLiteral("marrowfane.version"), context.programVersion},
                                      std::pair{QStringLiteral("tidy.version"), context.tidyVersion}}) {
        xml.writeEmptyElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), name);
        xml.writeAttribute(QStringLiteral("value"), xmlText(value));
    }
    xml.writeEndElement(); // properties

    for (const ReportEntry &entry : entries) {
        xml.writeStartElement(QStringLiteral("testcase"));
        xml.writeAttribute(QStringLiteral("name"), xmlText(entry.relativePath));
        xml.writeAttribute(QStringLiteral("classname"), suite);
        xml.writeAttribute(QStringLiteral("file"), xmlText(entry.relativePath));
        xml.writeAttribute(QStringLiteral("time"), seconds(entry.seconds));
        QStringList lines;
        for (const LocatedMessage &m : entry.messages)
            lines << m.compilerStyle(entry.relativePath);
        // One message per line; the line breaks survive because xmlText lets them through.
        const QString listing = xmlText(lines.join(QLatin1Char('\n')));
        const QString counted = QStringLiteral("errors: %1, warnings: %2").arg(entry.errors).arg(entry.warnings);
        switch (entry.verdict) {
        case ReportEntry::Verdict::Failed:
            xml.writeStartElement(QStringLiteral("failure"));
            xml.writeAttribute(QStringLiteral("message"), counted);
            // With no errors the file can only have failed through its warnings, so the type says
            // warning.
            xml.writeAttribute(QStringLiteral("type"), entry.errors > 0 ? QStringLiteral("error") : QStringLiteral("warning"));
            xml.writeCharacters(listing);
            xml.writeEndElement();
            break;
        case ReportEntry::Verdict::NotChecked:
            xml.writeStartElement(QStringLiteral("error"));
            xml.writeAttribute(QStringLiteral("message"), xmlText(entry.detail));
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("not-checked"));
            xml.writeEndElement();
            break;
        case ReportEntry::Verdict::Stopped:
            // An empty element still takes attributes after this call, and it needs no matching
            // writeEndElement; adding one would close the test case too early.
            xml.writeEmptyElement(QStringLiteral("skipped"));
            xml.writeAttribute(QStringLiteral("message"), xmlText(entry.detail));
            break;
        case ReportEntry::Verdict::Passed:
            break;
        }
        // A passing file's warnings are still there to read.
        if (entry.verdict == ReportEntry::Verdict::Passed && !lines.isEmpty())
            xml.writeTextElement(QStringLiteral("system-out"), listing);
        xml.writeEndElement(); // testcase
    }
    xml.writeEndElement(); // testsuite
    xml.writeEndElement(); // testsuites
    xml.writeEndDocument();
    return bytes;
}

} // namespace mf
