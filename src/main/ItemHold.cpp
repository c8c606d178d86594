/*
 * Notes the state of refused items that have no rule of their own, greys out the refused ones, and
 * puts the noted states back on release.
 */
#include "main/ItemHold.h"

#include "main/CommandSet.h"

#include <QAction>

namespace mf {

void ItemHold::hold(CommandSet &commands, Allows allows)
{
    for (const CommandSpec &spec : CommandTable::commands()) {
        if (allows(spec.id))
            continue;
        QAction *item = commands.item(spec.id);
        // A repeated hold must not note the disabled state the first one set.
        if (!spec.ownRule && !m_before.contains(spec.name))
            m_before.insert(spec.name, item->isEnabled());
        item->setEnabled(false);
    }
}

void ItemHold::release(CommandSet &commands)
{
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it)
        commands.item(it.key())->setEnabled(it.value());
    m_before.clear();
}

} // namespace mf
