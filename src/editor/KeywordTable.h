#pragma once
#include <cstdint>
#include <vector>

namespace mf {

// A fixed word list for the tokenizers: maps a word to a small number without
// allocating on lookup. Words are at most MaxLength bytes; letter case of
// ASCII letters is ignored when the table is case-insensitive.
class KeywordTable
{
public:
    static constexpr int MaxLength = 40;

    explicit KeywordTable(bool caseSensitive) : m_caseSensitive(caseSensitive) {}

    // Adds the words of a null-terminated list with the given value; a word
    // that is already there keeps its first value.
    void add(const char *const *words, int value);
    void add(const char *word, int value);

    // The word's value, or -1 when it is not in the table.
    int find(const char *text, int length) const
    {
        if (length <= 0 || length > MaxLength || m_slots.empty())
            return -1;
        const uint32_t h = hash(text, length);
        for (uint32_t i = h & m_mask;; i = (i + 1) & m_mask) {
            const Slot &s = m_slots[i];
            if (s.length == 0)
                return -1;
            if (s.hash == h && s.length == length && equal(s.offset, text, length))
                return s.value;
        }
    }
    bool contains(const char *text, int length) const { return find(text, length) >= 0; }
    int size() const { return m_count; }

private:
    struct Slot
    {
        uint32_t hash = 0;
        uint32_t offset = 0;
        int16_t length = 0;
        int16_t value = -1;
    };

    static unsigned char fold(unsigned char c) { return static_cast<unsigned char>(c | ((unsigned(c) - 'A' < 26u) << 5)); }
    uint32_t hash(const char *text, int length) const
    {
        uint32_t h = 2166136261u;
        for (int i = 0; i < length; ++i) {
            const unsigned char c = m_caseSensitive ? static_cast<unsigned char>(text[i]) : fold(text[i]);
            h = (h ^ c) * 16777619u;
        }
        return h;
    }
    bool equal(uint32_t offset, const char *text, int length) const
    {
        const char *w = m_text.data() + offset;
        if (m_caseSensitive) {
            for (int i = 0; i < length; ++i)
                if (w[i] != text[i])
                    return false;
        } else {
            for (int i = 0; i < length; ++i)
                if (static_cast<unsigned char>(w[i]) != fold(text[i]))
                    return false;
        }
        return true;
    }
    void grow();
    void insert(uint32_t offset, int length, int value);

    bool m_caseSensitive;
    std::vector<char> m_text;
    std::vector<Slot> m_slots;
    uint32_t m_mask = 0;
    int m_count = 0;
};

} // namespace mf
