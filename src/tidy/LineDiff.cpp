/*
 * Compares two texts line by line and condenses the result into rows to show. TextLines finds
 * where the lines lie, and numberLines turns them into ints that are equal just when the lines
 * are. EditScript lists a step for each line kept, removed or added, in order, with compare and
 * splitAtUniqueLines calling each other on ever smaller stretches. The LineDiff constructor then
 * groups the steps into blocks of changes with context and gaps. A script that was stopped is
 * dropped whole.
 */
#include "tidy/LineDiff.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace mf {

// Records offsets instead of copying lines: "a\r\nb\rc" gives starts 0, 3 and 5, each of length 1.
TextLines::TextLines(QByteArray bytes) : m_bytes(std::move(bytes))
{
    const char *data = m_bytes.constData();
    const qsizetype n = m_bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        m_starts.push_back(start);
        m_lengths.push_back(i - start);
        // Steps over the LF of a CR LF, which would otherwise count as a further, empty line.
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a break. After a final break start equals n, so nothing is added, and an
    // empty text has no lines.
    if (start < n) {
        m_starts.push_back(start);
        m_lengths.push_back(n - start);
    }
}

namespace {

enum class Op : quint8 { Same, Removed, Added };

// One step of the edit script: a line of the old text kept or removed, or one of the new text added.
struct Step
{
    Op op;
    qint32 oldIndex; // from 0
    // Read for Same and Added steps only. A removed step holds a filler here, as an added one does
    // in oldIndex.
    qint32 newIndex;
};

// The edit script of two sequences of line numbers (equal numbers: equal lines).
class EditScript
{
public:
    // The whole comparison runs in here, so take and stopped are meant for afterwards. Both
    // sequences are held by reference and must outlive the object.
    EditScript(const std::vector<int> &a, const std::vector<int> &b, const std::atomic<bool> *stop, qsizetype limit)
        : m_a(a), m_b(b), m_stop(stop), m_limit(limit)
    {
        m_steps.reserve(std::max(a.size(), b.size()));
        compare(0, qsizetype(a.size()), 0, qsizetype(b.size()));
    }

    std::vector<Step> take() { return std::move(m_steps); }
    // Relaxed order is enough, as the flag guards no other data. A null pointer means the script
    // cannot be stopped.
    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

private:
    void same(qsizetype i, qsizetype j) { m_steps.push_back({Op::Same, qint32(i), qint32(j)}); }

    // Also serves stretches with one side empty: only the other side's steps are added, and none
    // if both are empty.
    void replaceWhole(qsizetype a0, qsizetype a1, qsizetype b0, qsizetype b1)
    {
        for (qsizetype i = a0; i < a1; ++i)
            m_steps.push_back({Op::Removed, qint32(i), qint32(b0)});
        for (qsizetype j = b0; j < b1; ++j)
            m_steps.push_back({Op::Added, qint32(a1), qint32(j)});
    }

    // Adds the steps for the half-open stretches [a0, a1) and [b0, b1). Equal lines at both ends
    // are taken off first, which leaves less for the costly part: 1 2 3 4 against 1 5 4 leaves 2 3
    // against 5. Head, middle and tail must be added in this order, since the constructor of
    // LineDiff relies on steps in text order.
    void compare(qsizetype a0, qsizetype a1, qsizetype b0, qsizetype b1)
    {
        if (stopped())
            return;
        qsizetype head = 0;
        while (a0 + head < a1 && b0 + head < b1 && m_a[size_t(a0 + head)] == m_b[size_t(b0 + head)])
            ++head;
        for (qsizetype k = 0; k < head; ++k)
            same(a0 + k, b0 + k);
        a0 += head;
        b0 += head;
        qsizetype tail = 0;
        // Bounded by the a0 and b0 already moved past the head, so no line counts in both: 1 1
        // against 1 has a head of one and no tail.
        while (a1 - tail > a0 && b1 - tail > b0 && m_a[size_t(a1 - tail - 1)] == m_b[size_t(b1 - tail - 1)])
            ++tail;
        a1 -= tail;
        b1 -= tail;
        if (a0 == a1 || b0 == b1)
            replaceWhole(a0, a1, b0, b1);
        else if ((a1 - a0) + (b1 - b0) <= m_limit)
            shortest(a0, a1, b0, b1);
        else
            splitAtUniqueLines(a0, a1, b0, b1);
        for (qsizetype k = 0; k < tail; ++k)
            same(a1 + k, b1 + k);
    }

