#include "main/TidyController.h"

#include "editor/CodeEditor.h"
#include "editor/TextReplacement.h"
#include "main/CommandSet.h"
#include "common/Folders.h"
#include "main/Document.h"
#include "tidy/BackgroundTidyRun.h"
#include "tidy/ChangesPreview.h"
#include "tidy/MessageList.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>

namespace mf {

QString TidyController::runningText()
{
    return tr("Running tidy...");
}

namespace {

// The tidy run's view of the main window.
class MainTidyView : public TidyView
{
public:
    // showChanges: the controller's switch, read at each replacement.
    MainTidyView(const WindowParts &parts, const bool &showChanges)
        : m_window(parts.window), m_editor(parts.editor), m_messages(parts.messages), m_status(parts.tidyStatus),
          m_showChanges(showChanges)
    {
    }
    void clearMessages() override { m_messages.messages()->clear(); }
    void addMessages(const TidyMessageList &entries) override { m_messages.messages()->append(entries); }
    void setTidyStatus(const QString &text) override { m_status.setText(text); }
    void replaceText(const QString &path, ReplaceDone done) override
    {
        if (!m_showChanges) {
            replaceNow(path, std::move(done));
            return;
        }
        // The changes first: the text is replaced only once the user applies them.
        m_preview = std::make_unique<ChangesPreview>(&m_window);
        m_preview->start(m_editor.textSnapshot(), path, m_editor.isUtf8(),
                         [this, path, done](ChangesPreview::Answer answer, const QString &failure) {
                             switch (answer) {
                             case ChangesPreview::Answer::Apply:
                                 replaceNow(path, done);
                                 break;
                             case ChangesPreview::Answer::Keep:
                                 done(ReplaceEnd::Kept, QString());
                                 break;
                             case ChangesPreview::Answer::Stopped:
                                 done(ReplaceEnd::Stopped, QString());
                                 break;
                             case ChangesPreview::Answer::Failed:
                                 done(ReplaceEnd::Failed, failure);
                                 break;
                             }
                         });
    }
    void stopReplacing() override
    {
        if (m_preview && m_preview->isWaiting())
            m_preview->stop();
        else if (m_replacement)
            m_replacement->abort();
    }
    void setModified() override { m_editor.setDocumentModified(true); }
    void setBusy(bool busy) override
    {
        // The window still answers: the pointer says work goes on in the background.
        if (busy)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
    }

private:
    void replaceNow(const QString &path, ReplaceDone done)
    {
        // In slices between events: the window goes on answering. The editor
        // stays read-only meanwhile; only the run's own result gets in.
        m_replacement = std::make_unique<TextReplacement>(m_editor, path);
        TextReplacement *replacement = m_replacement.get();
        QObject::connect(replacement, &TextReplacement::finished, replacement, [replacement, done] {
            switch (replacement->end()) {
            case TextReplacement::End::Replaced:
            case TextReplacement::End::Running:
                done(ReplaceEnd::Replaced, QString());
                break;
            case TextReplacement::End::Failed:
                done(ReplaceEnd::Failed, replacement->failure());
                break;
            case TextReplacement::End::Aborted:
                done(ReplaceEnd::Stopped, QString());
                break;
            }
        });
        replacement->start();
    }

public:
    // The part of the text a fragment run was given, as byte positions.
    void setFragmentRange(qint64 start, qint64 end)
    {
        m_fragmentStart = start;
        m_fragmentEnd = end;
    }
    void replaceFragment(const QByteArray &text, ReplaceDone done) override
    {
        // The editor took no input during the run, so the part is where it was.
        CodeEditor *editor = &m_editor;
        if (m_fragmentEnd > editor->textLength()) {
            done(ReplaceEnd::Failed, TidyController::tr("The selection is no longer there; the text is as it was."));
            return;
        }
        const bool readOnly = editor->isReadOnly();
        editor->setReadOnly(false);
        editor->beginUndoAction();
        editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(m_fragmentStart),
                              long(m_fragmentEnd));
        editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(text.size()),
                              text.constData());
        editor->endUndoAction();
        editor->setReadOnly(readOnly);
        // The tidied part stays selected.
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(m_fragmentStart),
                              long(m_fragmentStart + text.size()));
        done(ReplaceEnd::Replaced, QString());
    }

private:

    QWidget &m_window; // the parent of the changes dialog
    CodeEditor &m_editor;
    MessageList &m_messages;
    QLabel &m_status;
    const bool &m_showChanges;
    std::unique_ptr<TextReplacement> m_replacement; // the last run's, kept until the next
    std::unique_ptr<ChangesPreview> m_preview;      // likewise
    qint64 m_fragmentStart = 0;
    qint64 m_fragmentEnd = 0;
};

} // namespace

