#pragma once
#include <QString>

#include <functional>

namespace mf {

// The line a run shows on a terminal while it works: "12/340 site/a.htm",
// the files done of the files found and the file last started, cut to the
// terminal's width. It is drawn over itself (a carriage return and an erase
// to the end of the line), taken away before any other line is printed to
// the same terminal and drawn again after it, and taken away at the end.
// It is drawn at most every MinimumInterval milliseconds (the count of files
// found at once), so a run over many small pages, or with many messages,
// does not flood a slow terminal; a change in between is drawn by the next
// call, or by tick(), which the run calls while it waits on its files.
class ProgressLine
{
public:
    using Write = std::function<void(const QByteArray &bytes)>;
    using Clock = std::function<qint64()>; // milliseconds, from any start

    static constexpr qint64 MinimumInterval = 100;

    // width: the terminal's columns; clock: a steady clock (a QElapsedTimer's when left empty).
    ProgressLine(Write write, int width, Clock clock = {});

    void setTotal(int total);
    void fileStarted(const QString &file);
    void fileDone();
    // Around a line printed to the terminal (show draws at once).
    void hide();
    void show();
    // Draws a change that had to wait, once it may be drawn.
    void tick();
    // Takes the line away for good.
    void finish();

    // The text shown, cut to width columns (the file name loses its start).
    static QString text(int done, int total, const QString &file, int width);

private:
    void draw(bool now = false);

    Write m_write;
    int m_width;
    Clock m_clock;
    qint64 m_lastDraw = 0;
    bool m_drawn = false;   // drawn at least once
    bool m_pending = false; // a change not drawn yet
    int m_total = 0;
    int m_done = 0;
    QString m_file;
    bool m_shown = false;
    bool m_finished = false;
};

} // namespace mf
