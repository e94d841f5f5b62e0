/*
 * Checks how the audio helpers read object lists, names, stream formats and tap UIDs from the
 * simulated system, above all when the system answers badly. A test usually sets a fault on one
 * property and expects the reader to return an empty list, nullopt or false instead of a made-up
 * value. Private aggregate devices are created as well, to see that device lists hide them and
 * that their taps are found. The simulator's journal of reads shows whether data was requested at
 * all.
 */
#include "audio/HAL.h"
#include "audio/AppVolumeRoute.h"
#include "audio/PreviewMute.h"
#include "platform/Sim.h"
#include "platform/Uuid.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace A = plat::AudioSystem;
using plat::SimAudio;
using Fault = SimAudio::PropertyFault;

SimAudio& audio()
{
    return plat::Sim::instance().audio();
}

// Counts reads of the data itself and leaves out queries that only ask for a size, so a test can
// prove that a bad size stops the reader before it fetches anything.
int dataReads(std::uint32_t selector)
{
    const auto& reads = audio().reads();
    return int(std::count_if(reads.begin(), reads.end(),
                             [&](const SimAudio::Read& r) { return r.selector == selector && r.data; }));
}

// A private aggregate device of this program, playing to the speakers.
A::ObjectID ownAggregate(QStringList tapUids = {})
{
    // Each tap is referred to by UID only, so it has to be created before the aggregate that lists
    // it.
    QVariantList taps;
    for (const QString& uid : tapUids)
        taps.append(QVariantMap{{"uid", uid}});
    const QString speakers = audio().device(audio().defaultOutput())->uid;
    A::ObjectID device = 0;
    // The fresh UUID keeps the UIDs of several devices in one test apart. EXPECT is used because
    // ASSERT cannot appear in a function that returns a value.
    EXPECT_EQ(
        A::createAggregateDevice({{"uid", "local.quorva.Quorvantelis.QuickLook.Level." + plat::uuidString()},
                                  {"master", speakers},
                                  {"subdevices", QVariantList{QVariantMap{{"uid", speakers}, {"channels-out", 2}}}},
                                  {"taps", taps}},
                                 device),
        A::noErr);
    return device;
}

TEST(HAL, IdsListTheSystemsObjectsInItsOrder)
{
    const A::ObjectID headphones = audio().add({0, "Headphones", "Headphones"});
    EXPECT_EQ(HAL::ids(A::Selector::devices),
              (std::vector<A::ObjectID>{audio().defaultOutput(), audio().defaultInput(), headphones}));
}

// A fault on one list property, the number of ids expected in spite of it and the number of data
// reads allowed.
struct IdsCase {
    const char* name;
    std::uint32_t selector;
    Fault fault;
    std::size_t count;
    int dataReads;
};

class HALIds : public ::testing::TestWithParam<IdsCase> {};

TEST_P(HALIds, GiveWhatCouldBeReadAndNeverReadIntoNothing)
{
    const IdsCase& c = GetParam();
    // Setting the fault on unknownObject makes it apply to the selector whichever object is read.
    audio().setFault(A::unknownObject, c.selector, c.fault);
    // Drops earlier reads, so that only those made by the next call are counted.
    audio().clearJournal();
    EXPECT_EQ(HAL::ids(c.selector).size(), c.count);
    EXPECT_EQ(dataReads(c.selector), c.dataReads);
}

