#include "main/CheckAsYouType.h"

#include "common/Folders.h"
#include "common/Paths.h"
#include "editor/CodeEditor.h"
#include "main/Document.h"
#include "main/TidyController.h"
#include "main/WindowParts.h"
#include "tidy/BackgroundTidyRun.h"
#include "tidy/MessageList.h"
#include "tidy/MessageMarkers.h"

#include <QLabel>
#include <QMainWindow>

namespace mf {

namespace {

// What a check as you type reports, kept until it ends: only then, and only
// when the text is still the one checked, does it reach the window.
class CollectingView : public TidyView
{
public:
    void clearMessages() override
    {
        messages.clear();
        status.clear();
    }
    void addMessages(const TidyMessageList &entries) override { messages += entries; }
    void setTidyStatus(const QString &text) override { status = text; }
    void replaceText(const QString &, ReplaceDone done) override
    {
        // A check never replaces the text.
        done(ReplaceEnd::Stopped, QString());
    }
    void setModified() override {}
    void setBusy(bool) override {}

    TidyMessageList messages;
    QString status;
};

} // namespace

CheckAsYouType::CheckAsYouType(const Folders &folders, const WindowParts &parts, const TidyController &tidy,
                               MessageMarkers &markers)
    : QObject(&parts.window), m_parts(parts), m_tidy(tidy), m_markers(markers),
      m_view(std::make_unique<CollectingView>())
{
    m_run = new BackgroundTidyRun(folders, *m_view, this);
    connect(m_run, &BackgroundTidyRun::finished, this, &CheckAsYouType::onFinished);
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMs);
    connect(&m_pause, &QTimer::timeout, this, &CheckAsYouType::pauseEnded);
}

CheckAsYouType::~CheckAsYouType()
{
    // The run's thread ends before the view it reports to.
    delete m_run;
}

bool CheckAsYouType::isRunning() const
{
    return m_run->isRunning();
}

void CheckAsYouType::setEnabled(bool on)
{
    m_enabled = on;
    if (!on) {
        m_pause.stop();
        m_startWhenStopped = false;
        m_run->stop();
        m_markers.setOutdated(false);
    } else {
        textChanged();
    }
}

void CheckAsYouType::textChanged()
{
    // Runs on every key: nothing here may cost more than a few calls.
    ++m_change;
    if (!m_enabled)
        return;
    if (m_run->isRunning() && !m_run->isStopping())
        m_run->stop();
    if (m_tidy.isRunning())
        return; // the user's run shows its own result
    if (!m_markers.isOutdated() && m_markers.markerCount() > 0)
        m_markers.setOutdated(true);
    m_pause.start();
}

void CheckAsYouType::cancel()
{
    m_pause.stop();
    m_startWhenStopped = false;
    m_run->stopAndWait();
}

void CheckAsYouType::pauseEnded()
{
    if (!m_enabled || m_tidy.isRunning())
        return;
    if (m_run->isRunning()) {
        // The stopped check is still ending: the next one starts when it has.
        m_startWhenStopped = true;
        return;
    }
    CodeEditor &editor = m_parts.editor;
    if (editor.isTextEmpty())
        return;
    // tidy reads HTML: a style sheet or a script would only give a list of errors.
    const QString extension = upperExtensionOf(m_parts.document.path());
    if (extension == QLatin1String(".CSS") || extension == QLatin1String(".JS"))
        return;
    if (editor.textLength() > SizeLimit) {
        showNote(tr("Not checked as you type: the page is over %1 MB; Ctrl+Shift+R checks it")
                     .arg(SizeLimit / (1024 * 1024)));
        return;
    }
    const Document &document = m_parts.document;
    TidySource source;
    source.path = document.path();
    source.fromText = document.textDiffersFromFile();
    if (source.fromText)
        source.text = editor.textSnapshot();
    source.lineBreak = document.lineBreak();
    source.checkOnly = true;
    m_checkedChange = m_change;
    m_run->start(std::move(source));
}

void CheckAsYouType::onFinished()
{
    const auto &result = static_cast<const CollectingView &>(*m_view);
    const TidyRun::Outcome outcome = m_run->lastOutcome();
    const bool current = m_enabled && m_checkedChange == m_change && !m_tidy.isRunning();
    if (current && outcome == TidyRun::Outcome::Failed) {
        const QString reason = result.messages.isEmpty() ? QString() : result.messages.constLast().Text;
        showNote(tr("Check as you type failed: %1").arg(reason));
    } else if (current && outcome != TidyRun::Outcome::Stopped && outcome != TidyRun::Outcome::None) {
        MessageListModel *messages = m_parts.messages.messages();
        messages->clear();
        messages->append(result.messages);
        m_parts.tidyStatus.setText(result.status);
        m_markers.show();
    }
    if (std::exchange(m_startWhenStopped, false))
        pauseEnded();
    emit checkEnded();
}

void CheckAsYouType::showNote(const QString &text)
{
    m_parts.tidyStatus.setText(text);
}

} // namespace mf
