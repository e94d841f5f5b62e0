/*
 * Drives a PointerReader against a simulated multitouch framework and checks which contact frames
 * come out as summaries and which devices get started. A test adds simulated devices, starts the
 * reader with a callback that appends to `received`, delivers contacts, and then calls settle() so
 * that the posted summaries can arrive. Since delivery only posts, anything checked before that
 * settle describes a frame still in flight. The other half of the tests takes away parts of the
 * framework and expects start() to fail and leave no reader active.
 */
#include "input/PointerReader.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Contact = plat::SimMultitouch::Contact;
using Device = PointerReader::Device;
using Function = plat::SimMultitouch::Function;

class PointerReaderFixture : public ::testing::Test {
protected:
    // One callback as it arrived, stored in arrival order, so a test can check the source device
    // and the averaged frame together.
    struct Received {
        Device device;
        PointerFrame frame;
    };

    // Returns the answer of start() unchanged, which is false when no device could be started. The
    // callback captures the fixture, so `received` must still exist whenever a summary is handed
    // over.
    bool startReader()
    {
        return reader.start([this](Device device, const PointerFrame& frame) { received.push_back({device, frame}); });
    }

    plat::SimMultitouch& sim = plat::Sim::instance().multitouch();
    PointerReader reader;
    std::vector<Received> received;
};

TEST_F(PointerReaderFixture, FramesCrossFromTheFrameThreadToTheMainThreadBeforeTheyArrive)
{
    const Device trackpad = sim.addDevice();
    ASSERT_TRUE(startReader());
    EXPECT_EQ(PointerReader::active(), &reader);

    // The summary is the mean of the contacts: x is (0.2 + 0.4) / 2 = 0.3 and y is (0.4 + 0.6) / 2
    // = 0.5, with a count of 2.
    sim.deliver(trackpad, {{0.2f, 0.4f}, {0.4f, 0.6f}});
    // The callback ran on the framework's thread and has only posted the summary so far.
    EXPECT_NE(sim.frameThread(), std::thread::id());
    // A default-constructed id stands for no thread, so the check above keeps this one from
    // passing merely because no frame thread ever ran.
    EXPECT_NE(sim.frameThread(), std::this_thread::get_id());
    EXPECT_TRUE(received.empty());

    testsupport::settle();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].device, trackpad);
    EXPECT_EQ(received[0].frame.count, 2);
    EXPECT_FLOAT_EQ(received[0].frame.x, 0.3f);
    EXPECT_FLOAT_EQ(received[0].frame.y, 0.5f);
}

