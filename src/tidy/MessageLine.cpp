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
    // Digits too large for an int end here as well.
    if (!ok)
        throw invalidIntegerError(text);
    return number;
}

} // namespace mf
