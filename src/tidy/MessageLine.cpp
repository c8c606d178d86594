/*
 * Takes single report lines apart and rewrites them, keeping no state between calls. A line
 * without the expected form is an error only for messageLineNumber(); the other two functions hand
 * it back unchanged.
 */
#include "tidy/MessageLine.h"

#include "common/Error.h"

#include <QRegularExpression>

namespace mf {

int messageLineNumber(const QString &text)
{
    qsizetype i = 4;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
        ++i;
    // toInt() fails both on an empty run of digits and on a number too big for int, so both throw.
    bool ok = false;
    const int number = text.mid(start, i - start).toInt(&ok);
    if (!ok)
        throw invalidIntegerError(text);
    return number;
}

} // namespace mf

namespace mf {

MessageText splitMessageId(const QString &line)
{
    if (!line.endsWith(QLatin1Char(')')))
        return {line, {}};
    // The last " (" is taken, so parentheses earlier in the message stay in its text.
    const qsizetype open = line.lastIndexOf(QLatin1String(" ("));
    if (open < 0)
        return {line, {}};
    const qsizetype first = open + 2;
    const qsizetype last = line.size() - 1; // the ')'
    if (last <= first)
        return {line, {}};
    for (qsizetype i = first; i < last; ++i) {
        const char16_t c = line.at(i).unicode();
        const bool upper = c >= u'A' && c <= u'Z';
        if (!(upper || (i > first && ((c >= u'0' && c <= u'9') || c == u'_'))))
            return {line, {}};
    }
    return {line.first(open), line.sliced(first, last - first)};
}

} // namespace mf

namespace mf {

QString placeMessageLine(const QString &line, int firstLine, int firstColumn)
{
    static const QRegularExpression place(QStringLiteral("^line (\\d{1,9}) column (\\d{1,9})"));
    const QRegularExpressionMatch m = place.match(line);
    if (!m.hasMatch())
        return line;
    const qint64 fragmentLine = m.captured(1).toLongLong();
    const qint64 fragmentColumn = m.captured(2).toLongLong();
    const qint64 documentLine = fragmentLine + firstLine - 1;
    const qint64 documentColumn = fragmentLine == 1 ? fragmentColumn + firstColumn - 1 : fragmentColumn;
    return QStringLiteral("line %1 column %2").arg(documentLine).arg(documentColumn) + line.mid(m.capturedLength());
}

} // namespace mf
