/*
 * Changes the default input's mute through three replaceable functions, while the remembered
 * typing input and a generation decide whether delayed work may still act. beginTyping() and
 * toggle() hand out a generation, which the caller gives back to restore() or confirmed(). The
 * default input can change between two system calls, so it is read again close to the steps that
 * depend on it.
 */
#include "audio/MicrophoneControl.h"

#include "audio/HAL.h"
#include "platform/Clock.h"

using namespace plat::AudioSystem;

namespace {

const Address inputMute{Selector::mute, Scope::input, mainElement};

std::optional<MicrophoneControl::Input> defaultInput()
{
    const auto device = defaultDevice(Scope::input);
    if (!device)
        return std::nullopt;
    // An input without a UID counts as no input, because its id alone couldn't tell it from a
    // later device.
    const auto uid = HAL::name(*device, Selector::deviceUID);
    if (!uid || uid->isEmpty())
        return std::nullopt;
    return MicrophoneControl::Input{*device, *uid};
}

std::optional<bool> readMute(const MicrophoneControl::Input& input)
{
    std::uint32_t muted = 0;
    if (getUInt32(input.id, inputMute, muted) != noErr)
        return std::nullopt;
    return muted != 0;
}

bool writeMute(const MicrophoneControl::Input& input, bool muted)
{
    return setUInt32(input.id, inputMute, muted ? 1 : 0) == noErr;
}

} // namespace

MicrophoneControl::MicrophoneControl() : current(defaultInput), read(readMute), write(writeMute) {}

void MicrophoneControl::inputChanged()
{
    // The new generation makes a restore scheduled for the old input stale.
    if (m_typing && current() != m_typing) {
        ++m_generation;
        m_typing.reset();
    }
}

std::optional<std::uint64_t> MicrophoneControl::beginTyping(const std::function<bool(const Input&)>& inUse)
{
    inputChanged();
    if (plat::Clock::uptime() < m_explicitUntil)
        return std::nullopt;
    const auto input = current();
    if (!input)
        return std::nullopt;
    if (!m_typing) {
        if (!inUse(*input))
            return std::nullopt;
        // A microphone the user muted is never taken over.
        if (read(*input) != std::optional<bool>(false))
            return std::nullopt;
        if (current() != input || !write(*input, true))
            return std::nullopt;
        m_typing = input;
        return ++m_generation;
    }
    // Another key writes nothing to the device. If the first key got generation 5, this one gets
    // 6, and a late restore(5) does nothing.
    if (*m_typing == *input)
        return ++m_generation;
    // Reached when the default changed after the check at the top; the typing mute is left for the
    // next call to sort out.
    return std::nullopt;
}

void MicrophoneControl::restore(std::optional<std::uint64_t> generation)
{
    if (!m_typing || (generation && *generation != m_generation))
        return; // a newer key press has rescheduled the restore
    const Input saved = *m_typing;
    // Cleared before the checks below, so the typing mute ends even when the device is left as it
    // is.
    m_typing.reset();
    ++m_generation;
    // Only the input muted for typing, only while it is still the default and still muted.
    if (current() != saved || read(saved) != std::optional<bool>(true) || current() != saved)
        return;
    write(saved, false);
}

std::optional<MicrophoneControl::Request> MicrophoneControl::toggle()
{
    // Must be read before the reset, as it decides the target state.
    const bool wasTyping = m_typing.has_value();
    m_typing.reset();
    ++m_generation;
    m_explicitUntil = plat::Clock::uptime() + explicitGuard;
    const auto input = current();
    if (!input)
        return std::nullopt;
    const auto muted = read(*input);
    if (!muted)
        return std::nullopt;
    // A typing mute in effect becomes an explicit mute.
    const bool target = wasTyping || !*muted;
    if (current() != input)
        return std::nullopt;
    // During a typing mute the input is normally muted already, so target and state agree and
    // nothing is written. A live input without one has target true and is written.
    if (target != *muted && !write(*input, target))
        return std::nullopt;
    return Request{*input, target, m_generation};
}

bool MicrophoneControl::confirmed(const Request& request) const
{
    // The default is compared on both sides of the read, so a change during the read isn't
    // confirmed.
    return m_generation == request.generation && current() == request.input &&
           read(request.input) == std::optional<bool>(request.muted) && current() == request.input;
}
