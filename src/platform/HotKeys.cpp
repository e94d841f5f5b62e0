/*
 * Forwards to the hot-key part of the shared Sim instance, which issues the tokens and refs that
 * the removing calls take back.
 */
#include "platform/HotKeys.h"

#include "platform/Sim.h"

namespace plat::HotKeys {

std::uint64_t installHandler(Handler handler)
{
    return Sim::instance().hotKeys().installHandler(std::move(handler));
}

void removeHandler(std::uint64_t token)
{
    Sim::instance().hotKeys().removeHandler(token);
}

Registration registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, std::uint32_t signature, std::uint32_t id)
{
    // An error status is passed on in the Registration rather than thrown, so callers must look at
    // it.
    const auto [ref, status] = Sim::instance().hotKeys().registerHotKey({keyCode, modifiers, signature, id});
    return {ref, status};
}

void unregisterHotKey(std::uint64_t ref)
{
    Sim::instance().hotKeys().unregisterHotKey(ref);
}

std::optional<QVariantList> symbolicHotKeys()
{
    return Sim::instance().hotKeys().symbolic();
}

} // namespace plat::HotKeys
