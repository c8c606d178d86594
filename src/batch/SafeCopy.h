#pragma once
#include <QString>

namespace mf {

// Copies a file over another without ever leaving a half-written target: the
// bytes go to a temporary file beside the target, which is then renamed over
// it. A target that is a symbolic link is written through to the file it
// points to, and the link stays a link. A target that exists but may not be
// written is left alone, as is every target when the copy fails.
class SafeCopy
{
public:
    // Returns true when target now holds the bytes of source.
    static bool copyFile(const QString &source, const QString &target);
};

} // namespace mf
