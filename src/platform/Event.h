#pragma once

#include <QPointF>

#include <cstdint>

namespace plat {

// Event types with the values the Mac's event services use (stored masks depend on them).
enum class EventType : std::uint32_t {
    null = 0,
    leftMouseDown = 1,
    leftMouseUp = 2,
    rightMouseDown = 3,
    rightMouseUp = 4,
    mouseMoved = 5,
    leftMouseDragged = 6,
    rightMouseDragged = 7,
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    systemDefined = 14,
    scrollWheel = 22,
    otherMouseDown = 25,
    otherMouseUp = 26,
    otherMouseDragged = 27,
    tapDisabledByTimeout = 0xFFFFFFFE,
    tapDisabledByUserInput = 0xFFFFFFFF,
};

// Modifier flags, with the Mac's bit values.
using EventFlags = std::uint64_t;
namespace EventFlag {
inline constexpr EventFlags alphaShift = 0x00010000;
inline constexpr EventFlags shift = 0x00020000;
inline constexpr EventFlags control = 0x00040000;
inline constexpr EventFlags alternate = 0x00080000;
inline constexpr EventFlags command = 0x00100000;
inline constexpr EventFlags numericPad = 0x00200000;
inline constexpr EventFlags help = 0x00400000;
inline constexpr EventFlags secondaryFn = 0x00800000;
// The four modifier keys a shortcut is made of; Caps Lock, Fn and the keypad flag are not among them.
inline constexpr EventFlags modifiers = shift | control | alternate | command;
} // namespace EventFlag

// One input event as the event tap and posting see it; taps may change its fields.
struct Event {
    EventType type = EventType::null;
    std::uint16_t keyCode = 0;
    EventFlags flags = 0;
    bool autorepeat = false;
    // The event-source user-data field: the program marks its own synthetic events here.
    std::int64_t userData = 0;
    // Top-left origin, from the main screen.
    QPointF location;
    // Mouse: the button number (0 left, 1 right, 2 and up other buttons) and the click count.
    int buttonNumber = 0;
    int clickState = 0;
    // Scroll wheel: lines moved, vertical and horizontal.
    double scrollDeltaY = 0;
    double scrollDeltaX = 0;
    // Scroll wheel: the scroll comes from a continuous device (a trackpad), not a notched wheel.
    bool scrollIsContinuous = false;
    // Scroll wheel: non-zero while the scroll coasts on after the fingers left (momentum phase).
    int scrollMomentumPhase = 0;
    // Scroll wheel: the deltas are inverted from the fingers' movement (natural scrolling).
    bool scrollInvertedFromDevice = false;
    // System-defined events (media keys): subtype and the two data words.
    std::int16_t subtype = 0;
    std::int64_t data1 = 0;
    std::int64_t data2 = 0;

    bool operator==(const Event&) const = default;
};

} // namespace plat
