#pragma once
#include "tidy/TidyMessage.h"

#include <QString>

namespace mf {

// A message of tidy's report taken apart: "line 12 column 3 - Warning: text".
struct LocatedMessage
{
    int line = 0; // 0 when the message names no place
    int column = 0;
    bool error = false; // an error, else a warning
    QString text;       // what follows "Warning: " or "Error: "
    QString id;         // tidy's id of the message ("MISSING_ATTRIBUTE", TidyMessage::id), empty when unknown

    static LocatedMessage of(const TidyMessage &message);

    // The message in the form compilers use, one line, which editors, CI log
    // readers and grep understand: "FILE:LINE:COLUMN: warning: TEXT [ID]";
    // "FILE: error: TEXT" for a message that names no place.
    QString compilerStyle(const QString &file) const;
};

} // namespace mf
