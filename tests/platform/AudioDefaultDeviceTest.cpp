// The system's default device as every audio tool reads it: a failed read and a device of 0 give the
// same answer, none.

#include "platform/AudioSystem.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace A = plat::AudioSystem;
using Fault = plat::SimAudio::PropertyFault;

// One row of the table. The expected device is a function rather than a number because the Sim's
// device ids are only known at run time, and it is asked after `arrange` has changed the Sim.
struct Case {
    const char* name;
    std::uint32_t scope;
    std::function<void(plat::SimAudio&)> arrange;
    // The device expected, from the arranged Sim; 0: none.
    std::function<A::ObjectID(plat::SimAudio&)> expected;
};

// Answers for the rows that expect no device, whether the Sim holds a device of 0 or the read
// itself fails.
A::ObjectID none(plat::SimAudio&)
{
    return A::unknownObject;
}

class AudioDefaultDevice : public ::testing::TestWithParam<Case> {};

// The order matters: `arrange` first, then the expected device, then the read under test, so that
// both answers come from the same state of the Sim.
TEST_P(AudioDefaultDevice, ReadsOneDeviceOrNone)
{
    plat::SimAudio& audio = plat::Sim::instance().audio();
    GetParam().arrange(audio);
    const A::ObjectID expected = GetParam().expected(audio);
    const auto device = A::defaultDevice(GetParam().scope);
    // The table writes "none" as unknownObject, but defaultDevice answers with an empty optional.
    // An empty optional equals no value, not even 0, so this case needs a comparison of its own.
    if (expected == A::unknownObject)
        EXPECT_EQ(device, std::nullopt);
    else
        EXPECT_EQ(device, expected);
}

A::ObjectID output(plat::SimAudio& audio)
{
    return audio.defaultOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Reads, AudioDefaultDevice,
    ::testing::Values(Case{"output", A::Scope::output, [](plat::SimAudio&) {}, output},
                      Case{"input", A::Scope::input, [](plat::SimAudio&) {},
                           [](plat::SimAudio& audio) { return audio.defaultInput(); }},
                      // Any scope but input names the output, as the device actions choose them.
                      Case{"globalScopeReadsTheOutput", A::Scope::global, [](plat::SimAudio&) {}, output},
                      Case{"outputIsNoDevice", A::Scope::output,
                           [](plat::SimAudio& audio) { audio.setDefaultOutput(A::unknownObject); }, none},
                      Case{"inputIsNoDevice", A::Scope::input,
                           [](plat::SimAudio& audio) { audio.setDefaultInput(A::unknownObject); }, none},
                      Case{"readRefused", A::Scope::output,
                           [](plat::SimAudio& audio) {
                               // The default device is a property of the system object, one
                               // selector for each direction, so the fault must sit on the
                               // selector that the row's scope reads: output here, input in the
                               // next row.
                               audio.setFault(A::systemObject, A::Selector::defaultOutputDevice, Fault::refused);
                           },
                           none},
                      Case{"propertyAbsent", A::Scope::input,
                           [](plat::SimAudio& audio) {
                               audio.setFault(A::systemObject, A::Selector::defaultInputDevice, Fault::absent);
                           },
                           none}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