    void shortest(qsizetype a0, qsizetype a1, qsizetype b0, qsizetype b1)
    {
        const std::vector<int> a(m_a.begin() + a0, m_a.begin() + a1);
        const std::vector<int> b(m_b.begin() + b0, m_b.begin() + b1);
        dtl::Diff<int> diff(a, b);
        diff.compose();
        for (const auto &[line, info] : diff.getSes().getSequence()) {
            Q_UNUSED(line);
            // dtl counts from 1; an added line has no old index, a removed one no new index.
            switch (info.type) {
            case dtl::SES_COMMON:
                // dtl saw only the copied stretch, so its indexes are shifted back: with a0 = 10,
                // beforeIdx 1 is index 10 of the whole text.
                same(a0 + info.beforeIdx - 1, b0 + info.afterIdx - 1);
                break;
            case dtl::SES_DELETE:
                m_steps.push_back({Op::Removed, qint32(a0 + info.beforeIdx - 1), 0});
                break;
            case dtl::SES_ADD:
                m_steps.push_back({Op::Added, 0, qint32(b0 + info.afterIdx - 1)});
                break;
            }
        }
    }

    // Lines found once in each stretch, in the same order in both (the
    // longest such chain), are kept; the stretches between them are compared
    // on their own.
    void splitAtUniqueLines(qsizetype a0, qsizetype a1, qsizetype b0, qsizetype b1)
    {
        struct Seen
        {
            int inA = 0;
            int inB = 0;
            qsizetype atA = 0;
        };
        std::unordered_map<int, Seen> seen;
        seen.reserve(size_t(a1 - a0));
        for (qsizetype i = a0; i < a1; ++i) {
            Seen &s = seen[m_a[size_t(i)]];
            ++s.inA;
            // Holds the last place seen, so it is used only where inA is 1.
            s.atA = i;
        }
        for (qsizetype j = b0; j < b1; ++j) {
            const auto it = seen.find(m_b[size_t(j)]);
            if (it != seen.end())
                ++it->second.inB;
        }
        // Candidates in the new text's order; the longest chain rising in the old one.
        std::vector<std::pair<qsizetype, qsizetype>> pairs;
        for (qsizetype j = b0; j < b1; ++j) {
            const auto it = seen.find(m_b[size_t(j)]);
            if (it != seen.end() && it->second.inA == 1 && it->second.inB == 1)
                pairs.emplace_back(it->second.atA, j);
        }
        // Without a common unique line there is nothing to split at, and the stretch is given up
        // as replaced. This return also ensures that tops is not empty further down. After a stop
        // the steps no longer matter.
        if (pairs.empty() || stopped()) {
            replaceWhole(a0, a1, b0, b1);
            return;
        }
        // Old positions 5, 2, 3 show the working: 5 starts a chain, 2 replaces it as the smaller
        // end of length one, and 3 extends it, so the chain kept is 2, 3. The ends in tops always
        // rise, which the binary search needs.
        std::vector<qsizetype> tops;       // per chain length: the index into pairs of its smallest end
        std::vector<qsizetype> before(pairs.size(), -1);
        for (qsizetype k = 0; k < qsizetype(pairs.size()); ++k) {
            const auto pos = std::lower_bound(tops.begin(), tops.end(), pairs[size_t(k)].first,
                                              [&](qsizetype top, qsizetype value) { return pairs[size_t(top)].first < value; });
            if (pos != tops.begin())
                before[size_t(k)] = *(pos - 1);
            if (pos == tops.end())
                tops.push_back(k);
            else
                *pos = k;
        }
        std::vector<std::pair<qsizetype, qsizetype>> chain;
        // Follows the links back from the end of the longest chain until -1, hence the reversal
        // afterwards.
        for (qsizetype k = tops.back(); k >= 0; k = before[size_t(k)])
            chain.push_back(pairs[size_t(k)]);
        std::reverse(chain.begin(), chain.end());
        qsizetype i = a0;
        qsizetype j = b0;
        for (const auto &[ai, bj] : chain) {
            // The kept lines are left out of the stretches passed on, so the recursion ends. A
            // line found twice before may be unique within a smaller stretch and split it again.
            compare(i, ai, j, bj);
            same(ai, bj);
            i = ai + 1;
            j = bj + 1;
        }
        compare(i, a1, j, b1);
    }

