/*
 * Sorts the bindings into lookups for single keys, pairs and first keys, and answers each press
 * from them. press() tries the pair with the held key, then the key alone, then holds it if it can
 * start a sequence.
 */
#include "editor/KeySequenceMatcher.h"

namespace mf {

void KeySequenceMatcher::setBindings(const QList<KeyStroke> &bindings)
{
    m_single.clear();
    m_pairs.clear();
    m_firstKeys.clear();
    // A key held under the old bindings must not complete a pair of the new ones.
    m_held = 0;
    for (const KeyStroke &k : bindings) {
        if (k.shortCut == 0)
            continue; // no key: the binding can't be pressed
        if (k.shortCut2 == 0) {
            if (!m_single.contains(k.shortCut))
                m_single.insert(k.shortCut, k.command);
        } else {
            const quint64 key = pair(k.shortCut, k.shortCut2);
            if (!m_pairs.contains(key))
                m_pairs.insert(key, k.command);
            m_firstKeys.insert(k.shortCut);
        }
    }
}

bool KeySequenceMatcher::completes(int code) const
{
    return m_held != 0 && m_pairs.contains(pair(m_held, code));
}

KeySequenceMatcher::Result KeySequenceMatcher::press(int code)
{
    if (m_held != 0) {
        const int first = m_held;
        // Cleared whether or not the pair is bound; an unmatched key goes on below and may itself
        // become the held one.
        m_held = 0;
        const auto found = m_pairs.constFind(pair(first, code));
        if (found != m_pairs.cend())
            return {Outcome::Command, found.value()};
    }
    const auto single = m_single.constFind(code);
    if (single != m_single.cend())
        return {Outcome::Command, single.value()};
    if (m_firstKeys.contains(code)) {
        m_held = code;
        return {Outcome::Waiting, 0};
    }
    return {};
}

} // namespace mf
