/*
 * Turns the gutter options into number texts, where both the zero padding and the margin width
 * depend on the digits of the document's last line number.
 */
#include "settings/GutterNumberFormat.h"

#include "settings/EditorProperties.h"

namespace mf {

GutterNumberFormat GutterNumberFormat::of(const EditorGutter &g)
{
    // A first number below 1 counts as 1.
    return {g.zeroStart, qMax(1, g.lineNumberStart), g.leadingZeros, qBound(1, g.digitCount, 20)};
}

qint64 GutterNumberFormat::number(qint64 line) const
{
    return zeroStart ? line : line + firstNumber;
}

QString GutterNumberFormat::text(qint64 line, qint64 lineCount) const
{
    const QString plain = QString::number(number(line));
    if (!leadingZeros)
        return plain;
    const int digits = qMax<int>(digitCount, QString::number(number(qMax<qint64>(1, lineCount) - 1)).size());
    return plain.rightJustified(digits, QLatin1Char('0'));
}

QString GutterNumberFormat::widest(qint64 lineCount, int minimumDigits) const
{
    int digits = int(QString::number(number(qMax<qint64>(1, lineCount) - 1)).size());
    // digitCount widens the margin only when zeros fill it.
    if (leadingZeros)
        digits = qMax(digits, digitCount);
    return QString(qMax(digits, minimumDigits), QLatin1Char('9'));
}

} // namespace mf