TEST_F(PointerReaderFixture, LateFramesAreDropped)
{
    const Device trackpad = sim.addDevice();
    ASSERT_TRUE(startReader());

    sim.deliver(trackpad, {Contact{}});
    // The clock moves between delivery and settling, so the summary ages while it waits. An age of
    // 0.17 still arrives and 0.19 does not, which puts the limit between the two.
    plat::Clock::advance(0.17);
    testsupport::settle();
    EXPECT_EQ(received.size(), 1u);

    sim.deliver(trackpad, {Contact{}});
    plat::Clock::advance(0.19);
    testsupport::settle();
    // The one entry is left from the first half; the second frame added nothing.
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(PointerReaderFixture, AFrameInFlightWhenTheReaderStopsIsDropped)
{
    const Device trackpad = sim.addDevice();
    ASSERT_TRUE(startReader());
    sim.deliver(trackpad, {Contact{}});
    // The summary is already posted at this point, so stopping must also keep waiting frames from
    // reaching the callback, not just end new ones.
    reader.stop();
    testsupport::settle();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(PointerReader::active(), nullptr);
    EXPECT_FALSE(sim.isRunning(trackpad));
    EXPECT_EQ(sim.callbackCount(trackpad), 0);
}

TEST_F(PointerReaderFixture, SkipsOtherDeviceFamiliesAndDevicesThatFail)
{
    const Device trackpad = sim.addDevice();
    std::vector<Device> others;
    // The list is taken from the reader itself, so a family added there is covered here without an
    // edit.
    for (int family : PointerReader::skippedFamilies)
        others.push_back(sim.addDevice({family, false, 0}));
    // These two share a family and differ in the flag and the last value. The first must never get
    // a callback, and the second must lose its callback again once its start is refused.
    const Device unreadable = sim.addDevice({128, true, 0});
    const Device refusing = sim.addDevice({128, false, -536870212});

    ASSERT_TRUE(startReader());
    // Comparing the whole vector also rules out duplicates and devices that were found but never
    // started.
    EXPECT_EQ(reader.devices(), std::vector<Device>{trackpad});
    for (Device other : others) {
        EXPECT_FALSE(sim.isRunning(other));
        EXPECT_EQ(sim.callbackCount(other), 0);
    }
    EXPECT_EQ(sim.callbackCount(unreadable), 0);
    // A device that refused to start is released at once.
    EXPECT_FALSE(sim.isRunning(refusing));
    EXPECT_EQ(sim.callbackCount(refusing), 0);
}

TEST_F(PointerReaderFixture, NoStartableDeviceLeavesNothingRunning)
{
    const Device refusing = sim.addDevice({128, false, -536870212});
    EXPECT_FALSE(startReader());
    EXPECT_EQ(PointerReader::active(), nullptr);
    EXPECT_EQ(sim.callbackCount(refusing), 0);
}

TEST_F(PointerReaderFixture, TheFrameworkIsOpenedOncePerProcess)
{
    sim.addDevice();
    ASSERT_TRUE(startReader());
    reader.stop();
    // Removing the framework afterwards changes nothing for this process.
    sim.setFrameworkMissing(true);
    // With the framework now missing, a fresh load would fail, so this start succeeds only by
    // reusing what the first one loaded. That is why two starts count as one load.
    ASSERT_TRUE(startReader());
    EXPECT_EQ(sim.loads(), 1);
}

// ---- What the loader can lack ----

struct LoaderCase {
    const char* name;
    // Runs after the device is added and before start(), so the reader meets the lack on its first
    // attempt.
    std::function<void(plat::SimMultitouch&)> arrange;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in its
// output instead of the object's raw bytes.
void PrintTo(const LoaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointerReaderLoader : public PointerReaderFixture, public ::testing::WithParamInterface<LoaderCase> {};

TEST_P(PointerReaderLoader, ALackingFrameworkStartsNothing)
{
    // A usable device is present, so start() can fail only because of what the case takes away.
    const Device trackpad = sim.addDevice();
    GetParam().arrange(sim);
    EXPECT_FALSE(startReader());
    EXPECT_EQ(PointerReader::active(), nullptr);
    EXPECT_TRUE(reader.devices().empty());
    EXPECT_FALSE(sim.isRunning(trackpad));
    EXPECT_EQ(sim.callbackCount(trackpad), 0);
}

// `function` is captured by value because the lambda outlives this call. Only the pointer to
// `name` is kept, so it should be a string literal.
LoaderCase missing(const char* name, Function function)
{
    return {name, [function](plat::SimMultitouch& s) { s.setFunctionMissing(function); }};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerReaderLoader,
    ::testing::Values(LoaderCase{"FrameworkMissing", [](plat::SimMultitouch& s) { s.setFrameworkMissing(true); }},
                      LoaderCase{"NoDeviceList", [](plat::SimMultitouch& s) { s.setListFails(true); }},
                      missing("CreateList", Function::createList), missing("FamilyId", Function::familyId),
                      missing("RegisterCallback", Function::registerCallback),
                      missing("UnregisterCallback", Function::unregisterCallback), missing("Start", Function::start),
                      missing("Stop", Function::stop)),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What a frame counts ----

struct FrameCase {
    const char* name;
    std::vector<Contact> contacts;
    // The number of contacts that should count, which may be less than contacts.size(). The
    // averages below cover just those contacts and are 0 when there are none.
    int count;
    float x;
    float y;
};

void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointerReaderFrame : public PointerReaderFixture, public ::testing::WithParamInterface<FrameCase> {};

// In these cases a contact counts in state 3 or 4 with both coordinates from 0 to 1, ends
// included. For OffTheSurface, x = -0.1 and y = 1.1 drop their contacts while (1.0, 0.0) stays,
// giving a count of 1 at that point. A frame where nothing counts is still delivered, with count 0
// at (0, 0), so the receiver learns that the fingers are gone.
TEST_P(PointerReaderFrame, CountsFingersOnTheSurfaceAndAveragesThem)
{
    const Device trackpad = sim.addDevice();
    ASSERT_TRUE(startReader());
    sim.deliver(trackpad, GetParam().contacts);
    testsupport::settle();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].frame.count, GetParam().count);
    EXPECT_FLOAT_EQ(received[0].frame.x, GetParam().x);
    EXPECT_FLOAT_EQ(received[0].frame.y, GetParam().y);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PointerReaderFrame, ::testing::Values(
    FrameCase{"NoContacts", {}, 0, 0, 0},
    FrameCase{"StatesThreeAndFourTouch", {{0.2f, 0.2f, 3}, {0.4f, 0.4f, 4}}, 2, 0.3f, 0.3f},
    FrameCase{"OtherStatesDoNot", {{0.2f, 0.2f, 1}, {0.4f, 0.4f, 5}, {0.6f, 0.6f, 7}, {0.8f, 0.8f, 4}}, 1, 0.8f, 0.8f},
    FrameCase{"OffTheSurface", {{-0.1f, 0.5f}, {0.5f, 1.1f}, {1.0f, 0.0f}}, 1, 1.0f, 0.0f},
    FrameCase{"NotANumber", {{std::nanf(""), 0.5f}, {0.5f, std::nanf("")}}, 0, 0, 0},
    FrameCase{"SixteenFingers", std::vector<Contact>(16, Contact{0.25f, 0.75f}), 16, 0.25f, 0.75f}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(PointerReaderFixture, FramesWithMoreThanSixteenContactsOrNoDeviceAreIgnored)
{
    const Device trackpad = sim.addDevice();
    ASSERT_TRUE(startReader());
    // One more than the SixteenFingers case, which is delivered. The frame is dropped whole, not
    // cut down to sixteen.
    sim.deliver(trackpad, std::vector<Contact>(17, Contact{}));
    const auto records = plat::SimMultitouch::records({Contact{}});
    // These calls go straight to the callback, past the simulator, with device 0, null records and
    // a negative count in turn. The null case passes a count of 3, so the pointer must be checked
    // before any record is read.
    PointerReader::frameCallback(0, records.data(), 1);
    PointerReader::frameCallback(trackpad, nullptr, 3);
    PointerReader::frameCallback(trackpad, records.data(), -1);
    testsupport::settle();
    EXPECT_TRUE(received.empty());
}

} // namespace
