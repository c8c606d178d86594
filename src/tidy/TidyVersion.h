#pragma once
#include <QString>

namespace mf {

// The first line tidy prints for "tidy -v", or an empty text when no tidy runs.
QString tidyVersion(const QString &appDir);

} // namespace mf
