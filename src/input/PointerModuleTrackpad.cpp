// The pointer module's trackpad side: readers, frames, routed events and the synthetic middle click.

#include "input/PointerModule.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "input/PointerBrightness.h"
#include "input/PointerKeys.h"
#include "platform/AudioSystem.h"
#include "platform/Clock.h"
#include "platform/EventState.h"
#include "platform/Events.h"
#include "platform/Pointer.h"
#include "platform/Privacy.h"
#include "platform/Process.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// The system versions whose multitouch framework the readers know.
constexpr int supportedMajorVersions[] = {26, 27};

bool clickMethod()
{
    // An absent value counts as the tap method, like any value other than "Click".
    return Pref::defaults().string(PointerKeys::method) == QLatin1String("Click");
}

PointerGesture::Assignment assignment(const QString& key)
{
    return PointerGesture::assignment(Pref::defaults().string(key));
}

} // namespace

// Everything is torn down first, so each early return below leaves the gestures off with no frames
// arriving and no button release awaited.
void PointerModule::refreshGestures()
{
    m_reader.stop();
    m_devicesActive = false;
    m_gestures.clear();
    m_ignoreUp.reset();

    const bool enabled = gesturesEnabled();
    // Set only when a gesture is chosen but trust is missing; `handle` then uses the next event it
    // gets as the cue to try again.
    m_retryWhenTrusted = enabled && !plat::Privacy::isTrusted();
    if (!enabled || m_retryWhenTrusted || plat::Privacy::inputAccess() != 0)
        return;
    const int major = plat::Process::systemVersion().majorVersion();
    if (std::find(std::begin(supportedMajorVersions), std::end(supportedMajorVersions), major) ==
        std::end(supportedMajorVersions))
        return;
    // Guards against a frame delivered after the module is gone.
    QPointer<PointerModule> self = this;
    m_devicesActive = m_reader.start([self](PointerReader::Device device, const PointerFrame& frame) {
        if (self)
            self->receive(device, frame);
    });
}

std::vector<plat::EventType> PointerModule::eventTypes() const
{
    if (!gesturesEnabled())
        return {};
    std::vector<plat::EventType> types;
    // Button events are wanted with the tap method too: `handle` uses a physical press to mark the
    // gesture as clicked, so that lifting the fingers does not add a middle click.
    if (middleCount().value_or(0) > 0)
        types = {plat::EventType::leftMouseDown, plat::EventType::leftMouseUp, plat::EventType::rightMouseDown,
                 plat::EventType::rightMouseUp};
    if (assignment(PointerKeys::volume) != PointerGesture::Assignment::off ||
        assignment(PointerKeys::brightness) != PointerGesture::Assignment::off)
        types.push_back(plat::EventType::scrollWheel);
    return types;
}

bool PointerModule::handle(plat::EventType type, plat::Event& event)
{
    if (m_retryWhenTrusted) {
        // Cleared before posting, so a burst of events queues one restart; the refresh sets it
        // again if trust is still missing. Posting lets this event finish before the readers
        // restart.
        m_retryWhenTrusted = false;
        plat::post(this, [this] { refreshGestures(); });
        return false;
    }
    // The release belonging to a press that was replaced by a middle click; it is swallowed once,
    // so no program sees a release without its press.
    if (m_ignoreUp && *m_ignoreUp == type) {
        m_ignoreUp.reset();
        return true;
    }
    const double now = plat::Clock::uptime();
    if (type == plat::EventType::scrollWheel) {
        // Scrolling in separate steps, as from a wheel, passes through even during a slide.
        if (!event.scrollIsContinuous)
            return false;
        // With a slide in progress, a scroll 0.05 seconds after its last sample is swallowed, and
        // one 0.15 seconds after it passes.
        return std::any_of(m_gestures.begin(), m_gestures.end(), [&](const auto& entry) {
            return entry.second.sliding && now - entry.second.sampleTime < scrollWindow;
        });
    }
    if (type != plat::EventType::leftMouseDown && type != plat::EventType::rightMouseDown)
        return false;
    const plat::EventType up =
        type == plat::EventType::leftMouseDown ? plat::EventType::leftMouseUp : plat::EventType::rightMouseUp;
    // A new press of the same button means the up still awaited never came this way (the tap was
    // off meanwhile); swallowing a later one would leave that button held.
    if (m_ignoreUp == up)
        m_ignoreUp.reset();
    const int fingers = middleCount().value_or(0);
    if (fingers <= 0)
        return false;
    for (auto& [device, gesture] : m_gestures) {
        // A press counts only for a trackpad with exactly the chosen number of fingers, sampled
        // within the last 0.2 seconds, not sliding and not already clicked. The last condition
        // gives one middle click per gesture, however often the button is pressed.
        if (gesture.count != fingers || gesture.sliding || now - gesture.sampleTime >= clickWindow || gesture.clicked)
            continue;
        gesture.clicked = true; // lifting these fingers is no tap any more
        // With the tap method the press goes on as an ordinary click; marking the gesture was all
        // that was needed.
        if (!clickMethod())
            return false;
        // The press is swallowed by the return below, so its release has to be swallowed as well.
        m_ignoreUp = up;
        middleClick(event.location);
        return true;
    }
    return false;
}

