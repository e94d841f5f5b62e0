#pragma once

#include "app/Module.h"
#include "platform/Workspace.h"
#include "windows/WindowElement.h"
#include "windows/WindowGuards.h"
#include "windows/WindowIdle.h"
#include "windows/WindowMission.h"

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <deque>
#include <limits>
#include <optional>

// The window and Dock module: window actions, title-bar buttons, modifier drags, focus on scroll,
// Dock behaviours, close and quit guards, idle-application hiding and Mission Control navigation.
class WindowModule : public QObject, public Module {
    Q_OBJECT

public:
    // How many filled windows are remembered for restoring.
    static constexpr std::size_t fillLimit = 100;
    // Scroll events closer together than this belong to one gesture.
    static constexpr double scrollGap = 0.25;
    // Finder that comes forward within this long of a Dock click or a ⌘Tab switch was asked for.
    static constexpr double explicitWindow = 0.9;

    // A window that "window.fill" filled: where it was, and where the fill put it.
    struct Fill {
        WindowElement element;
        QRectF original;
        QRectF filled;
    };
    // The modifier drag in progress.
    struct Drag {
        WindowElement window;
        QPointF start;
        QRectF frame;
        bool resizing = false;
    };

    WindowModule();

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // The application window tools act on: the frontmost application when it is a regular one,
    // not this one and still running; else the last such application seen in front; else none.
    std::optional<plat::RunningApp> active() const;
    // The regular applications other than this one that still run, in the workspace's order.
    static std::vector<plat::RunningApp> running();
    // Whether the choice stored under the key is on (anything but missing, empty or "Off").
    static bool enabled(const QString& key);
    // Whether some title-bar button behaviour is on.
    static bool windowClicks();
    // Whether some Dock click behaviour is on.
    static bool dockClicks();

    // Fills the screen that holds most of the window, or puts back a window it filled and that
    // has not moved since.
    void fill(const WindowElement& window);
    // How a title-bar button is pressed: Option asks for its alternative action.
    enum class Press { plain, option };
    // A left press on whatever lies under the pointer; true when a title-bar button's behaviour
    // took it (the click is swallowed).
    bool trafficLight(const WindowElement& element, Press press);

    // The close and quit guards.
    WindowGuards& guards() { return m_guards; }
    // Acting on windows inside Mission Control.
    WindowMission& mission() { return m_mission; }
    // Idle-application hiding.
    WindowIdle& idle() { return m_idle; }

    // State the tests look at.
    const std::deque<Fill>& fills() const { return m_fills; }
    const std::optional<Drag>& drag() const { return m_drag; }
    bool isHolding(plat::EventType up) const { return m_heldButtons & bit(up); }

private:
    static bool isTarget(const plat::RunningApp& app);
    // The running application of the element's process, when it is a regular one other than this.
    static std::optional<plat::RunningApp> targetOf(const WindowElement& element);
    // The window a button or other element belongs to, or the element itself when it is one.
    static std::optional<WindowElement> windowOf(const WindowElement& element);
    static std::optional<WindowElement> frontWindow(const std::optional<plat::RunningApp>& app);
    static std::uint64_t bit(plat::EventType type) { return std::uint64_t(1) << (std::uint32_t(type) & 63); }

    void activated(const plat::RunningApp& app);
    void minimize(const QString& id, const std::optional<plat::RunningApp>& active);
    void quit(const QString& id, const std::optional<plat::RunningApp>& active);

    bool mouseDown(plat::EventType type, const plat::Event& event);
    bool mouseMoved(const plat::Event& event);
    bool startDrag(const QPointF& location, bool resizing);
    bool key(plat::EventType type, const plat::Event& event);
    bool flagsChanged(const plat::Event& event);
    bool scroll(const plat::Event& event);
    // Mouse-up types whose down was consumed, to be consumed too.
    void hold(plat::EventType up) { m_heldButtons |= bit(up); }
    bool release(plat::EventType up);

    std::optional<plat::RunningApp> m_previous;
    QMetaObject::Connection m_activation;
    std::uint64_t m_heldButtons = 0;
    WindowGuards m_guards;
    WindowIdle m_idle;
    WindowMission m_mission;
    std::deque<Fill> m_fills;
    std::optional<Drag> m_drag;
    double m_lastScroll = 0;
    bool m_exposeScroll = false;
    bool m_switching = false;
    double m_explicitFinder = -std::numeric_limits<double>::infinity();
};
