#include "platform/sim/SimHotKeys.h"

#include "platform/HotKeys.h"

namespace plat {

std::optional<int> SimHotKeys::press(std::uint32_t keyCode, std::uint32_t modifiers)
{
    for (const auto& [ref, hotKey] : m_live)
        if (hotKey.keyCode == keyCode && hotKey.modifiers == modifiers)
            return deliver(hotKey.signature, hotKey.id);
    return std::nullopt;
}

std::optional<int> SimHotKeys::deliver(std::uint32_t signature, std::uint32_t id)
{
    if (m_handlers.empty())
        return std::nullopt;
    // Handlers are asked newest first, until one handles the event.
    const auto handlers = m_handlers;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        const int status = it->second(signature, id);
        if (status != HotKeys::eventNotHandledErr)
            return status;
    }
    return HotKeys::eventNotHandledErr;
}

void SimHotKeys::reset()
{
    m_live.clear();
    m_handlers.clear();
    m_taken.clear();
    m_symbolic = QVariantList();
}

std::uint64_t SimHotKeys::installHandler(std::function<int(std::uint32_t, std::uint32_t)> handler)
{
    const std::uint64_t token = m_next++;
    m_handlers.emplace(token, std::move(handler));
    return token;
}

std::pair<std::uint64_t, int> SimHotKeys::registerHotKey(const Live& hotKey)
{
    if (m_taken.count({hotKey.keyCode, hotKey.modifiers}))
        return {0, HotKeys::eventHotKeyExistsErr};
    for (const auto& [ref, live] : m_live)
        if (live.keyCode == hotKey.keyCode && live.modifiers == hotKey.modifiers)
            return {0, HotKeys::eventHotKeyExistsErr};
    const std::uint64_t ref = m_next++;
    m_live.emplace(ref, hotKey);
    return {ref, HotKeys::noErr};
}

} // namespace plat
