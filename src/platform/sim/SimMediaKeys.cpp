/*
 * Turns a media key event into a change of the simulated machine's state. `reach` filters the
 * event, works out the step size and dispatches on the key to the volume, brightness, transport or
 * backlight. The helpers keep no state of their own: each reads the current level or running
 * player from the simulation and writes the result back there.
 */
#include "platform/sim/SimMediaKeys.h"

#include "platform/AudioSystem.h"
#include "platform/Events.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <algorithm>

namespace plat::SimMediaKeys {

namespace {

void changeVolume(double delta)
{
    using namespace AudioSystem;
    const ObjectID device = Sim::instance().audio().defaultOutput();
    const Address volume{Selector::virtualMainVolume, Scope::output};
    float value = 0;
    // Clamping lets a step near an end land exactly on it: 0.97 + 0.0625 gives 1.0, not 1.0325. If
    // the volume cannot be read, nothing is written.
    if (getFloat(device, volume, value) == noErr)
        setFloat(device, volume, float(std::clamp(value + delta, 0.0, 1.0)));
}

void changeBrightness(double delta)
{
    auto& displays = Sim::instance().displays();
    const quint32 main = Screens::shared().main().displayId;
    if (displays.has(main))
        displays.setBrightness(main, float(std::clamp(displays.brightness(main) + delta, 0.0, 1.0)));
}

// The system hands the transport keys to the player that runs, Music before Spotify; with none
// running it starts Music, as macOS does (which is why users want Music kept closed).
void transport(const QString& word)
{
    auto& sim = Sim::instance();
    for (SimPlayer* player : {&sim.music(), &sim.spotify()})
        if (Workspace::shared().running(player->bundleId())) {
            player->mediaKey(word);
            // Only the first running player gets the key, so with both running the second does not
            // see it.
            return;
        }
    // Starting the player uses up the key press: the word is not passed on to it. Nothing happens
    // when no application is found for the bundle identifier.
    if (!Workspace::shared().urlForApplication(sim.music().bundleId()).isEmpty())
        sim.workspace().launch(sim.music().bundleId(), sim.music().name());
}

} // namespace

void reach(const Event& event)
{
    namespace Media = Events::MediaKey;
    // Key releases are dropped here, so a press and its release change a level once.
    if (event.type != EventType::systemDefined || event.subtype != Media::subtype || !Media::isKeyDown(event.data1))
        return;
    const EventFlags fine = EventFlag::shift | EventFlag::alternate;
    // Both modifiers must be down; Shift or Option alone still gives the full step. With both,
    // delta is 1/16 * 1 / 4 = 1/64. `step` is a double, so the division keeps its fraction.
    const int quarters = (event.flags & fine) == fine ? 1 : 4;
    const double delta = step * quarters / 4;
    switch (Media::key(event.data1)) {
    case Media::soundUp:
        changeVolume(delta);
        break;
    case Media::soundDown:
        changeVolume(-delta);
        break;
    case Media::brightnessUp:
        changeBrightness(delta);
        break;
    case Media::brightnessDown:
        changeBrightness(-delta);
        break;
    case Media::play:
        transport(QStringLiteral("playpause"));
        break;
    case Media::next:
    case Media::fast:
        transport(QStringLiteral("next track"));
        break;
    case Media::previous:
    case Media::rewind:
        transport(QStringLiteral("previous track"));
        break;
    case Media::illuminationUp:
        // The backlight takes whole steps, so the quarter-step modifiers have no effect on it.
        Sim::instance().hid().stepBacklight(1);
        break;
    case Media::illuminationDown:
        Sim::instance().hid().stepBacklight(-1);
        break;
    default:
        break;
    }
}

} // namespace plat::SimMediaKeys
