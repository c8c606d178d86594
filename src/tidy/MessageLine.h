#pragma once
#include <QString>

namespace mf {

// The line number a tidy report line names ("line 12 column 3 - Warning: ...").
// The first four characters are passed over, then spaces; the digits that follow
// are the number. Throws mf::Error when no digit stands there.
int messageLineNumber(const QString &text);

} // namespace mf