// When the list shrinks between the size query and the read, two ids are announced and one
// arrives. The result must have one element, not a second one filled with zero. An unusable size
// gives no ids and no data read.
INSTANTIATE_TEST_SUITE_P(
    Table, HALIds,
    ::testing::Values(IdsCase{"whole_list", A::Selector::devices, Fault::none, 2, 1},
                      IdsCase{"size_of_zero", A::Selector::devices, Fault::zeroSize, 0, 0},
                      IdsCase{"size_below_four", A::Selector::processObjectList, Fault::oddSize, 0, 0},
                      IdsCase{"size_refused", A::Selector::devices, Fault::refused, 0, 0},
                      IdsCase{"shrank_between_the_reads", A::Selector::devices, Fault::shrinks, 1, 1},
                      IdsCase{"not_there", A::Selector::devices, Fault::absent, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    // A function and not an id, because the table is built before the test body runs; the device
    // is looked up only inside the test.
    A::ObjectID (*object)();
    Fault fault;
    std::optional<QString> expected;
};

class HALName : public ::testing::TestWithParam<NameCase> {};

// A failed read has to give nullopt, which callers can tell from a name that is really empty.
TEST_P(HALName, IsTheStringOrNothing)
{
    const NameCase& c = GetParam();
    audio().setFault(A::unknownObject, A::Selector::deviceUID, c.fault);
    EXPECT_EQ(HAL::name(c.object(), A::Selector::deviceUID), c.expected);
}

A::ObjectID speakers()
{
    return audio().defaultOutput();
}

A::ObjectID noObject()
{
    return A::unknownObject;
}

INSTANTIATE_TEST_SUITE_P(Table, HALName,
                         ::testing::Values(NameCase{"device_uid", speakers, Fault::none, "BuiltInSpeakerDevice"},
                                           NameCase{"object_zero", noObject, Fault::none, std::nullopt},
                                           NameCase{"null_reference", speakers, Fault::nullValue, std::nullopt},
                                           NameCase{"not_a_string", speakers, Fault::wrongType, std::nullopt},
                                           NameCase{"read_refused", speakers, Fault::refused, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HAL, DeviceListsKeepToOneDirectionAndHideOurOwnDevices)
{
    const A::ObjectID speakers = audio().defaultOutput(), microphone = audio().defaultInput();
    // This device plays to the speakers and would count as an output, so its absence from the list
    // below shows that it was filtered out.
    ownAggregate();
    EXPECT_EQ(HAL::devices(A::Scope::output), std::vector<A::ObjectID>{speakers});
    EXPECT_EQ(HAL::devices(A::Scope::input), std::vector<A::ObjectID>{microphone});
}

// Without a UID the device cannot be recognised as one of our own. In that case it is shown, so a
// real device does not vanish because of a failed read.
TEST(HAL, ADeviceWhoseUIDCannotBeReadIsStillListed)
{
    const A::ObjectID headphones = audio().add({0, "Headphones", "Headphones"});
    audio().setFault(headphones, A::Selector::deviceUID, Fault::refused);
    EXPECT_EQ(HAL::devices(A::Scope::output), (std::vector<A::ObjectID>{audio().defaultOutput(), headphones}));
}

// An id takes four bytes, so any other size cannot be a whole list. The scope matters too: the
// speakers have one output stream and no input stream.
TEST(AppVolumeRouteIds, AreEmptyForASizeThatIsNoMultipleOfFour)
{
    const A::ObjectID speakers = audio().defaultOutput();
    EXPECT_EQ(AppVolumeRoute::ids(speakers, A::Selector::streams, A::Scope::output).size(), 1u);
    EXPECT_TRUE(AppVolumeRoute::ids(speakers, A::Selector::streams, A::Scope::input).empty());
    audio().setFault(speakers, A::Selector::streams, Fault::oddSize);
    EXPECT_TRUE(AppVolumeRoute::ids(speakers, A::Selector::streams, A::Scope::output).empty());
}

struct StereoCase {
    const char* name;
    std::vector<A::StreamFormat> formats;
    Fault formatFault;
    bool stereo;
};

class AppVolumeRouteStereo : public ::testing::TestWithParam<StereoCase> {};

TEST_P(AppVolumeRouteStereo, WantsExactlyOneStereoFloatStream)
{
    const StereoCase& c = GetParam();
    // Replaces the device's streams, so an empty list leaves it with none.
    audio().setStreams(audio().defaultOutput(), c.formats);
    audio().setFault(A::unknownObject, A::Selector::virtualFormat, c.formatFault);
    EXPECT_EQ(AppVolumeRoute::stereo(audio().defaultOutput(), A::Scope::output), c.stereo);
}

// Still 32 bits and two channels, but the flags are overwritten with packed alone, so only a check
// of the float flag can reject it.
A::StreamFormat withoutFloatFlag()
{
    A::StreamFormat format = A::StreamFormat::float32(2);
    format.formatFlags = A::StreamFormat::isPacked;
    return format;
}

// Differs from an accepted format in its id only, so channels, size and flags all still match.
A::StreamFormat notPCM()
{
    A::StreamFormat format = A::StreamFormat::float32(2);
    format.formatID = A::fourCC("aac ");
    return format;
}

// The accepted case uses 44100 to show that the sample rate does not matter. The format_unreadable
// case has a good format, so only the failed read can make it false.
INSTANTIATE_TEST_SUITE_P(
    Table, AppVolumeRouteStereo,
    ::testing::Values(
        StereoCase{"stereo_float", {A::StreamFormat::float32(2, 44100)}, Fault::none, true},
        StereoCase{"two_streams", {A::StreamFormat::float32(2), A::StreamFormat::float32(2)}, Fault::none, false},
        StereoCase{"no_stream", {}, Fault::none, false},
        StereoCase{"mono", {A::StreamFormat::float32(1)}, Fault::none, false},
        StereoCase{"sixteen_bit", {A::StreamFormat::int16(2)}, Fault::none, false},
        StereoCase{"integer_samples", {withoutFloatFlag()}, Fault::none, false},
        StereoCase{"not_linear_pcm", {notPCM()}, Fault::none, false},
        StereoCase{"format_unreadable", {A::StreamFormat::float32(2)}, Fault::refused, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewMuteTapUIDs, AreTheAggregatesTapsOrNothing)
{
    A::ObjectID tap = 0;
    const auto description = A::TapDescription::stereoMixdown({});
    ASSERT_EQ(A::createProcessTap(description, tap), A::noErr);
    // The aggregate names the tap by the UUID from its description, and the same text is expected
    // back.
    const A::ObjectID withTap = ownAggregate({plat::uuidString(description.uuid)});
    EXPECT_EQ(PreviewMute::tapUIDs(withTap), QStringList{plat::uuidString(description.uuid)});
    EXPECT_TRUE(PreviewMute::tapUIDs(ownAggregate()).isEmpty());
    EXPECT_TRUE(PreviewMute::tapUIDs(A::unknownObject).isEmpty());
    EXPECT_TRUE(PreviewMute::tapUIDs(audio().defaultOutput()).isEmpty()); // no such property
    // Uses the aggregate that does have a tap, so an empty result can come only from the fault and
    // not from a missing tap.
    for (Fault fault : {Fault::nullValue, Fault::wrongType, Fault::refused}) {
        audio().setFault(withTap, A::Selector::tapList, fault);
        EXPECT_TRUE(PreviewMute::tapUIDs(withTap).isEmpty());
    }
}

} // namespace