    const std::vector<int> &m_a;
    const std::vector<int> &m_b;
    const std::atomic<bool> *m_stop;
    qsizetype m_limit;
    std::vector<Step> m_steps;
};

// Equal lines get equal numbers.
void numberLines(const TextLines &oldLines, const TextLines &newLines, std::vector<int> &a, std::vector<int> &b)
{
    // The keys point into the bytes of the two TextLines, which must stay unchanged while the map
    // is in use.
    std::unordered_map<std::string_view, int> numbers;
    numbers.reserve(size_t(oldLines.count() + newLines.count()));
    const auto number = [&](QByteArrayView line) {
        // A new line gets the map's size before the insertion: 0, 1, 2 and so on. For a known line
        // try_emplace changes nothing and returns the number it has.
        return numbers.try_emplace(std::string_view(line.data(), size_t(line.size())), int(numbers.size())).first->second;
    };
    a.reserve(size_t(oldLines.count()));
    for (qsizetype i = 0; i < oldLines.count(); ++i)
        a.push_back(number(oldLines.line(i)));
    b.reserve(size_t(newLines.count()));
    for (qsizetype j = 0; j < newLines.count(); ++j)
        b.push_back(number(newLines.line(j)));
}

} // namespace

LineDiff::LineDiff(QByteArray before, QByteArray after, const std::atomic<bool> *stop, qsizetype editScriptLimit)
    : m_old(std::move(before)), m_new(std::move(after))
{
    std::vector<int> a;
    std::vector<int> b;
    numberLines(m_old, m_new, a, b);
    EditScript script(a, b, stop, editScriptLimit);
    // Leaves no rows, just as equal texts do. Whoever sets the flag must therefore not take
    // isEmpty for "no change".
    if (script.stopped())
        return;
    const std::vector<Step> steps = script.take();
    const qsizetype n = qsizetype(steps.size());

    // Each block of changes with its context; the unchanged lines between
    // blocks that no context shows make a gap row.
    qsizetype shownUpTo = 0; // steps before this one are shown or in a gap
    qsizetype k = 0;
    while (k < n) {
        if (steps[size_t(k)].op == Op::Same) {
            ++k;
            continue;
        }
        qsizetype end = k;
        qsizetype removed = 0;
        qsizetype added = 0;
        while (end < n && steps[size_t(end)].op != Op::Same) {
            (steps[size_t(end)].op == Op::Removed ? removed : added) += 1;
            ++end;
        }
        // With the first change at step 10 this is 7: a gap of 7 lines, then steps 7 to 9 as
        // context. The maximum keeps lines already shown after the last block from appearing
        // twice.
        const qsizetype from = std::max(shownUpTo, k - Context);
        if (from > shownUpTo)
            m_rows.push_back({Kind::Gap, 0, 0, qint32(from - shownUpTo)});
        for (qsizetype s = from; s < k; ++s)
            m_rows.push_back({Kind::Same, steps[size_t(s)].oldIndex + 1, steps[size_t(s)].newIndex + 1, 0});
        const bool changed = removed > 0 && added > 0;
        // Three lines removed and one added count as one changed and two removed, though all four
        // rows get a changed kind.
        const qsizetype pairs = std::min(removed, added);
        m_counts.changed += pairs;
        m_counts.removed += removed - pairs;
        m_counts.added += added - pairs;
        // The old lines of a block first, then the new ones.
        for (qsizetype s = k; s < end; ++s)
            if (steps[size_t(s)].op == Op::Removed)
                m_rows.push_back({changed ? Kind::ChangedOld : Kind::Removed, steps[size_t(s)].oldIndex + 1, 0, 0});
        for (qsizetype s = k; s < end; ++s)
            if (steps[size_t(s)].op == Op::Added)
                m_rows.push_back({changed ? Kind::ChangedNew : Kind::Added, 0, steps[size_t(s)].newIndex + 1, 0});
        qsizetype after = end;
        // Ends early at the next change, which then starts a block of its own without a gap.
        while (after < n && after < end + Context && steps[size_t(after)].op == Op::Same) {
            m_rows.push_back({Kind::Same, steps[size_t(after)].oldIndex + 1, steps[size_t(after)].newIndex + 1, 0});
            ++after;
        }
        shownUpTo = after;
        k = after;
    }
    // Without a block of changes no row is made at all; isEmpty depends on that.
    if (!m_rows.empty() && shownUpTo < n)
        m_rows.push_back({Kind::Gap, 0, 0, qint32(n - shownUpTo)});
}

// The view points into this diff's bytes and is valid only as long as they are. For an unchanged
// line the old text serves, as both hold the same bytes.
QByteArrayView LineDiff::text(const Row &row) const
{
    switch (row.kind) {
    case Kind::Gap:
        return {};
    case Kind::Same:
    case Kind::Removed:
    case Kind::ChangedOld:
        return m_old.line(row.oldLine - 1);
    case Kind::Added:
    case Kind::ChangedNew:
        return m_new.line(row.newLine - 1);
    }
    return {};
}

} // namespace mf
