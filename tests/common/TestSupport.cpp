#include "TestSupport.h"

#include "editor/CodeEditor.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace mft {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(path));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

TempAppDir::TempAppDir()
{
    QFile::copy(QStringLiteral(MF_DEFAULT_TIDY), m_dir.filePath(QStringLiteral("default.tidy")));
}

QString TempAppDir::settingsPath(const QString &name) const
{
    return settingsFolder() + QLatin1Char('/') + name;
}

mf::Folders TempAppDir::folders() const
{
    return mf::Folders(path(), path(), settingsFolder(), workingFolder());
}

namespace {

// The script with a line put in after its "#!" line.
QByteArray withFirstLine(const QByteArray &script, const QByteArray &line)
{
    const qsizetype firstLine = script.startsWith("#!") ? script.indexOf('\n') + 1 : 0;
    QByteArray out = script;
    out.insert(firstLine, line);
    return out;
}

// Asked for its options (tidy -help-config), a fake tidy lists none, so a run
// sets none of the options a real tidy may lack.
const QByteArray FakeOptionList = "[ \"$1\" = -help-config ] && exit 0\n";

} // namespace

QByteArray withTidySummary(const QByteArray &script)
{
    // Like tidy, end the report with the summary line.
    return withFirstLine(withFirstLine(script, "trap 'printf \"\\nNo warnings or errors were found.\\n\" >> \"$6\"' EXIT\n"),
                         FakeOptionList);
}

void TempAppDir::installFakeTidy(const QByteArray &script, FakeReport report)
{
    const QString path = m_dir.filePath(QStringLiteral("tidy"));
    writeFile(path, report == FakeReport::WithSummary ? withTidySummary(script) : withFirstLine(script, FakeOptionList));
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

namespace {

// Polls until handle takes a modal widget or the deadline passes. The deadline
// is real time, not a count of polls: when the event loop runs late, a poll that
// comes after it does nothing, so a handler never runs after its caller's wait
// (and its locals) are over.
void pollForModal(std::function<bool(QWidget *)> handle, QDeadlineTimer deadline)
{
    QTimer::singleShot(20, qApp, [=] {
        if (deadline.hasExpired())
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && handle(modal))
            return;
        pollForModal(handle, deadline);
    });
}

} // namespace

// Polls with a timer of its own rather than a chain of single shots whose
// handler holds itself: nothing is left behind once the answer goes out of scope.
ModalAnswer::ModalAnswer(QMessageBox::StandardButton answer, int timeoutMs)
    : m_answer(answer), m_timeoutMs(timeoutMs), m_remainingMs(timeoutMs), m_timer(std::make_unique<QTimer>())
{
    m_timer->setInterval(20);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { poll(); });
    m_timer->start();
}

ModalAnswer::~ModalAnswer() = default;

void ModalAnswer::poll()
{
    m_remainingMs -= 20;
    if (m_remainingMs < 0) {
        m_timer->stop();
        return;
    }
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    if (m_repeat)
        m_remainingMs = m_timeoutMs;
    else
        m_timer->stop();
    m_seen.seen = true;
    m_seen.title = box->windowTitle();
    m_seen.text = box->text();
    m_seen.icon = box->icon();
    m_seen.buttons = box->standardButtons();
    m_seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
    QAbstractButton *button = box->button(m_answer);
    if (!button)
        button = box->escapeButton();
    if (button)
        button->click();
    else
        box->done(0);
}

void onNextModal(std::function<void(QWidget *)> fn, int timeoutMs)
{
    pollForModal([fn](QWidget *w) { fn(w); return true; }, QDeadlineTimer(timeoutMs));
}

QString DocFolder::document(const QString &name, const QByteArray &bytes) const
{
    const QString path = m_dir.filePath(name);
    writeFile(path, bytes);
    return path;
}

QByteArray editorBytes(const mf::CodeEditor *editor)
{
    return QByteArray(editor->characterPointer(), editor->textLength());
}

bool haveTidy()
{
    return !QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty();
}

} // namespace mft
