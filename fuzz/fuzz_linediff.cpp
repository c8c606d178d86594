// The line diff shown before Run tidy replaces the text: walking its rows
// gives back both texts line for line (a gap takes its lines from either
// side), a block of changes shows its old lines before its new ones, the
// counts add up to the lines only one side holds, and there are no rows
// exactly when the texts' lines are the same. The stretch limit comes from
// the input, so the split at unique lines and the whole-stretch fallback run
// on small texts too.
#include "FuzzSupport.h"

#include "tidy/LineDiff.h"

#include <QByteArrayList>

namespace {

using Kind = mf::LineDiff::Kind;

QByteArrayList linesOf(const mf::TextLines &lines)
{
    QByteArrayList out;
    for (qsizetype i = 0; i < lines.count(); ++i)
        out << lines.line(i).toByteArray();
    return out;
}

// Each input byte is a line: one of a few texts (so lines repeat) or, now
// and then, a text of its own; the top bit says which side it goes to, or both.
QByteArray textOf(const QByteArray &bytes, bool newSide)
{
    QByteArray text;
    for (const char c : bytes) {
        const auto b = quint8(c);
        const int side = b >> 6; // 0 old, 1 new, 2 and 3 both
        if (side != (newSide ? 1 : 0) && side < 2)
            continue;
        text += (b & 0x20) ? "unique " + QByteArray::number(b) : "line " + QByteArray::number(b & 7);
        text += (b & 0x10) ? "\r\n" : "\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    mff::Input input(data, size);
    const qsizetype limit = 2 + input.byte() % 64;
    const QByteArray pieces = input.rest();
    const mf::LineDiff diff(textOf(pieces, false), textOf(pieces, true), nullptr, limit);
    const QByteArrayList oldLines = linesOf(diff.oldLines());
    const QByteArrayList newLines = linesOf(diff.newLines());

    QByteArrayList rebuiltOld;
    QByteArrayList rebuiltNew;
    qsizetype onlyOld = 0;
    qsizetype onlyNew = 0;
    bool newSeen = false;
    for (const mf::LineDiff::Row &row : diff.rows()) {
        if (row.kind == Kind::Gap) {
            MF_FUZZ_CHECK(row.skipped > 0, "an empty gap");
            for (int k = 0; k < row.skipped; ++k) {
                MF_FUZZ_CHECK(rebuiltOld.size() < oldLines.size() && rebuiltNew.size() < newLines.size(),
                              "a gap past the end");
                MF_FUZZ_CHECK(oldLines.at(rebuiltOld.size()) == newLines.at(rebuiltNew.size()),
                              "a gap over lines that differ");
                rebuiltOld << oldLines.at(rebuiltOld.size());
                rebuiltNew << newLines.at(rebuiltNew.size());
            }
            newSeen = false;
            continue;
        }
        const bool oldOnly = row.kind == Kind::Removed || row.kind == Kind::ChangedOld;
        const bool newOnly = row.kind == Kind::Added || row.kind == Kind::ChangedNew;
        MF_FUZZ_CHECK(!(oldOnly && newSeen), "an old line after new ones at" << row.oldLine);
        newSeen = newOnly || (newSeen && oldOnly);
        onlyOld += oldOnly;
        onlyNew += newOnly;
        if (row.oldLine > 0) {
            MF_FUZZ_CHECK(row.oldLine == rebuiltOld.size() + 1, "old line out of order:" << row.oldLine);
            rebuiltOld << diff.text(row).toByteArray();
        }
        if (row.newLine > 0) {
            MF_FUZZ_CHECK(row.newLine == rebuiltNew.size() + 1, "new line out of order:" << row.newLine);
            MF_FUZZ_CHECK(row.kind != Kind::Same || diff.oldLines().line(row.oldLine - 1) == diff.text(row),
                          "an unchanged line that changed at" << row.oldLine);
            rebuiltNew << diff.newLines().line(row.newLine - 1).toByteArray();
        }
    }
    // What no row and no gap shows at the end is the same on both sides.
    const bool shownWhole = diff.isEmpty() || (rebuiltOld == oldLines && rebuiltNew == newLines);
    MF_FUZZ_CHECK(shownWhole, "the rows do not give back both texts");
    MF_FUZZ_CHECK(diff.isEmpty() == (oldLines == newLines), "rows for equal texts, or none for different ones");
    const mf::LineDiff::Counts counts = diff.counts();
    MF_FUZZ_CHECK(counts.removed + counts.changed == onlyOld && counts.added + counts.changed == onlyNew,
                  "counts" << counts.added << counts.removed << counts.changed << onlyOld << onlyNew);
    return 0;
}
