/*
 * Carries out the keyboard tools and filters the events that reach the module. `run` performs an
 * action by id, `changed` reacts to a setting, `handle` decides whether an event is swallowed, and
 * `eventTypes` names the events that the current settings need. A running lock, held in
 * `m_session`, takes over both `handle` and `eventTypes`. Otherwise the hyper key comes first, so
 * that the later steps see the event as it left it. Media key presses and sounds that an event
 * sets off are handed to `plat::post` instead of being done inside `handle`.
 */
#include "input/InputModule.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "input/InputKeys.h"
#include "platform/Events.h"

#include <QPointer>

namespace {

using plat::EventType;
namespace Media = plat::Events::MediaKey;

const QString defaultSteps = QStringLiteral("Default");
const QString halfSteps = QStringLiteral("Half steps");

constexpr plat::EventFlags fineFlags = plat::EventFlag::shift | plat::EventFlag::alternate;
constexpr std::uint16_t tabKeyCode = 48;
constexpr std::uint16_t spaceKeyCode = 49;

// One press of a media key, down then up, marked as the program's own. The state byte rides in the
// modifier flags too, as the system's own media-key events carry it.
void pressMediaKey(int key, plat::EventFlags flags)
{
    // The shift binds tighter than the "or", so only the state moves up by 8 bits and the caller's
    // flags stay in place. If an event cannot be created, that half of the press is skipped.
    for (const int state : {Media::keyDownState, Media::keyUpState}) {
        auto event = plat::Events::systemDefined(flags | plat::EventFlags(state) << 8, Media::subtype,
                                                 Media::data1(key, state), -1);
        if (!event)
            continue;
        event->userData = QV::eventTag;
        plat::Events::post(*event, plat::Events::TapLocation::hid);
    }
}

// Command-Space opens Spotlight, and the digit follows only after `spotlightDelay`, since it has
// to reach Spotlight's own window.
void jumpInSpotlight(QObject* context, std::uint16_t digitKey)
{
    QV::key(spaceKeyCode, plat::EventFlag::command);
    plat::after(InputModule::spotlightDelay, context, [digitKey] { QV::key(digitKey, plat::EventFlag::command); });
}

} // namespace

InputModule::InputModule() = default;

InputModule::~InputModule() = default;

std::vector<Feature> InputModule::features() const
{
    return catalogue();
}

void InputModule::start()
{
    // The callback goes in before `sync`. It reads the module's `isReady` at each call, so that
    // may be set later; until then, or once the module is gone, the answer is false.
    QPointer<InputModule> self = this;
    m_hyper.isReady = [self] { return self && self->isReady && self->isReady(); };
    m_hyper.sync();
}

void InputModule::stop()
{
    unlock(AfterUnlock::keepRoutes);
    m_hyper.stop();
    if (m_sound)
        m_sound->stop();
}

// An id without an action here, such as that of a plain toggle, has no effect.
void InputModule::run(const QString& id)
{
    if (id == InputKeys::up)
        pressMediaKey(Media::illuminationUp, 0);
    else if (id == InputKeys::down)
        pressMediaKey(Media::illuminationDown, 0);
    else if (id == InputKeys::manageSounds)
        manage();
    else if (id == InputKeys::lockClean)
        lock(LockMode::cleaning);
    else if (id == InputKeys::lockCat)
        lock(LockMode::cat);
    else if (id == InputKeys::delay)
        m_hyper.toggleDelay();
    else if (id == InputKeys::spotApps)
        jumpInSpotlight(this, 18);
    else if (id == InputKeys::spotFiles)
        jumpInSpotlight(this, 19);
    else if (id == InputKeys::spotActions)
        jumpInSpotlight(this, 20);
    else if (id == InputKeys::spotClip)
        jumpInSpotlight(this, 21);
}

// Only the hyper key has work to do on a change; `handle` reads the Tab and fine-step settings
// afresh for each event that needs them.
void InputModule::changed(const QString& id)
{
    if (id == InputKeys::hyper)
        m_hyper.sync();
}

bool InputModule::handle(EventType type, plat::Event& event)
{
    if (m_session)
        return handleLocked(type, event);
    const auto& defaults = Pref::defaults();
    // With the setting off, `apply` is not called at all. When it rewrites an event without
    // swallowing it, the sound lookup below uses the rewritten keys.
    if (defaults.boolean(InputKeys::hyper) && m_hyper.apply(type, event))
        return true;

    if (type == EventType::systemDefined) {
        const QString fine = defaults.string(InputKeys::fine);
        if (fine == defaultSteps)
            return false;
        const int key = Media::key(event.data1);
        // The range test relies on the handled media keys having codes between `soundUp` and
        // `brightnessDown`. Presses posted below carry both Shift and Option, so they pass through
        // here if they come back, and do not set off further presses.
        if (event.subtype != Media::subtype || (event.flags & fineFlags) == fineFlags || key < Media::soundUp ||
            key > Media::brightnessDown)
            return false; // Shift and Option together leave the system's own fine step
        // The key-up is swallowed as well but posts nothing, because each posted press already has
        // its own down and up. Half steps post two quarter steps; any other value that gets here
        // posts one.
        if (Media::isKeyDown(event.data1)) {
            // A media key with Shift and Option moves a quarter of a normal step.
            const int presses = fine == halfSteps ? 2 : 1;
            plat::post(this, [key, presses] {
                for (int i = 0; i < presses; ++i)
                    pressMediaKey(key, fineFlags);
            });
        }
        return true;
    }

    if (type == EventType::keyDown) {
        // Holding a key plays its sound once, not with every repeat.
        if (!event.autorepeat) {
            const auto& assigned = soundsByChord();
            if (const auto it = assigned.constFind(Chord::fromEvent(event)); it != assigned.cend()) {
                // The name is copied because the lambda may run after the sound table has changed.
                // Playing a sound does not swallow the key.
                const QString name = *it;
                plat::post(this, [this, name] { playSound(name); });
            }
        }
        // This stands outside the repeat check, so the repeats of a held Command-Tab are swallowed
        // too.
        if (defaults.boolean(InputKeys::tab) && (event.flags & plat::EventFlag::command) && event.keyCode == tabKeyCode)
            return true;
    }
    return false;
}

std::vector<EventType> InputModule::eventTypes() const
{
    if (m_session)
        return {EventType::keyDown,        EventType::keyUp,        EventType::flagsChanged,
                EventType::leftMouseDown,  EventType::leftMouseUp,  EventType::leftMouseDragged,
                EventType::otherMouseDown, EventType::otherMouseUp, EventType::otherMouseDragged,
                EventType::rightMouseDown, EventType::rightMouseUp, EventType::rightMouseDragged,
                EventType::scrollWheel,    EventType::mouseMoved,   EventType::systemDefined};
    const auto& defaults = Pref::defaults();
    // These conditions mirror the branches of `handle`, so a new branch there needs its event type
    // here. `keyDown` can appear twice, for example with both the hyper key and Tab settings on,
    // and the list is empty when nothing is enabled.
    std::vector<EventType> types;
    if (defaults.boolean(InputKeys::hyper))
        types.insert(types.end(), {EventType::flagsChanged, EventType::keyDown, EventType::keyUp});
    if (defaults.boolean(InputKeys::tab) || !sounds().isEmpty())
        types.push_back(EventType::keyDown);
    if (defaults.string(InputKeys::fine) != defaultSteps)
        types.push_back(EventType::systemDefined);
    return types;
}
