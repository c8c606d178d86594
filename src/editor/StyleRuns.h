#pragma once
#include <vector>

namespace mf {

// A stretch of a line painted with one element.
struct StyleRun
{
    int length;
    int element;
    friend bool operator==(const StyleRun &, const StyleRun &) = default;
};

// The runs a tokenizer produces for one line, in order. Neighbouring runs of
// the same element are joined. The base is added to every element index, so
// several languages can write into one sequence without clashing.
class StyleRuns
{
public:
    void clear() { m_runs.clear(); }
    void setBase(int base) { m_base = base; }
    int base() const { return m_base; }

    // While discarding, runs are not kept: only the tokenizer's end state is wanted.
    void setDiscarding(bool discarding) { m_discarding = discarding; }

    // Called for every token of every line: kept inline and free of
    // reallocation in the common case.
    [[gnu::always_inline]] void add(int length, int element)
    {
        if (length <= 0 || m_discarding)
            return;
        element += m_base;
        if (!m_runs.empty() && m_runs.back().element == element)
            m_runs.back().length += length;
        else
            m_runs.push_back({length, element});
    }

    StyleRuns() { m_runs.reserve(64); }

    const std::vector<StyleRun> &runs() const { return m_runs; }
    bool empty() const { return m_runs.empty(); }

private:
    std::vector<StyleRun> m_runs;
    int m_base = 0;
    bool m_discarding = false;
};

} // namespace mf
