/*
 * A hash set of words with values: the letters lie end to end in m_text, and slots refer to them
 * by offset, which stays valid when the buffer moves.
 */
#include "editor/KeywordTable.h"

#include <cstring>

namespace mf {

void KeywordTable::add(const char *const *words, int value)
{
    for (; *words; ++words)
        add(*words, value);
}

void KeywordTable::add(const char *word, int value)
{
    const int length = int(std::strlen(word));
    if (length == 0 || length > MaxLength || contains(word, length))
        return;
    const auto offset = uint32_t(m_text.size());
    for (int i = 0; i < length; ++i)
        m_text.push_back(m_caseSensitive ? word[i] : char(fold(static_cast<unsigned char>(word[i]))));
    // Keeps the table at most half full, so probing always meets an empty slot; with 64 slots the
    // 33rd word makes it grow.
    if ((m_count + 1) * 2 > int(m_slots.size()))
        grow();
    insert(offset, length, value);
    ++m_count;
}

void KeywordTable::grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    // Sizes stay powers of two, which lets the mask size - 1 wrap an index.
    const size_t size = old.empty() ? 64 : old.size() * 2;
    m_slots.assign(size, Slot());
    m_mask = uint32_t(size - 1);
    for (const Slot &s : old)
        if (s.length)
            insert(s.offset, s.length, s.value);
}

void KeywordTable::insert(uint32_t offset, int length, int value)
{
    const uint32_t h = hash(m_text.data() + offset, length);
    uint32_t i = h & m_mask;
    while (m_slots[i].length)
        i = (i + 1) & m_mask;
    m_slots[i] = {h, offset, int16_t(length), int16_t(value)};
}

} // namespace mf
