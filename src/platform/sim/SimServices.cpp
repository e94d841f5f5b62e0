#include "platform/sim/SimServices.h"

namespace plat {

SimServices::Outcome SimServices::choose(const QString& menuTitle, const std::vector<Pasteboard::Item>& items)
{
    for (const Services::Declaration& entry : Services::declarations())
        if (entry.menuTitle == menuTitle)
            return send(entry.message, entry.userData, items);
    return {};
}

SimServices::Outcome SimServices::send(const QString& message, const QString& userData,
                                       const std::vector<Pasteboard::Item>& items)
{
    if (!m_provider)
        return {};
    Pasteboard pasteboard; // the system's own pasteboard for this one request
    pasteboard.writeItems(items);
    return {true, m_provider->serve(message, pasteboard, userData)};
}

} // namespace plat
