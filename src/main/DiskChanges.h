#pragma once
#include "common/FileWatch.h"
#include "main/WindowParts.h"

#include <QObject>
#include <QString>

#include <functional>

class QLabel;

namespace mf {


// What the main window does when another program changes the open document's
// file: an unmodified document is reloaded at once, keeping the caret line
// and the scroll position; a modified one asks whether to reload (discarding
// the changes) or keep the editor's text; a removed file marks the document
// modified. A save over a file changed since it was loaded asks first.
// Every event is noted in a status bar panel of its own.
class DiskChanges : public QObject
{
    Q_OBJECT
public:
    // busy: whether something else (a tidy run) owns the text just now; a
    // change waits until it is done.
    DiskChanges(const WindowParts &parts, std::function<bool()> busy);

    // The editor's text now comes from or went to path (a load or a save);
    // the note goes.
    void watch(const QString &path);
    // The same for a text read from the file as it was at `noted`
    // (FileWatch::stampOf before the reading began).
    void watch(const QString &path, const FileStamp &noted);
    // No document is open.
    void stop();
    // Before a save to path: true when it may be written, false when another
    // program changed the file since it was loaded and the user chose not to
    // overwrite it.
    bool mayOverwrite(const QString &path);

    // A note in the status bar's note panel (empty: none).
    void showNote(const QString &text);
    QLabel *notePanel() const { return m_note; }
    FileWatch &fileWatch() { return m_watch; }

signals:
    // The document's text or state changed: the window's rules apply again.
    void stateChanged();

private:
    void onChanged();
    void onRemoved();
    // The editor's text replaced by the file's, keeping the caret line and the top line.
    void reload();

    QWidget &m_window;
    CodeEditor &m_editor;
    MessageList &m_messages;
    QLabel &m_tidyStatus;
    std::function<bool()> m_busy;
    FileWatch m_watch;
    QLabel *m_note;
    bool m_asking = false;
};

} // namespace mf
