#pragma once
#include "settings/EditorProperties.h"

#include <QHash>
#include <QSet>

namespace mf {

// Turns key presses into editor commands through the key bindings. A binding
// with one shortcut answers its key at once; a binding with two is a
// sequence: its first key is held until the next key arrives, and the pair
// gives the command. A key that does not complete the held one is taken on
// its own, as if nothing were held. Where two bindings share a key (or a
// pair), the first in the list wins; a key bound on its own acts at once even
// when it also starts a sequence.
class KeySequenceMatcher
{
public:
    enum class Outcome { NoBinding, Waiting, Command };
    struct Result
    {
        Outcome outcome = Outcome::NoBinding;
        int command = 0;
    };

    void setBindings(const QList<KeyStroke> &bindings);

    // A key pressed, as a stored shortcut code (not 0).
    Result press(int code);
    // Whether a first key is held, and whether `code` would complete it.
    bool isWaiting() const { return m_held != 0; }
    bool completes(int code) const;
    void reset() { m_held = 0; }

private:
    static quint64 pair(int first, int second) { return (quint64(quint32(first)) << 32) | quint32(second); }

    QHash<int, int> m_single;
    QHash<quint64, int> m_pairs;
    QSet<int> m_firstKeys;
    int m_held = 0;
};

} // namespace mf
