#include "platform/sim/SimSharing.h"

namespace plat {

SimSharing::SimSharing()
    : m_services{{Sharing::airDrop, QStringLiteral("AirDrop")},
                 {Sharing::mail, QStringLiteral("Mail")},
                 {Sharing::messages, QStringLiteral("Messages")}}
{
}

void SimSharing::setRefuses(const QString& name, bool refuses)
{
    if (refuses)
        m_refused.insert(name);
    else
        m_refused.remove(name);
}

} // namespace plat
