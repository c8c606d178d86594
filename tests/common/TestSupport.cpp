#include "TestSupport.h"

#include "editor/CodeEditor.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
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

void TempAppDir::installFakeTidy(const QByteArray &script)
{
    const QString path = m_dir.filePath(QStringLiteral("tidy"));
    writeFile(path, script);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

namespace {

void pollForModal(std::function<bool(QWidget *)> handle, std::shared_ptr<bool> alive, int remainingMs)
{
    QTimer::singleShot(20, qApp, [=] {
        if (!*alive)
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && handle(modal))
            return;
        if (remainingMs > 0)
            pollForModal(handle, alive, remainingMs - 20);
    });
}

} // namespace

ModalAnswer::ModalAnswer(QMessageBox::StandardButton answer, int timeoutMs)
    : m_seen(std::make_shared<ModalSeen>()), m_repeat(std::make_shared<bool>(false)),
      m_alive(std::make_shared<bool>(true))
{
    auto seen = m_seen;
    auto repeat = m_repeat;
    auto alive = m_alive;
    auto handler = std::make_shared<std::function<bool(QWidget *)>>();
    *handler = [=](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return false;
        seen->seen = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        seen->defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        QAbstractButton *button = box->button(answer);
        if (!button)
            button = box->escapeButton();
        if (button)
            button->click();
        else
            box->done(0);
        if (*repeat)
            pollForModal(*handler, alive, timeoutMs);
        return true;
    };
    pollForModal(*handler, alive, timeoutMs);
}

ModalAnswer::~ModalAnswer()
{
    *m_alive = false;
}

void onNextModal(std::function<void(QWidget *)> fn, int timeoutMs)
{
    auto alive = std::make_shared<bool>(true);
    pollForModal([fn](QWidget *w) { fn(w); return true; }, alive, timeoutMs);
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
