#pragma once

#include "app/Module.h"
#include "input/PointerGesture.h"
#include "input/PointerHUD.h"
#include "input/PointerReader.h"
#include "platform/Timer.h"

#include <QMetaObject>
#include <QObject>
#include <QPointF>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// The pointer module: centre or hide the pointer, trackpad gestures, display brightness.
class PointerModule : public QObject, public Module {
    Q_OBJECT

public:
    // While the pointer is hidden, how often activity is checked; while shown with an idle delay,
    // how often idleness is.
    static constexpr double hiddenTick = 0.05;
    static constexpr double shownTick = 0.45;
    // Pointer activity this recent reveals a hidden pointer.
    static constexpr double activityWindow = 0.055;
    // A physical click counts for a gesture sampled this recently.
    static constexpr double clickWindow = 0.2;
    // A trackpad scroll is swallowed while a level slide was sampled this recently.
    static constexpr double scrollWindow = 0.1;
    // Level steps are multiplied by these for "Fine" and "Fast".
    static constexpr float fineFactor = 0.5f;
    static constexpr float fastFactor = 2.0f;

    PointerModule();
    ~PointerModule() override;

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // (Re)starts the trackpad readers from scratch, from the settings and the permissions.
    void refreshGestures();
    // (Re)starts the idle-hide timer: fast while the pointer is hidden, slow while an idle delay is set.
    void schedule();

    // Installed by Center: input is locked or all input rules are suspended; gestures are dropped then.
    std::function<bool()> inputLocked;

    // Derived from the settings at each call.
    bool gesturesEnabled() const;
    std::optional<int> middleCount() const;
    std::optional<double> idleDelay() const;

    // State.
    bool isHidden() const { return m_hiddenAt.has_value(); }
    bool devicesActive() const { return m_devicesActive; }
    bool retryWhenTrusted() const { return m_retryWhenTrusted; }
    const std::map<PointerReader::Device, PointerGesture>& gestures() const { return m_gestures; }
    PointerHUD& hud() { return m_hud; }

    static inline const QString reassignedTitle = QStringLiteral("Gesture reassigned");
    static inline const QString reassignedText =
        QStringLiteral("The same swipe can control only one level. The previous assignment was turned off.");
    static inline const QString noTrackpadTitle = QStringLiteral("No compatible trackpad detected");
    static inline const QString noTrackpadText =
        QStringLiteral("Gesture controls need Accessibility and a supported Apple trackpad. Connect one and "
                       "reselect a gesture to retry.");

private:
    void reveal();
    void hidePointer();
    void tick();
    void wokeOrUnlocked();
    void centre();
    void reassign(const QString& key);
    void receive(PointerReader::Device device, const PointerFrame& frame);
    void changeVolume(float step);
    void middleClick(const QPointF& point);

    std::vector<QMetaObject::Connection> m_observers;
    plat::Timer m_timer;
    std::optional<quint32> m_hiddenDisplay;
    std::optional<QPointF> m_hiddenAt;
    double m_revealed;
    PointerReader m_reader;
    std::map<PointerReader::Device, PointerGesture> m_gestures;
    std::optional<plat::EventType> m_ignoreUp;
    bool m_devicesActive = false;
    bool m_retryWhenTrusted = false;
    PointerHUD m_hud;
};
