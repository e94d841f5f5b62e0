#pragma once

// A pointer module on the simulated Mac, with a trackpad, the permissions gestures need and the
// event tap routing to it, for the pointer module's tests.

#include "app/Pref.h"
#include "input/InputRouter.h"
#include "input/PointerModule.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "support/QtPrinters.h"
#include "support/Settle.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pointertest {

// A module after the pointer module in the tap's order, recording the types it was handed.
class Listener : public Module {
public:
    std::vector<plat::EventType> types;
    std::vector<plat::Event> seen;

    std::vector<Feature> features() const override { return {}; }
    void start() override {}
    void stop() override {}
    void run(const QString&) override {}
    void changed(const QString&) override {}
    bool handle(plat::EventType, plat::Event& event) override
    {
        seen.push_back(event);
        return false;
    }
    std::vector<plat::EventType> eventTypes() const override { return types; }
};

class PointerFixture : public ::testing::Test {
protected:
    PointerFixture()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        sim.privacy().grant(plat::SimPrivacy::Service::inputMonitoring);
        sim.relaunch(); // Input Monitoring applies to a new process
        trackpad = sim.multitouch().addDevice();
        router.modules = {&module, &listener};
    }

    ~PointerFixture() override { module.stop(); }

    // A setting as stored, without telling anyone.
    static void set(const QString& key, const QVariant& value) { Pref::defaults().set(key, value); }
    // A setting changed on its row: written, announced, then the module is told.
    void change(const QString& key, const QVariant& value)
    {
        Pref::set(key, value);
        module.changed(key);
        router.update();
    }
    void start()
    {
        module.start();
        router.update();
    }

    // Fingers on the trackpad, all at one place; the frame reaches the module through the frame
    // thread and the main queue.
    void touch(int fingers, float x = 0.5f, float y = 0.5f)
    {
        sim.multitouch().deliver(trackpad, std::vector<plat::SimMultitouch::Contact>(size_t(fingers), {x, y}));
        testsupport::settle();
    }
    static void after(double seconds) { plat::Clock::advance(seconds); }

    // Input from the user; answers whether it reached the system.
    bool inject(plat::EventType type, int button = 0)
    {
        plat::Event event;
        event.type = type;
        event.buttonNumber = button;
        event.location = sim.pointer().location();
        return sim.events().inject(event);
    }

    std::vector<QString> alertTitles() const
    {
        std::vector<QString> titles;
        for (const auto& shown : sim.dialogs().shown())
            titles.push_back(shown.alert.messageText);
        return titles;
    }

    // The program's posted events of one type.
    std::vector<plat::Event> posted(plat::EventType type) const
    {
        std::vector<plat::Event> result;
        for (const auto& entry : sim.events().posted())
            if (entry.event.type == type)
                result.push_back(entry.event);
        return result;
    }

    plat::Sim& sim = plat::Sim::instance();
    plat::SimPointer& pointer = sim.pointer();
    plat::Multitouch::DeviceRef trackpad = 0;
    PointerModule module;
    Listener listener;
    InputRouter router;
};

} // namespace pointertest
