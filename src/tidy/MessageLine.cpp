#include "tidy/MessageLine.h"

#include "common/Error.h"

namespace mf {

int messageLineNumber(const QString &text)
{
    qsizetype i = 4;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
        ++i;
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
