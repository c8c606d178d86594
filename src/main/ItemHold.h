#pragma once
#include "main/CommandTable.h"

#include <QHash>
#include <QString>

namespace mf {

class CommandSet;

// The menu items and toolbar buttons that a job going on in the background
// does not allow, greyed out while it lasts. When it ends, the items without a
// rule of their own get their state from before it back; the others follow
// their rules again.
class ItemHold
{
public:
    using Allows = bool (*)(CommandId id);

    // Greys out the item of every command `allows` refuses.
    void hold(CommandSet &commands, Allows allows);
    // Gives the items their state from before the first hold back.
    void release(CommandSet &commands);

private:
    QHash<QString, bool> m_before;
};

} // namespace mf
