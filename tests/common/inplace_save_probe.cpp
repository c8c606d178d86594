// Saves a big file in place in a process of its own, for the tests that kill
// a save half-way: inplace_save_probe FILE WORKFOLDER SIZE PAUSE.
// Writes SIZE bytes of new text (see newText) in 64 KiB slices through
// FileReplacer, saying "begin", "wrote N" after every slice and "done" on
// stdout. With PAUSE >= 0 it stops after slice PAUSE ("paused") and waits on
// stdin for ever, so that a kill lands in the middle of the write for sure.
#include "common/Error.h"
#include "common/FileReplacer.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void say(const char *text, long n = -1)
{
    if (n >= 0)
        std::printf("%s %ld\n", text, n);
    else
        std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    const qsizetype size = std::atoll(argv[3]);
    const long pause = std::atol(argv[4]);
    QByteArray text;
    text.reserve(size);
    for (long line = 0; text.size() < size; ++line)
        text.append(QByteArray("<p>new line ") + QByteArray::number(line) + "</p>\n");
    text.truncate(size);
    constexpr qsizetype Slice = 64 * 1024;
    try {
        say("begin");
        mf::FileReplacer out(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        long slice = 0;
        for (qsizetype at = 0; at < text.size(); at += Slice, ++slice) {
            out.write(text.constData() + at, qMin(Slice, text.size() - at));
            say("wrote", slice);
            if (slice == pause) {
                say("paused");
                char c;
                while (::read(0, &c, 1) != 0) {
                }
            }
        }
        out.commit();
        say("done");
        return 0;
    } catch (const mf::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
