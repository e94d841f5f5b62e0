#pragma once

#include "platform/AudioSystem.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Stateless reads of the audio hardware shared by the audio tools. Every refusal of the system
// becomes an empty list or none; callers decide what that means. Each call asks afresh.
namespace HAL {

using plat::AudioSystem::ObjectID;

// An identifier list of the system object ('dev#', 'prs#'), in the system's order.
std::vector<ObjectID> ids(std::uint32_t selector);
// A string property ('uid ', 'tuid', 'lnam', 'pbid') of an object.
std::optional<QString> name(ObjectID object, std::uint32_t selector);
// The devices with at least one stream in the scope ('inpt' or 'outp'), in the system's order,
// without the program's own private devices.
std::vector<ObjectID> devices(std::uint32_t scope);

} // namespace HAL
