/*
 * Makes the input pages the benchmarks load, reads the process's memory figures from /proc, writes
 * a small settings file and runs Google Benchmark. Generated pages stay in benchDir() between
 * runs, and the error-free page is cut from the ordinary one of the same size. For a peak of its
 * own, a benchmark calls resetPeakResident() before the work and peakResidentBytes() after it.
 * Files that cannot be opened for writing end the process through qFatal, while the memory
 * functions answer 0 or do nothing.
 */
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mfb {

QString benchDir()
{
    QString dir = qEnvironmentVariable("MF_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/marrowfane-bench");
    QDir().mkpath(dir);
    return dir;
}

// The default name holds the size but not `eol`, so a caller that wants other line breaks at the
// same size must pass a name of its own, or it gets the page already there.
QString htmlDocument(qint64 bytes, const QByteArray &eol, const QString &name)
{
    const QString path = benchDir() + QLatin1Char('/') +
                         (name.isEmpty() ? QStringLiteral("doc-%1.htm").arg(bytes) : name);
    // A missing file has size 0 and a half-written one is too short, so both are written again.
    if (QFileInfo(path).size() >= bytes)
        return path;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray head = "<!DOCTYPE html>" + eol + "<html lang=\"en\">" + eol + "<head>" + eol +
                      "<meta charset=\"utf-8\">" + eol + "<title>Benchmark page</title>" + eol +
                      "<style type=\"text/css\">" + eol + "body { color: #333; margin: 0 auto; }" + eol +
                      "p.note { font-weight: bold; } /* notes */" + eol + "</style>" + eol + "</head>" + eol +
                      "<body>" + eol;
    f.write(head);
    qint64 written = head.size();
    const QByteArray tail = "</body>" + eol + "</html>" + eol;
    for (qint64 i = 0; written + tail.size() < bytes; ++i) {
        QByteArray block;
        block += "<h2 id=\"s" + QByteArray::number(i) + "\">Section " + QByteArray::number(i) + "</h2>" + eol;
        block += "<p class=\"note\">Caf\xc3\xa9 &amp; cr\xc3\xa8me, paragraph " + QByteArray::number(i) +
                 " with <a href=\"page" + QByteArray::number(i % 97) + ".htm\">a link</a> and <em>emphasis</em>.</p>" + eol;
        block += "<table><tr><td>" + QByteArray::number(i * 7) + "</td><td>cell</td></tr></table>" + eol;
        if (i % 50 == 0)
            block += "<script type=\"text/javascript\">" + eol + "  var x" + QByteArray::number(i) +
                     " = document.getElementById('s1'); if (x) { x.onclick = function () { return 42; }; }" + eol +
                     "</script>" + eol;
        // Cuts the last block, even inside a tag, so that the closing lines bring the page to
        // exactly `bytes`: 90,112 asked for gives 90,112. A size below head plus tail gives those
        // two alone.
        block.truncate(qMin<qint64>(block.size(), bytes - written - tail.size()));
        if (block.isEmpty())
            break;
        f.write(block);
        written += block.size();
    }
    f.write(tail);
    return path;
}

QString errorFreeHtmlDocument(qint64 bytes)
{
    const QString path = benchDir() + QStringLiteral("/error-free-%1.htm").arg(bytes);
    // Existence is tested, not size, because the cut makes this page shorter than `bytes`.
    if (QFileInfo::exists(path))
        return path;
    QFile source(htmlDocument(bytes));
    if (!source.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(source.fileName()));
    QByteArray text = source.readAll();
    text.truncate(text.lastIndexOf("\n<h2 ") + 1);
    text += "</body>\n</html>\n";
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

namespace {

// Finds the line that starts with `field`, colon included, and turns its kB into bytes: "VmRSS:
// 2048 kB" gives 2048 * 1024 = 2,097,152.
qint64 statusField(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

} // namespace

qint64 residentBytes() { return statusField("VmRSS:"); }
qint64 peakResidentBytes() { return statusField("VmHWM:"); }

void resetPeakResident()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 makes Linux set the peak (VmHWM) back to the current resident size.
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void setViewSwitches(const QString &dir, bool checkAsYouType, bool showChanges)
{
    const QString folder = dir + QStringLiteral("/settings");
    QDir().mkpath(folder);
    // Opening for writing empties the file, so other settings stored there are lost.
    QFile f(folder + QStringLiteral("/marrowfane.ini"));
    const QByteArray text = QByteArray("[Main]\nCheckAsYouType=") + (checkAsYouType ? "1" : "0") + "\nShowChanges="
                            + (showChanges ? "1" : "0") + "\n";
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(f.fileName()));
}

int runBenchmarks(int argc, char **argv)
{
    // Initialize takes its own options out of argv, so what is left after it counts as
    // unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace mfb
