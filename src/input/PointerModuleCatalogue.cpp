#include "input/PointerModule.h"

#include "input/PointerKeys.h"

namespace {
using G = Group;
using K = Feature::Kind;
} // namespace

// The module's fixed catalogue entries, in display order.
std::vector<Feature> PointerModule::catalogue()
{
    // clang-format off
    return {
        {PointerKeys::centerWake, G::pointer, "Center after wake or unlock",
         "Move the pointer to the middle of your primary display.",
         K::toggle(), "scope", false, "Pointer"},
        {PointerKeys::center, G::pointer, "Center pointer",
         "Jump to the center of the primary display now.",
         K::action(), "location.viewfinder", false, "Pointer"},
        {PointerKeys::idle, G::pointer, "Hide when idle",
         "Move or click to reveal the pointer.",
         K::choice({"Off", "2 seconds", "5 seconds", "10 seconds", "30 seconds", "60 seconds"}),
         "cursorarrow", false, "Pointer"},
        {PointerKeys::hide, G::pointer, "Hide or show pointer",
         "The next pointer movement also reveals it.",
         K::action(), "eye.slash", false, "Pointer"},
        {PointerKeys::middle, G::pointer, "Middle-click gesture",
         "Tap or click with the selected number of fingers. Lift all fingers to reset.",
         K::choice({"Off", "3 fingers", "4 fingers", "5 fingers"}), "computermouse", true, "Trackpad"},
        {PointerKeys::method, G::pointer, "Trigger on",
         "Use a light tap or a physical click.",
         K::choice({"Tap", "Click"}), "", false, "Trackpad"},
        {PointerKeys::volume, G::pointer, "Adjust output volume",
         "Slide up or down using one edge or a multi-finger swipe.",
         K::choice({"Off", "Left edge", "Right edge", "3 fingers", "4 fingers", "5 fingers"}),
         "speaker.wave.2", true, "Trackpad"},
        {PointerKeys::brightness, G::pointer, "Adjust display brightness",
         "Slide vertically to adjust the primary display if supported.",
         K::choice({"Off", "Left edge", "Right edge", "3 fingers", "4 fingers", "5 fingers"}),
         "sun.max", true, "Trackpad"},
        {PointerKeys::shift, G::pointer, "Require Shift",
         "Only adjust brightness and volume while holding Shift.",
         K::toggle(), "", false, "Trackpad"},
        {PointerKeys::sensitivity, G::pointer, "Gesture sensitivity",
         "Set how much one swipe changes the level.",
         K::choice({"Normal", "Fine", "Fast"}), "", false, "Trackpad"},
    };
    // clang-format on
}
