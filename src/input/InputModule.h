#pragma once

#include "app/Module.h"
#include "input/Chord.h"
#include "input/HyperKey.h"
#include "input/InputKeys.h"
#include "input/InputLockCards.h"
#include "input/InputLockSafety.h"
#include "platform/Screens.h"
#include "platform/Sounds.h"
#include "platform/Timer.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The keyboard module: shortcut sounds, the ⌘Tab block, fine volume and brightness steps, keyboard
// backlight, Spotlight jumps, the Caps Lock delay and the input lock.
class InputModule : public QObject, public Module {
    Q_OBJECT

public:
    // The second key of a Spotlight jump follows the first after this many seconds.
    static constexpr double spotlightDelay = 0.28;
    // InputKeys::sounds under the name the module's tests use.
    static inline const QString& soundsKey = InputKeys::sounds;
    // The sounds offered for a shortcut, in menu order.
    static const QStringList soundChoices;

    InputModule();
    ~InputModule() override;

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    HyperKey& hyper() { return m_hyper; }

    // Whether an input-lock session runs; while it does no tool runs.
    bool isLocked() const { return m_session.has_value(); }
    const std::optional<InputLockSafety>& session() const { return m_session; }
    // Asks for confirmation, then pauses all input for two minutes; Cleaning mode also darkens
    // every screen.
    enum class LockMode { cat, cleaning };
    void lock(LockMode mode);
    // Ends an input-lock session; with `refreshRoutes`, the router rebuilds its routes on the next
    // turn (never while the module is stopping).
    enum class AfterUnlock { keepRoutes, refreshRoutes };
    void unlock(AfterUnlock after);

    // A shortcut was recorded for a shortcut sound: asks which sound plays for it.
    void setSound(const Chord& chord);
    // The list of assigned sounds, to preview or remove one.
    void manage();
    // The InputKeys::sounds setting: shortcut text to sound name; empty unless every value is a name.
    static QVariantMap sounds();

    // Installed by Center: the event tap runs and is enabled.
    std::function<bool()> isReady;
    // Installed by Center: rebuilds the event tap's routes (an input lock begins or ends).
    std::function<void()> refreshRouter;
    // Installed by the view layer: shows the lock's panels on these screens. Without it no lock
    // can start, since nobody would see how to end it.
    std::function<std::unique_ptr<InputLockCards>(bool clean, const QString& title,
                                                  const std::vector<plat::Screen>& screens)>
        showCards;

protected:
    HyperKey m_hyper;
    std::optional<InputLockSafety> m_session;

private:
    bool handleLocked(plat::EventType type, const plat::Event& event);
    // The sound of each chord that has one; rebuilt only when InputKeys::sounds is replaced, so a
    // key press neither copies the setting nor prints its chord.
    const QHash<Chord, QString>& soundsByChord();
    void watchdogTick();
    void lockFailed(const QString& reason);
    void playSound(const QString& name);

    bool m_confirming = false;
    QString m_lockTitle;
    std::unique_ptr<InputLockCards> m_cards;
    plat::Timer m_timeout;
    std::unique_ptr<plat::Sounds::Sound> m_sound;
    QVariantMap m_soundsSource; // the setting `m_soundsByChord` was built from, held so it stays unique
    QHash<Chord, QString> m_soundsByChord;
};
