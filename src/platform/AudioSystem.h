#pragma once

#include <QString>

#include <cstdint>

// The audio hardware, addressed as the Mac's audio HAL does: an object, and a property of it given
// by selector, scope and element (four-character codes keep their real values). Calls answer an
// OSStatus; 0 is success.
namespace plat::AudioSystem {

using ObjectID = std::uint32_t;
inline constexpr ObjectID systemObject = 1;
inline constexpr ObjectID unknownObject = 0;

constexpr std::uint32_t fourCC(const char (&code)[5])
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
           (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

namespace Selector {
inline constexpr std::uint32_t defaultOutputDevice = fourCC("dOut");
inline constexpr std::uint32_t defaultInputDevice = fourCC("dIn ");
inline constexpr std::uint32_t virtualMainVolume = fourCC("vmvc");
inline constexpr std::uint32_t mute = fourCC("mute");
} // namespace Selector

namespace Scope {
inline constexpr std::uint32_t global = fourCC("glob");
inline constexpr std::uint32_t input = fourCC("inpt");
inline constexpr std::uint32_t output = fourCC("outp");
} // namespace Scope

inline constexpr std::uint32_t mainElement = 0;

struct Address {
    std::uint32_t selector;
    std::uint32_t scope = Scope::global;
    std::uint32_t element = mainElement;
};

inline constexpr int noErr = 0;
inline constexpr int unknownPropertyError = fourCC("who?");
inline constexpr int badObjectError = fourCC("!obj");
inline constexpr int unsupportedOperationError = fourCC("unop");
inline constexpr int illegalOperationError = fourCC("nope");

int getFloat(ObjectID object, const Address& address, float& value);
int setFloat(ObjectID object, const Address& address, float value);
int getUInt32(ObjectID object, const Address& address, std::uint32_t& value);
int setUInt32(ObjectID object, const Address& address, std::uint32_t value);
bool isSettable(ObjectID object, const Address& address);

} // namespace plat::AudioSystem
