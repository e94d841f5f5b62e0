#include "platform/sim/SimMediaKeys.h"

#include "platform/AudioSystem.h"
#include "platform/Events.h"
#include "platform/Screens.h"
#include "platform/Sim.h"

#include <algorithm>

namespace plat::SimMediaKeys {

namespace {

void changeVolume(double delta)
{
    using namespace AudioSystem;
    const ObjectID device = Sim::instance().audio().defaultOutput();
    const Address volume{Selector::virtualMainVolume, Scope::output};
    float value = 0;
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

} // namespace

void reach(const Event& event)
{
    namespace Media = Events::MediaKey;
    if (event.type != EventType::systemDefined || event.subtype != Media::subtype || !Media::isKeyDown(event.data1))
        return;
    const EventFlags fine = EventFlag::shift | EventFlag::alternate;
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
    case Media::illuminationUp:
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
