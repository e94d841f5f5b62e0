#pragma once

#include "platform/Event.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"
#include "windows/WindowEffects.h"

#include <QObject>
#include <QSet>

#include <cstdint>
#include <memory>
#include <optional>

// The close and quit guards: ⌘W and ⌘Q reach the frontmost application only when pressed twice,
// held, or pressed with Shift, as "window.protect" and "apps.protect" choose; and the last-window
// rule, which asks a regular application to quit once its only standard window has closed.
class WindowGuards : public QObject {
    Q_OBJECT

public:
    static constexpr std::uint16_t closeKey = 13; // W
    static constexpr std::uint16_t quitKey = 12;  // Q
    // The second press of a double tap comes within this many seconds of the first.
    static constexpr double doubleTapSeconds = 0.75;
    // A hold fires after this many seconds.
    static constexpr double holdSeconds = WindowEffects::progressSeconds;
    // The last-window rule looks again this long after the close.
    static constexpr double lastWindowSeconds = 0.45;

    // Where a key event stands.
    enum class Stroke { down, repeated, up };

    WindowGuards() = default;

    // Back to idle: no pending hold, no first tap, no panel. Keys already swallowed stay so.
    void clear();
    // A ⌘W or ⌘Q event aimed at the frontmost application; true swallows it.
    bool handle(const plat::RunningApp& app, std::uint16_t key, plat::EventFlags flags, Stroke stroke);
    // The last-window rule, called just before a window of the application is expected to close.
    static void observeClose(const plat::RunningApp& app);

    // What the guards wait for (for the module and its tests).
    bool isWaitingForSecondTap() const { return m_tap.has_value(); }
    bool isHolding() const { return m_heldKey.has_value(); }
    const WindowEffects::Progress* hud() const { return m_hud.get(); }

private:
    struct Tap {
        plat::RunningApp app;
        std::uint16_t key;
        double time;
    };

    void fire(const plat::RunningApp& app, std::uint16_t key);
    void holdEnded(const plat::RunningApp& app, std::uint16_t key);

    std::optional<Tap> m_tap;
    plat::Job m_pending;
    std::optional<std::uint16_t> m_heldKey;
    QSet<std::uint16_t> m_suppressed;
    std::unique_ptr<WindowEffects::Progress> m_hud;
};
