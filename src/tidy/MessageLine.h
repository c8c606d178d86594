#pragma once
#include <QString>

namespace mf {

// The line number a tidy report line names ("line 12 column 3 - Warning: ...").
// The first four characters are passed over, then spaces; the digits that follow
// are the number. Throws mf::Error when no digit stands there.
int messageLineNumber(const QString &text);

// A report line of a tidy run with "mute-id: yes", which ends every message
// with its id: "line 3 column 1 - Warning: <img> lacks "alt" attribute
// (MISSING_ATTRIBUTE)".
struct MessageText
{
    QString text; // the line without the id
    QString id;   // "MISSING_ATTRIBUTE"; empty when the line ends with none
};

// Splits the id off a report line: a last " (ID)" whose ID is an upper-case
// letter followed by upper-case letters, digits and underscores. Any other
// line comes back whole, with no id.
MessageText splitMessageId(const QString &line);

// A report line about a fragment, placed in the document the fragment
// stands in: "line L column C - ..." names line firstLine + L - 1 and, on the
// fragment's first line, column firstColumn + C - 1. Any other line comes
// back as it is.
QString placeMessageLine(const QString &line, int firstLine, int firstColumn);

} // namespace mf
