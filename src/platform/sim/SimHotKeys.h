#pragma once

#include <QVariantList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace plat {

// The simulated hot-key service: this application's registrations, combinations other
// applications hold, the system's symbolic hot keys, and presses from the test side.
class SimHotKeys {
public:
    struct Live {
        std::uint32_t keyCode, modifiers, signature, id;
    };

    // Arranging.
    void takeByOtherApp(std::uint32_t keyCode, std::uint32_t modifiers) { m_taken.insert({keyCode, modifiers}); }
    void releaseByOtherApp(std::uint32_t keyCode, std::uint32_t modifiers) { m_taken.erase({keyCode, modifiers}); }
    void setSymbolicHotKeys(std::optional<QVariantList> list) { m_symbolic = std::move(list); }
    // The user presses a combination; answers the handler's status, or none when nothing of this
    // application is registered for it.
    std::optional<int> press(std::uint32_t keyCode, std::uint32_t modifiers);
    // A hot-key event with any identifier, as another component of the process could send.
    std::optional<int> deliver(std::uint32_t signature, std::uint32_t id);

    const std::map<std::uint64_t, Live>& live() const { return m_live; }
    bool hasHandler() const { return !m_handlers.empty(); }
    void reset();

    // Used by the platform layer.
    std::uint64_t installHandler(std::function<int(std::uint32_t, std::uint32_t)> handler);
    void removeHandler(std::uint64_t token) { m_handlers.erase(token); }
    std::pair<std::uint64_t, int> registerHotKey(const Live& hotKey);
    void unregisterHotKey(std::uint64_t ref);
    const std::optional<QVariantList>& symbolic() const { return m_symbolic; }

private:
    static std::uint64_t combination(std::uint32_t keyCode, std::uint32_t modifiers)
    {
        return std::uint64_t(keyCode) << 32 | modifiers;
    }

    std::map<std::uint64_t, Live> m_live;
    // The live hot key of each combination, so registering many stays linear.
    std::unordered_map<std::uint64_t, std::uint64_t> m_byCombination;
    std::map<std::uint64_t, std::function<int(std::uint32_t, std::uint32_t)>> m_handlers;
    std::set<std::pair<std::uint32_t, std::uint32_t>> m_taken;
    std::optional<QVariantList> m_symbolic = QVariantList();
    std::uint64_t m_next = 1;
};

} // namespace plat
