/*
 * Splits a message of tidy's report into place and text with two patterns, and writes the parts
 * out again in compiler style.
 */
#include "tidy/LocatedMessage.h"

#include <QRegularExpression>

namespace mf {

LocatedMessage LocatedMessage::of(const TidyMessage &message)
{
    static const QRegularExpression placed(
        QStringLiteral("^line (\\d+) column (\\d+) - (?:Warning|Error|Access|Info)(?: \\[[^\\]]*\\])?: ?(.*)$"));
    static const QRegularExpression unplaced(QStringLiteral("^(?:Warning|Error): ?(.*)$"));
    LocatedMessage located;
    located.id = message.id;
    // Taken from the kind, not from the word in the text.
    located.error = message.Kind == mkError || message.Kind == mkErrorSummary;
    if (const QRegularExpressionMatch m = placed.match(message.Text); m.hasMatch()) {
        located.line = m.captured(1).toInt();
        located.column = m.captured(2).toInt();
        located.text = m.captured(3);
    } else if (const QRegularExpressionMatch u = unplaced.match(message.Text); u.hasMatch()) {
        located.text = u.captured(1);
    } else {
        // Text that fits neither pattern is kept whole, with line and column left at 0.
        located.text = message.Text;
    }
    return located;
}

QString LocatedMessage::compilerStyle(const QString &file) const
{
    QString line = file;
    if (this->line > 0)
        line += QStringLiteral(":%1:%2").arg(this->line).arg(column);
    line += error ? QStringLiteral(": error: ") : QStringLiteral(": warning: ");
    line += text;
    if (!id.isEmpty())
        line += QStringLiteral(" [%1]").arg(id);
    return line;
}

} // namespace mf
