#include "platform/sim/SimServices.h"

namespace plat {

SimServices::Outcome SimServices::choose(const QString& menuTitle, const std::vector<Pasteboard::Item>& items)
{
    // The menu lists an entry only for a selection carrying one of its send types.
    const auto offered = [&items](const Services::Declaration& entry) {
        for (const Pasteboard::Item& item : items)
            for (const QString& type : entry.sendTypes)
                if (item.contains(type))
                    return true;
        return false;
    };
    for (const Services::Declaration& entry : Services::declarations())
        if (entry.menuTitle == menuTitle)
            return offered(entry) ? send(entry.message, entry.userData, items) : Outcome{};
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
