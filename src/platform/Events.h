#pragma once

#include "platform/Event.h"

#include <QtGlobal>

#include <optional>

namespace plat::Events {

enum class TapLocation { hid, session };

// A keyboard event with no event source; none when the system cannot create one.
std::optional<Event> keyboard(std::uint16_t keyCode, bool keyDown);

// An event carrying only the current pointer location (top-left origin); none when the system
// cannot create one.
std::optional<Event> empty();

// A mouse event of `type` for `button` at a top-left point; none when the system cannot create one.
std::optional<Event> mouse(EventType type, const QPointF& location, int button);

// System-defined media-key events (auxiliary control buttons): subtype 8, data1 = key << 16 |
// state << 8 | repeat (bit 0, set on auto-repeats), data2 = -1.
namespace MediaKey {
inline constexpr std::int16_t subtype = 8;
inline constexpr int soundUp = 0;
inline constexpr int soundDown = 1;
inline constexpr int brightnessUp = 2;
inline constexpr int brightnessDown = 3;
inline constexpr int mute = 7;
inline constexpr int play = 16;
inline constexpr int next = 17;
inline constexpr int previous = 18;
inline constexpr int fast = 19;
inline constexpr int rewind = 20;
inline constexpr int illuminationUp = 21;
inline constexpr int illuminationDown = 22;
inline constexpr int keyDownState = 0x0A;
inline constexpr int keyUpState = 0x0B;

enum class Repeat { first, repeated };

constexpr std::int64_t data1(int key, int state, Repeat repeat = Repeat::first)
{
    return (std::int64_t(key) << 16) | (std::int64_t(state) << 8) | (repeat == Repeat::repeated ? 1 : 0);
}
constexpr int key(std::int64_t data1)
{
    return int(data1 >> 16);
}
constexpr int state(std::int64_t data1)
{
    return int((data1 >> 8) & 0xFF);
}
constexpr bool isKeyDown(std::int64_t data1)
{
    return state(data1) == keyDownState;
}
constexpr bool isRepeat(std::int64_t data1)
{
    return (data1 & 1) != 0;
}
} // namespace MediaKey

// A system-defined event at location (0, 0); none when the system cannot create one.
std::optional<Event> systemDefined(EventFlags flags, std::int16_t subtype, std::int64_t data1, std::int64_t data2);

// Posts an event into the system's event stream at the given tap.
void post(const Event& event, TapLocation location = TapLocation::hid);
// Posts an event straight to one process: no event tap sees it, and only that process receives it.
void postToPid(qint64 pid, const Event& event);

} // namespace plat::Events
