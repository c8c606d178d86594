/*
 * Keeps the counts and the current file as state and repaints one terminal line from them through
 * m_write. The setters change the state first and then call draw(), which paints or, when it is
 * too soon, only marks the change as pending. Since a later paint uses the newest state, changes
 * in between are merged and not queued.
 */
#include "batch/ProgressLine.h"

#include <QElapsedTimer>

#include <memory>

namespace mf {

namespace {

const QByteArray Erase = QByteArrayLiteral("\r\x1b[K");

} // namespace

ProgressLine::ProgressLine(Write write, int width, Clock clock)
    : m_write(std::move(write)), m_width(qMax(width, 20)), m_clock(std::move(clock))
{
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

QString ProgressLine::text(int done, int total, const QString &file, int width)
{
    // With width 20 and "12/340", room is 20 - 1 - 6 - 1 = 12. The 16 characters of
    // "site/a/index.htm" don't fit, so the last 9 are kept after the dots: "12/340 ...index.htm",
    // 19 columns.
    const QString count = QStringLiteral("%1/%2").arg(done).arg(total);
    // One column is left free: a line that fills the last one wraps on some terminals.
    const qsizetype room = width - 1 - count.size() - 1;
    if (file.isEmpty() || room < 4)
        return count;
    QString shown;
    // A control character such as a line break in a file name would move the cursor off the line
    // that Erase clears.
    for (const QChar c : file)
        shown += c.unicode() < 0x20 || c.unicode() == 0x7f ? QChar(u'?') : c;
    if (shown.size() > room)
        shown = QStringLiteral("...") + shown.right(room - 3);
    return count + QLatin1Char(' ') + shown;
}

void ProgressLine::draw(bool now)
{
    if (m_finished)
        return;
    const qint64 time = m_clock();
    // The first paint never waits. After one at 1000 ms, a change at 1040 is held back and a tick
    // at 1100 paints it.
    if (!now && m_drawn && time - m_lastDraw < MinimumInterval) {
        m_pending = true;
        return;
    }
    m_write(Erase + text(m_done, m_total, m_file, m_width).toLocal8Bit());
    m_pending = false;
    m_shown = true;
    m_drawn = true;
    m_lastDraw = time;
}

void ProgressLine::setTotal(int total)
{
    m_total = total;
    draw(true);
}

void ProgressLine::fileStarted(const QString &file)
{
    m_file = file;
    draw();
}

void ProgressLine::fileDone()
{
    ++m_done;
    draw();
}

void ProgressLine::hide()
{
    if (m_shown)
        m_write(Erase);
    m_shown = false;
}

void ProgressLine::show()
{
    // Back at once: a line taken away for every line printed would otherwise flicker.
    if (!m_shown)
        draw(true);
}

void ProgressLine::tick()
{
    if (m_pending)
        draw();
}

void ProgressLine::finish()
{
    // The line must go before m_finished is set for good, as draw() does nothing from then on.
    hide();
    m_finished = true;
}

} // namespace mf
