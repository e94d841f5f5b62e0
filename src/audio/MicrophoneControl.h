#pragma once

#include "platform/AudioSystem.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// The hardware mute of the default input, for the microphone toggle and the typing mute. It
// remembers which input it muted for typing, so it never unmutes a device it did not mute or one
// that has since been replaced, and numbers every change with a generation so that late work
// (a typing restore, a toggle's confirmation) sees that it has been overtaken. Main thread only.
class MicrophoneControl {
public:
    // An input device; a recycled id of another device is not the same input.
    struct Input {
        plat::AudioSystem::ObjectID id = plat::AudioSystem::unknownObject;
        QString uid;
        bool operator==(const Input&) const = default;
    };

    // What a toggle set, and the generation right after it.
    struct Request {
        Input input;
        bool muted = false;
        std::uint64_t generation = 0;
    };

    // After an explicit toggle, typing leaves the microphone alone for this long (system uptime).
    static constexpr double explicitGuard = 0.55;

    MicrophoneControl();

    // The hardware, replaceable: the default input; an input's mute (none when unreadable);
    // setting it (true on success).
    std::function<std::optional<Input>()> current;
    std::function<std::optional<bool>(const Input&)> read;
    std::function<bool(const Input&, bool muted)> write;

    // The input muted because of typing, if any.
    const std::optional<Input>& typing() const { return m_typing; }
    std::uint64_t generation() const { return m_generation; }
    double explicitUntil() const { return m_explicitUntil; }

    // The default input may have changed: a typing mute of a replaced input is forgotten and the
    // device left as it is.
    void inputChanged();
    // Mutes a live, unmuted input (or keeps an existing typing mute); the new generation, or none
    // when nothing is muted because of typing.
    std::optional<std::uint64_t> beginTyping(const std::function<bool(const Input&)>& inUse);
    // Ends the typing mute when `generation` is current, or at once with none.
    void restore(std::optional<std::uint64_t> generation);
    // Flips the mute (a typing mute becomes an explicit one); none when the input or its mute
    // cannot be read or written.
    std::optional<Request> toggle();
    // Whether nothing happened since the toggle and the input still has the state it set.
    bool confirmed(const Request& request) const;

private:
    std::optional<Input> m_typing;
    std::uint64_t m_generation = 0;
    double m_explicitUntil = 0;
};
