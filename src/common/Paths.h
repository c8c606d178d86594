#pragma once
#include <QString>

namespace mf {

// The folder of a path, without a trailing separator ("" for a bare name).
QString folderOf(const QString &path);
// The file name of a path without its folder.
QString fileNameOf(const QString &path);
// The path of "~temp.htm", the preview copy beside a document.
QString previewPathFor(const QString &documentPath);
// The extension from the last "." of the upper-cased path, or "" when none.
QString upperExtensionOf(const QString &path);
// A command-line path made absolute against the current folder.
QString absoluteCommandLinePath(const QString &argument);

} // namespace mf
