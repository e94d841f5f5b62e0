#include "input/InputModule.h"

#include "input/InputKeys.h"

namespace {
using G = Group;
using K = Feature::Kind;
} // namespace

// The module's fixed catalogue entries, in display order.
std::vector<Feature> InputModule::catalogue()
{
    // clang-format off
    return {
        {InputKeys::inspect, G::keyboard, "Inspect a shortcut",
         "Check a combination against macOS and Quorvantelis registrations. Other owners can be anonymous.",
         K::config(), "magnifyingglass", false, "Shortcuts"},
        {InputKeys::sound, G::keyboard, "Add a shortcut sound",
         "Play a local sound when a combination is pressed, without taking over the shortcut.",
         K::config(), "speaker.wave.2", true, "Shortcuts"},
        {InputKeys::manageSounds, G::keyboard, "Manage shortcut sounds",
         "Preview or remove your assigned sounds.",
         K::config(), "", false, "Shortcuts"},
        {InputKeys::hyper, G::keyboard, "Caps Lock as Hyper",
         "Hold Caps Lock for ⌃⌥⇧⌘. Reserves F20 until disabled or you quit.",
         K::toggle(), "capslock", true, "Keys"},
        {InputKeys::delay, G::keyboard, "Caps Lock delay",
         "Switch between immediate activation and normal timing for this session.",
         K::action(), "", false, "Keys"},
        {InputKeys::tab, G::keyboard, "Disable ⌘Tab",
         "Block the standard app switcher, including reverse cycling.",
         K::toggle(), "", true, "Keys"},
        {InputKeys::fine, G::keyboard, "Precise volume and brightness",
         "Use smaller increments on Apple media keys. Hold Shift and Option to bypass.",
         K::choice({"Default", "Half steps", "Quarter steps"}), "", true, "Keys"},
        {InputKeys::up, G::keyboard, "Brighter keyboard",
         "Request one step up on a backlit keyboard.",
         K::action(), "", true, "Keys"},
        {InputKeys::down, G::keyboard, "Dimmer keyboard",
         "Request one step down on a backlit keyboard.",
         K::action(), "", true, "Keys"},
        {InputKeys::spotApps, G::keyboard, "Spotlight apps",
         "Open Spotlight and jump to Applications.",
         K::action(), "", true, "Spotlight"},
        {InputKeys::spotFiles, G::keyboard, "Spotlight files",
         "Open Spotlight and jump to Files.",
         K::action(), "", true, "Spotlight"},
        {InputKeys::spotActions, G::keyboard, "Spotlight actions",
         "Open Spotlight and jump to Actions.",
         K::action(), "", true, "Spotlight"},
        {InputKeys::spotClip, G::keyboard, "Spotlight clipboard",
         "Show the system Clipboard tab. Requires Clipboard History enabled in Spotlight.",
         K::action(), "", true, "Spotlight"},
        {InputKeys::lockClean, G::utilities, "Cleaning mode",
         "Darken all displays and pause input for two minutes. Press Esc to exit.",
         K::action(), "sparkles", true, "Input lock"},
        {InputKeys::lockCat, G::utilities, "Cat mode",
         "Keep displays visible and pause input for two minutes. Press Esc to exit.",
         K::action(), "cat.fill", true, "Input lock"},
    };
    // clang-format on
}
