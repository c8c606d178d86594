#pragma once
#include <QString>

#include <functional>

namespace mf {

// The line a run shows on a terminal while it works: "12/340 site/a.htm",
// the files done of the files found and the file last started, cut to the
// terminal's width. It is drawn over itself (a carriage return and an erase
// to the end of the line), taken away before any other line is printed to
// the same terminal and drawn again after it, and taken away at the end.
class ProgressLine
{
public:
    using Write = std::function<void(const QByteArray &bytes)>;

    // width: the terminal's columns.
    ProgressLine(Write write, int width);

    void setTotal(int total);
    void fileStarted(const QString &file);
    void fileDone();
    // Around a line printed to the terminal.
    void hide();
    void show();
    // Takes the line away for good.
    void finish();

    // The text shown, cut to width columns (the file name loses its start).
    static QString text(int done, int total, const QString &file, int width);

private:
    void draw();

    Write m_write;
    int m_width;
    int m_total = 0;
    int m_done = 0;
    QString m_file;
    bool m_shown = false;
    bool m_finished = false;
};

} // namespace mf
