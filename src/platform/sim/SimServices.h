#pragma once

#include "platform/Services.h"

#include <QString>

#include <optional>
#include <vector>

namespace plat {

// The simulated Services menu: the registered provider, and the user choosing an entry with a
// selection. A message sent while no provider is registered is not served.
class SimServices {
public:
    struct Outcome {
        bool served = false;          // a provider received the message
        std::optional<QString> error; // the error text it answered
    };

    // The user chooses the declared entry with this menu title (or sends a message directly) with
    // these items selected; an entry whose send types none of the items carries is not offered.
    Outcome choose(const QString& menuTitle, const std::vector<Pasteboard::Item>& items);
    Outcome send(const QString& message, const QString& userData, const std::vector<Pasteboard::Item>& items);

    // How often the application asked for its entries to be read again.
    int refreshes() const { return m_refreshes; }

    void reset() { *this = SimServices(); }

    // Used by the platform layer.
    void setProvider(Services::Provider* provider) { m_provider = provider; }
    Services::Provider* provider() const { return m_provider; }
    void refresh() { ++m_refreshes; }

private:
    Services::Provider* m_provider = nullptr;
    int m_refreshes = 0;
};

} // namespace plat
