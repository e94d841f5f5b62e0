/*
 * Checks how the router turns the event types wanted by its modules into one event tap, and how it
 * hands events on. Two recording modules share a log, so a test can read who was called and in
 * which order. A test sets the types it wants and then calls update(), which creates, keeps or
 * changes the tap. Events injected into the simulated Mac then pass through the router to the
 * modules, unless it is paused or suspended or the event carries the program's own tag.
 */
#include "input/InputRouter.h"
#include "app/QV.h"
#include "platform/Clock.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

using plat::EventType;

namespace {

// A module that asks for the given types and records what it was handed.
class Listener : public Module {
public:
    // Keeps a reference to the log, so both listeners write to one list and it must outlive them.
    Listener(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    std::vector<EventType> types;
    bool swallow = false;
    plat::EventFlags addFlags = 0;

    std::vector<Feature> features() const override { return {}; }
    void start() override {}
    void stop() override {}
    void run(const QString&) override {}
    void changed(const QString&) override {}
    // Records the call first, so a swallowed event is logged too. Flags are added to the event
    // itself, and returning true hides it from later modules and from the system.
    bool handle(EventType, plat::Event& event) override
    {
        m_log.push_back(m_name);
        event.flags |= addFlags;
        return swallow;
    }
    std::vector<EventType> eventTypes() const override { return types; }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class Router : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::accessibility);
        // The order of this list is the order in which modules are offered an event.
        router.modules = {&first, &second};
        QObject::connect(&router, &InputRouter::tapSuspended, [this] { ++suspensions; });
    }

    plat::Event key(EventType type = EventType::keyDown)
    {
        plat::Event event;
        event.type = type;
        event.keyCode = 40;
        return event;
    }

    // Declared before the listeners that refer to it. The router comes after them and is destroyed
    // first, while its modules still exist.
    std::vector<std::string> log;
    Listener first{"first", log};
    Listener second{"second", log};
    InputRouter router;
    int suspensions = 0;
    plat::SimEvents& events = plat::Sim::instance().events();
};

// A tap needs both a wanted type and the accessibility permission. Each is missing once here, and
// update() has to be called again after either changes.
TEST_F(Router, NoTapWhileNothingIsWantedOrWithoutTrust)
{
    router.update();
    EXPECT_FALSE(router.hasTap());
    first.types = {EventType::keyDown};
    plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::accessibility, false);
    router.update();
    EXPECT_FALSE(router.hasTap());
    plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::accessibility);
    router.update();
    EXPECT_TRUE(router.hasTap());
    // A type's number is its bit in the mask, so keyDown, number 10, gives 1 << 10 = 1024.
    EXPECT_EQ(router.mask(), std::uint64_t(1) << 10);
}

TEST_F(Router, ModulesGetTheirTypesInOrderAndASwallowHidesTheEvent)
{
    // A type listed twice still brings the module one call per event.
    first.types = {EventType::keyDown, EventType::keyDown};
    second.types = {EventType::keyDown, EventType::flagsChanged};
    router.update();
    EXPECT_TRUE(events.inject(key()));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    log.clear();
    first.swallow = true;
    EXPECT_FALSE(events.inject(key()));
    EXPECT_EQ(log, std::vector<std::string>{"first"});

    log.clear();
    // The first module would swallow this event, but it never asked for the type and is passed
    // over.
    events.inject(key(EventType::flagsChanged));
    EXPECT_EQ(log, std::vector<std::string>{"second"});
}

TEST_F(Router, ChangesMadeInPlaceTravelOn)
{
    first.types = {EventType::keyDown};
    first.addFlags = plat::EventFlag::control;
    router.update();
    events.inject(key());
    EXPECT_EQ(events.delivered().back().flags, plat::EventFlag::control);
}

TEST_F(Router, OwnTaggedEventsReachNoModuleButTagPlusOneDoes)
{
    first.types = {EventType::keyDown, EventType::otherMouseDown};
    router.update();
    // Posts a down and an up, both tagged. They are delivered to the system, hence the 2, and the
    // log stays empty.
    QV::key(40, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(events.delivered().size(), 2u);
    plat::Event click = key(EventType::otherMouseDown);
    // The tag is compared exactly, so a value one higher counts as ordinary input.
    click.userData = QV::eventTag + 1;
    events.inject(click);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(Router, PausedPassesEverythingUntouched)
{
    first.types = {EventType::keyDown};
    first.swallow = true;
    router.update();
    // Takes effect without update(): the tap stays, and even a swallowing module is not asked.
    router.paused = true;
    EXPECT_TRUE(events.inject(key()));
    EXPECT_TRUE(log.empty());
}

TEST_F(Router, UnchangedMaskKeepsTheSameTap)
{
    first.types = {EventType::keyDown};
    router.update();
    router.update();
    EXPECT_EQ(events.tapCount(), 1);
    second.types = {EventType::scrollWheel};
    router.update();
    // A new mask still leaves a single tap, now with bit 22 for scrollWheel beside bit 10.
    EXPECT_EQ(events.tapCount(), 1);
    EXPECT_EQ(router.mask(), (std::uint64_t(1) << 10) | (std::uint64_t(1) << 22));
}

TEST_F(Router, SystemDisableSuspendsUntilResumed)
{
    first.types = {EventType::keyDown};
    router.update();
    events.disableTaps(false);
    EXPECT_TRUE(router.suspended);
    EXPECT_EQ(suspensions, 0); // on the next turn, never inside the callback
    plat::Clock::advance(0);
    EXPECT_EQ(suspensions, 1);
    EXPECT_FALSE(router.hasTap());
    // Calling update() does not bring the tap back during a suspension. The flag has to be cleared
    // first and update() called after it.
    router.update();
    EXPECT_FALSE(router.hasTap());

    router.suspended = false;
    router.update();
    EXPECT_TRUE(router.hasTap());
    events.inject(key());
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

// Suspending sets the flag at once and leaves the rest to the next turn. Clearing the flag before
// then cancels that step, so the tap stays and no signal is sent.
TEST_F(Router, ResumeBeforeTheNextTurnKeepsTheTap)
{
    first.types = {EventType::keyDown};
    router.update();
    router.suspend();
    router.suspended = false;
    plat::Clock::advance(0);
    EXPECT_EQ(suspensions, 0);
    EXPECT_TRUE(router.hasTap());
}

} // namespace