void PointerModule::receive(PointerReader::Device device, const PointerFrame& frame)
{
    if (inputLocked && inputLocked()) {
        // Forgetting the gesture makes the first frame after unlocking start a new one, rather
        // than continue from fingers seen before the lock.
        m_gestures.erase(device);
        return;
    }
    const bool shiftOK =
        !Pref::defaults().boolean(PointerKeys::shift) || (plat::EventState::flags() & plat::EventFlag::shift) != 0;
    // Zero with the click method, where `handle` makes the middle click from the physical press
    // instead.
    const int tap = clickMethod() ? 0 : middleCount().value_or(0);
    // Creates a fresh gesture on a device's first frame; each trackpad keeps its own state.
    PointerGesture& gesture = m_gestures[device];
    const PointerGesture::Outcome outcome =
        gesture.sample(frame, plat::Clock::uptime(), tap, shiftOK, assignment(PointerKeys::volume),
                       assignment(PointerKeys::brightness));
    switch (outcome.kind) {
    case PointerGesture::Outcome::Kind::nothing:
        return;
    case PointerGesture::Outcome::Kind::middleClick:
        middleClick(plat::Pointer::location());
        return;
    case PointerGesture::Outcome::Kind::level:
        break;
    }
    // A step of 0.04 becomes 0.02 with "Fine" and 0.08 with "Fast"; other values, absent included,
    // leave it as it is.
    const QString sensitivity = Pref::defaults().string(PointerKeys::sensitivity);
    float step = outcome.step;
    if (sensitivity == QLatin1String("Fine"))
        step *= fineFactor;
    else if (sensitivity == QLatin1String("Fast"))
        step *= fastFactor;
    if (outcome.target == PointerGesture::Target::volume) {
        changeVolume(step);
        return;
    }
    if (const auto brightness = PointerBrightness::adjust(step))
        m_hud.show(QStringLiteral("Brightness"), *brightness);
    else
        m_hud.show(QStringLiteral("Display unsupported"), std::nullopt);
}

// Reads the current level, adds the step and writes the result back, so changes made elsewhere are
// respected. A failed read or write ends in the "Fixed output" message without a bar.
void PointerModule::changeVolume(float step)
{
    namespace Audio = plat::AudioSystem;
    const Audio::ObjectID device = Audio::defaultDevice(Audio::Scope::output).value_or(Audio::unknownObject);
    const Audio::Address volume{Audio::Selector::virtualMainVolume, Audio::Scope::output, Audio::mainElement};
    float value = 0;
    // The finite check matters because clamping would let NaN through to the device.
    if (Audio::getFloat(device, volume, value) == Audio::noErr && std::isfinite(value)) {
        // At the ends the step is cut short: 0.95 plus 0.1 gives 1, which is also what the HUD
        // shows.
        const float next = std::clamp(value + step, 0.0f, 1.0f);
        if (Audio::setFloat(device, volume, next) == Audio::noErr) {
            m_hud.show(QStringLiteral("Volume"), next);
            return;
        }
    }
    m_hud.show(QStringLiteral("Fixed output"), std::nullopt);
}

void PointerModule::middleClick(const QPointF& point)
{
    // Both halves or neither: a lone down would leave the centre button held.
    auto down = plat::Events::mouse(plat::EventType::otherMouseDown, point, 2);
    auto up = plat::Events::mouse(plat::EventType::otherMouseUp, point, 2);
    if (!down || !up)
        return;
    for (plat::Event* event : {&*down, &*up}) {
        event->clickState = 1;
        // Tag plus one: the router still hands it to the modules, unlike the program's own tag.
        event->userData = std::int64_t(QV::eventTag) + 1;
        plat::Events::post(*event, plat::Events::TapLocation::hid);
    }
}
