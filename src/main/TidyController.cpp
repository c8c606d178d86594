#include "main/TidyController.h"

#include "editor/CodeEditor.h"
#include "editor/TextReplacement.h"
#include "main/CommandSet.h"
#include "main/MainWindow.h"
#include "tidy/BackgroundTidyRun.h"
#include "tidy/MessageList.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStyle>

namespace mf {

const QString TidyController::RunningText = QStringLiteral("Running tidy...");

namespace {

// The tidy run's view of the main window.
class MainTidyView : public TidyView
{
public:
    explicit MainTidyView(MainWindow &window) : m_window(window) {}
    void clearMessages() override { m_window.VTmsg->messages()->clear(); }
    void addMessages(const TidyMessageList &entries) override { m_window.VTmsg->messages()->append(entries); }
    void setTidyStatus(const QString &text) override { m_window.statusPanel(2)->setText(text); }
    void replaceText(const QString &path, ReplaceDone done) override
    {
        // In slices between events: the window goes on answering. The editor
        // stays read-only meanwhile; only the run's own result gets in.
        m_replacement = std::make_unique<TextReplacement>(*m_window.Editor, path);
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
    void stopReplacing() override
    {
        if (m_replacement)
            m_replacement->abort();
    }
    void setModified() override { m_window.Editor->setDocumentModified(true); }
    void setBusy(bool busy) override
    {
        // The window still answers: the pointer says work goes on in the background.
        if (busy)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
    }

private:
    MainWindow &m_window;
    std::unique_ptr<TextReplacement> m_replacement; // the last run's, kept until the next
};

} // namespace

TidyController::TidyController(MainWindow &window)
    : QObject(&window), m_window(window), m_view(std::make_unique<MainTidyView>(window))
{
    m_run = new BackgroundTidyRun(window.folders(), *m_view, this);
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
    CodeEditor *editor = m_window.Editor;
    TidySource source;
    source.path = m_window.CurrentFileName;
    // Unsaved changes, or a document that was never saved: the text on
    // screen is what gets checked, written as Save would write it.
    source.fromText = source.path.isEmpty() || editor->isDocumentModified();
    if (source.fromText)
        source.text = QByteArray(editor->characterPointer(), editor->textLength());
    source.lineBreak = editor->lineBreak();
    source.checkOnly = checkOnly;
    m_statusBefore = m_window.statusPanel(2)->text();
    setRunning(true);
    m_run->start(std::move(source));
    m_window.statusPanel(2)->setText(RunningText);
    m_window.ApplicationEventsIdle();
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
    m_window.Editor->setReadOnly(running);
    // No key or click reaches the document while tidy runs.
    m_window.Editor->setInputLocked(running);
    QAction *item = m_window.commands()->item(CommandId::RunTidy1);
    const CommandSpec &spec = CommandTable::spec(CommandId::RunTidy1);
    if (running) {
        m_runIcon = item->icon();
        item->setText(QStringLiteral("&Stop tidy"));
        item->setIconText(QStringLiteral("Stop tidy"));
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
    QLabel *status = m_window.statusPanel(2);
    if (status->text() == RunningText)
        status->setText(m_statusBefore);
    emit finished();
}

void TidyController::applyRules(CommandSet &commands)
{
    const bool running = isRunning();
    commands.command(CommandId::StopTidy1)->setEnabled(running);
    if (QMenu *recent = commands.recentMenu())
        recent->setEnabled(!running && !m_window.MRUList.items().isEmpty());
    if (!running) {
        // Items without a rule of their own get their state from before the run back.
        for (auto it = m_itemsBefore.cbegin(); it != m_itemsBefore.cend(); ++it)
            commands.item(it.key())->setEnabled(it.value());
        m_itemsBefore.clear();
        return;
    }
    for (const CommandSpec &spec : CommandTable::commands()) {
        if (CommandTable::leavesDocumentAlone(spec.id))
            continue;
        QAction *item = commands.item(spec.id);
        if (!spec.ownRule && !m_itemsBefore.contains(spec.name))
            m_itemsBefore.insert(spec.name, item->isEnabled());
        item->setEnabled(false);
    }
    commands.setItemEnabled(CommandId::RunTidy1, true); // it stops the run
}

} // namespace mf
