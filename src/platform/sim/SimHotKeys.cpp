/*
 * Keeps a table of registered hot keys and runs installed handlers when a press matches one.
 * Registering fills two maps, one from reference to hot key and one from packed key code and
 * modifiers to reference; a press goes through the second to the first, then hands signature and
 * id to the handlers. Both maps must change together.
 */
#include "platform/sim/SimHotKeys.h"

#include "platform/HotKeys.h"

namespace plat {

std::optional<int> SimHotKeys::press(std::uint32_t keyCode, std::uint32_t modifiers)
{
    const auto found = m_byCombination.find(combination(keyCode, modifiers));
    if (found == m_byCombination.end())
        return std::nullopt;
    // `at` relies on the two maps agreeing: an entry left behind in `m_byCombination` would make
    // it throw.
    const Live& hotKey = m_live.at(found->second);
    return deliver(hotKey.signature, hotKey.id);
}

std::optional<int> SimHotKeys::deliver(std::uint32_t signature, std::uint32_t id)
{
    if (m_handlers.empty())
        return std::nullopt;
    // Handlers are asked newest first, until one handles the event.
    const auto handlers = m_handlers;
    // The walk uses a copy, so a handler may install or remove handlers without invalidating these
    // iterators.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        const int status = it->second(signature, id);
        if (status != HotKeys::eventNotHandledErr)
            return status;
    }
    return HotKeys::eventNotHandledErr;
}

// `m_next` keeps counting, so a reference or token from before the reset cannot match a later one.
void SimHotKeys::reset()
{
    m_live.clear();
    m_byCombination.clear();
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
    const std::uint64_t key = combination(hotKey.keyCode, hotKey.modifiers);
    // Zero can stand for no registration because `m_next` starts at 1.
    if (m_taken.count({hotKey.keyCode, hotKey.modifiers}) || m_byCombination.count(key))
        return {0, HotKeys::eventHotKeyExistsErr};
    const std::uint64_t ref = m_next++;
    m_live.emplace_hint(m_live.end(), ref, hotKey); // refs only grow
    m_byCombination.emplace(key, ref);
    return {ref, HotKeys::noErr};
}

void SimHotKeys::unregisterHotKey(std::uint64_t ref)
{
    const auto found = m_live.find(ref);
    if (found == m_live.end())
        return;
    m_byCombination.erase(combination(found->second.keyCode, found->second.modifiers));
    m_live.erase(found);
}

} // namespace plat
