#pragma once
#include "common/FileReplacer.h"

#include <QString>

namespace mf {

// What a copy makes of its target.
enum class CopyKind {
    // The target stays the same file with new bytes: its mode, owner, group
    // and hard links are kept.
    Replace,
    // The target becomes a copy of the source as it was: it takes the
    // source's mode, modification time and (where the program may) owner and
    // group.
    Backup,
};

// Copies a file over another without ever leaving a half-written target
// (through FileReplacer: a temporary file beside the target renamed over it,
// or a write in place with a copy of the old bytes kept in workFolder until it
// is complete). A target that is a symbolic link is written through to the
// file it points to, and the link stays a link. A target that exists but may
// not be written is left alone, as is every target when the copy fails.
class SafeCopy
{
public:
    // Returns true when target now holds the bytes of source; otherwise
    // `why` (when given) gets the reason, naming the file.
    static bool copyFile(const QString &source, const QString &target, CopyKind kind = CopyKind::Replace,
                         const QString &workFolder = defaultWorkFolder(), QString *why = nullptr);
};

} // namespace mf
