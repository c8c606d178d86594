#pragma once
#include "common/Folders.h"

#include <QByteArray>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QTimer;

namespace mf {
class CodeEditor;
}

namespace mft {

// Writes bytes to a file, creating its folder; fails the test on error.
void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// A temporary program folder with default.tidy in it, which is also the data
// folder; the settings and working folders are its subfolders "settings" and
// "work" (made when first used).
class TempAppDir
{
public:
    TempAppDir();
    QString path() const { return m_dir.path(); }
    mf::Folders folders() const;
    QString workingFolder() const { return m_dir.filePath(QStringLiteral("work")); }
    QString settingsFolder() const { return m_dir.filePath(QStringLiteral("settings")); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Puts an executable shell script named tidy into the folder. Like tidy,
    // it ends its report (the path after -f) with tidy's summary line when it
    // ends by itself, unless told to leave the report as written. Asked for
    // its options ("tidy -help-config"), it lists none.
    enum class FakeReport { WithSummary, AsWritten };
    void installFakeTidy(const QByteArray &script, FakeReport report = FakeReport::WithSummary);
    // The program's settings folder while this folder exists.
    QString settingsPath(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// What a modal box showed, seen by ModalAnswer.
struct ModalSeen
{
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Waits (in the background of the event loop) for the next modal message box,
// records what it shows and presses `answer`. Use before the call that opens it.
// Stops waiting when it goes out of scope.
class ModalAnswer
{
public:
    explicit ModalAnswer(QMessageBox::StandardButton answer, int timeoutMs = 10000);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;
    const ModalSeen &seen() const { return m_seen; }
    // Also answer every later box the same way.
    void repeat() { m_repeat = true; }

private:
    void poll();

    QMessageBox::StandardButton m_answer;
    int m_timeoutMs;
    int m_remainingMs;
    ModalSeen m_seen;
    bool m_repeat = false;
    std::unique_ptr<QTimer> m_timer;
};

// Runs fn once the next modal dialog (any QDialog) is up, with it as argument.
void onNextModal(std::function<void(QWidget *)> fn, int timeoutMs = 10000);

// A temporary folder of documents.
class DocFolder
{
public:
    // Writes a document and returns its path.
    QString document(const QString &name, const QByteArray &bytes) const;
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The editor's bytes, as they would be saved (line breaks as held).
QByteArray editorBytes(const mf::CodeEditor *editor);

// A fake tidy script with a line that makes it end its report with tidy's
// summary line when it ends by itself, as tidy does.
QByteArray withTidySummary(const QByteArray &script);

// True when the real tidy program is on PATH.
bool haveTidy();

} // namespace mft
