#pragma once
#include <QByteArray>
#include <QByteArrayView>

#include <atomic>
#include <vector>

namespace mf {

// The lines of a text: breaks at LF, CR LF and CR, the break not part of the
// line; a break at the very end starts no further line.
class TextLines
{
public:
    TextLines() = default;
    explicit TextLines(QByteArray bytes);

    qsizetype count() const { return qsizetype(m_starts.size()); }
    QByteArrayView line(qsizetype index) const
    {
        return QByteArrayView(m_bytes.constData() + m_starts[size_t(index)], m_lengths[size_t(index)]);
    }

private:
    QByteArray m_bytes;
    std::vector<qsizetype> m_starts;
    std::vector<qsizetype> m_lengths;
};

// What changed between two texts, line by line, as rows to show: the changed
// lines with up to Context unchanged lines around them, and a gap row for
// each run of unchanged lines left out. A removed line followed (in the same
// block of changes) by added ones is a changed line.
//
// The shortest edit script comes from dtl. On big texts, where that costs
// the product of the lengths, the lines both texts hold once (in the same
// order) split the texts first, and a stretch still too long for it is taken
// as removed and added whole: the rows are always a correct account of the
// change, if not always the shortest.
class LineDiff
{
public:
    static constexpr int Context = 3;
    // Stretches longer (in lines of both texts) go through the split first.
    static constexpr qsizetype EditScriptLimit = 4000;

    enum class Kind : quint8 {
        Gap,        // unchanged lines left out: `skipped` of them
        Same,       // an unchanged line around a change
        Removed,    // a line only the old text has
        Added,      // a line only the new text has
        ChangedOld, // the old form of a changed line
        ChangedNew, // its new form
    };
    struct Row
    {
        Kind kind;
        qint32 oldLine; // from 1; 0: none (an added line, a gap)
        qint32 newLine; // from 1; 0: none (a removed line, a gap)
        qint32 skipped; // a gap's count of lines
    };
    struct Counts
    {
        qsizetype added = 0;
        qsizetype removed = 0;
        qsizetype changed = 0;
        bool operator==(const Counts &) const = default;
    };

    LineDiff() = default;
    // Compares; when *stop becomes true it gives up, leaving no rows.
    // editScriptLimit: stretches longer than this go through the split first.
    LineDiff(QByteArray before, QByteArray after, const std::atomic<bool> *stop = nullptr,
             qsizetype editScriptLimit = EditScriptLimit);

    bool isEmpty() const { return m_rows.empty(); } // the texts' lines are the same
    const std::vector<Row> &rows() const { return m_rows; }
    Counts counts() const { return m_counts; }
    const TextLines &oldLines() const { return m_old; }
    const TextLines &newLines() const { return m_new; }
    // The text of a row (empty for a gap).
    QByteArrayView text(const Row &row) const;

private:
    TextLines m_old;
    TextLines m_new;
    std::vector<Row> m_rows;
    Counts m_counts;
};

} // namespace mf
