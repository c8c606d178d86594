#pragma once
#include "common/Error.h"
#include "common/FileReplacer.h"

#include <QByteArray>
#include <QString>

namespace mf {

// Writes a settings file whole through FileReplacer: afterwards the file holds
// exactly the new bytes, or (on any failure: a full disk, a size limit, a
// folder that may not be written) its old bytes as they were.
//
// Failures throw mf::Error "Unable to write to <path>: <reason>", the reason
// being the system's text, and say what became of the old file: it keeps its
// old contents, was put back as it was, or (when even that failed) where a
// copy of them is kept.
class SettingsFileWriter
{
public:
    static void replace(const QString &path, const QByteArray &bytes, const QString &workFolder = defaultWorkFolder());

    // "Unable to write to <path>: <reason>".
    static Error failure(const QString &path, const QString &reason);
};

} // namespace mf
