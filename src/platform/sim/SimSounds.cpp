/*
 * Filters the journal down to played sounds; one played twice is listed twice.
 */
#include "platform/sim/SimSounds.h"

namespace plat {

QStringList SimSounds::played() const
{
    QStringList names;
    for (const Entry& entry : m_journal)
        if (entry.action == Action::played)
            names.append(entry.name);
    return names;
}

} // namespace plat