TidyController::TidyController(const Folders &folders, const WindowParts &parts)
    : QObject(&parts.window), m_editor(parts.editor), m_document(parts.document), m_tidyStatus(parts.tidyStatus),
      m_commands(parts.commands), m_view(std::make_unique<MainTidyView>(parts, m_showChanges))
{
    m_run = new BackgroundTidyRun(folders, *m_view, this);
    connect(m_run, &BackgroundTidyRun::finished, this, &TidyController::onFinished);
}

TidyController::~TidyController()
{
    // The run's thread ends before the view it reports to.
    delete m_run;
}

bool TidyController::isRunning() const
{
    return m_run->isRunning();
}

void TidyController::RunTidy1Execute()
{
    if (isRunning())
        stop();
    else
        start();
}

void TidyController::check()
{
    start(true);
}

void TidyController::start(bool checkOnly)
{
    if (isRunning())
        return;
    // The user's run comes first (a check as you type stops at once).
    emit aboutToStart();
    TidySource source;
    source.path = m_document.path();
    // Unsaved changes, or a document that was never saved: the text on
    // screen is what gets checked, written as Save would write it.
    source.fromText = m_document.textDiffersFromFile();
    source.lineBreak = m_document.lineBreak();
    source.checkOnly = checkOnly;
    // With a selection, Run tidy tidies that part only (a rectangular
    // selection is no part of the text: the whole page is tidied).
    using Sci = QsciScintillaBase;
    const qint64 start = m_editor.SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const qint64 end = m_editor.SendScintilla(Sci::SCI_GETSELECTIONEND);
    if (!checkOnly && end > start && !m_editor.SendScintilla(Sci::SCI_SELECTIONISRECTANGLE)) {
        const qint64 line = m_editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
        const qint64 lineStart = m_editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const QByteArrayView bytes = m_document.bytes();
        TidyFragment fragment;
        fragment.firstLine = int(line + 1);
        fragment.firstColumn = int(m_editor.SendScintilla(Sci::SCI_COUNTCHARACTERS, static_cast<unsigned long>(lineStart),
                                                          long(start)) + 1);
        fragment.utf8 = m_document.isUtf8();
        const char last = bytes.at(end - 1);
        fragment.endsWithLineBreak = last == '\n' || last == '\r';
        source.fromText = true;
        source.text = bytes.sliced(start, end - start).toByteArray();
        source.fragment = fragment;
        static_cast<MainTidyView *>(m_view.get())->setFragmentRange(start, end);
    } else if (source.fromText) {
        source.text = m_document.bytes().toByteArray();
    }
    m_statusBefore = m_tidyStatus.text();
    setRunning(true);
    m_run->start(std::move(source));
    m_tidyStatus.setText(runningText());
    emit stateChanged();
}

void TidyController::stop()
{
    m_run->stop();
}

void TidyController::stopAndWait()
{
    m_run->stopAndWait();
}

void TidyController::setRunning(bool running)
{
    m_editor.setReadOnly(running);
    // No key or click reaches the document while tidy runs.
    m_editor.setInputLocked(running);
    QAction *item = m_commands.item(CommandId::RunTidy1);
    const CommandSpec &spec = CommandTable::spec(CommandId::RunTidy1);
    if (running) {
        m_runIcon = item->icon();
        item->setText(tr("&Stop tidy"));
        item->setIconText(tr("Stop tidy"));
        item->setIcon(qApp->style()->standardIcon(QStyle::SP_BrowserStop));
    } else {
        item->setText(spec.menuCaption);
        item->setIconText(spec.toolbarCaption);
        item->setIcon(m_runIcon);
    }
}

void TidyController::onFinished()
{
    setRunning(false);
    // A run that showed no result of its own leaves the panel as it was.
    if (m_tidyStatus.text() == runningText())
        m_tidyStatus.setText(m_statusBefore);
    emit finished();
}

void TidyController::applyRules(CommandSet &commands)
{
    const bool running = isRunning();
    commands.command(CommandId::StopTidy1)->setEnabled(running);
    if (QMenu *recent = commands.recentMenu())
        recent->setEnabled(!running && !recent->isEmpty()); // the menu lists the recent files
    if (!running) {
        m_hold.release(commands);
        return;
    }
    m_hold.hold(commands, &CommandTable::leavesDocumentAlone);
    commands.setItemEnabled(CommandId::RunTidy1, true); // it stops the run
}

} // namespace mf
