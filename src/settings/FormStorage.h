#pragma once
#include "settings/EditorProperties.h"
#include "settings/IniFileStorage.h"
#include "settings/WindowPlacement.h"

#include <QString>
#include <optional>

class QWidget;

namespace mf {

class CodeEditor;

// "storage.ini" for the main window: its placement and the editor's stored
// properties. The file is read into memory once (load), applied when the
// window is first shown (restore), stored into memory when the window closes
// (store) and written to disk once at the end (write).
class FormStorage
{
public:
    static constexpr char FileName[] = "storage.ini";

    // formPath: the window's section, "frMain". workFolder: see IniFileStorage.
    FormStorage(const QString &filePath, const QString &formPath, const QString &workFolder = defaultWorkFolder());

    // Reads the file when it exists; a file that cannot be read starts empty
    // and is not written back.
    void load();

    // Applies the placement to the window, then the editor properties.
    // Returns what the user should be told, empty when there is nothing: the
    // text of a placement value that is not an integer ("'x' is not a valid
    // integer value"; the rest of the placement and all editor properties are
    // then left as the window made them), else the editor properties that
    // were kept within their ranges, one line each, under a line naming the
    // file. A form version below 0 restores no editor property either.
    QString restore(QWidget &window, CodeEditor &editor);

    // The placement and the editor properties into the memory copy. Editor
    // properties that restore() left alone and that are still as they were
    // then are not stored, so the file keeps the user's settings.
    void store(const QWidget &window, const CodeEditor &editor);

    // The memory copy to disk through a temporary file and a rename. Throws
    // mf::Error naming the file and the reason; the file on disk then keeps
    // its old contents.
    void write() const;

    const IniFileStorage &storage() const { return m_storage; }

private:
    RestoredPlacement restorePlacement(QWidget &window) const;
    void storePlacement(const QWidget &window);

    IniFileStorage m_storage;
    QString m_formPath;
    // The editor's properties when restore() left them alone.
    std::optional<EditorProperties> m_notRestored;
};

} // namespace mf
