#pragma once

// The keyboard module on the simulated Mac's event system, wired to its own event tap router the
// way Center wires them, for the tests of the hyper key, the keyboard tools and the input lock.

#include "app/Pref.h"
#include "input/HyperKey.h"
#include "input/InputLockView.h"
#include "input/InputModule.h"
#include "input/InputRouter.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

namespace keyboardtest {

inline plat::Sim& sim()
{
    return plat::Sim::instance();
}

inline plat::Event key(plat::EventType type, std::uint16_t code, plat::EventFlags flags = 0, bool autorepeat = false)
{
    plat::Event event;
    event.type = type;
    event.keyCode = code;
    event.flags = flags;
    event.autorepeat = autorepeat;
    return event;
}

inline plat::Event keyDown(std::uint16_t code, plat::EventFlags flags = 0, bool autorepeat = false)
{
    return key(plat::EventType::keyDown, code, flags, autorepeat);
}

inline plat::Event keyUp(std::uint16_t code, plat::EventFlags flags = 0)
{
    return key(plat::EventType::keyUp, code, flags);
}

inline plat::Event flagsChanged(plat::EventFlags flags)
{
    return key(plat::EventType::flagsChanged, 55, flags);
}

// The user's input: whether it reached the system.
inline bool inject(const plat::Event& event)
{
    return sim().events().inject(event);
}

// Public members: table rows act on the fixture.
class KeyboardRig : public ::testing::Test {
public:
    void SetUp() override
    {
        sim().privacy().grant(plat::SimPrivacy::Service::accessibility);
        sim().hid().unplug(plat::SimHID::builtInKeyboard);
        // Center registers the first choice of every choice entry.
        Pref::defaults().registerDefaults({{QStringLiteral("key.fine"), QStringLiteral("Default")}});
        QObject::connect(&router, &InputRouter::tapSuspended, [this] {
            if (module) {
                module->unlock(InputModule::AfterUnlock::refreshRoutes);
                module->hyper().sync();
            }
        });
        build();
    }

    void TearDown() override
    {
        router.modules.clear();
        module.reset();
    }

    // A new module, as at a new start of the app (the previous one vanished without stopping).
    void build()
    {
        router.modules.clear();
        module = std::make_unique<InputModule>();
        router.modules = {module.get()};
        module->isReady = [this] { return !router.suspended && router.hasTap() && router.isTapEnabled(); };
        module->refreshRouter = [this] { router.update(); };
        InputLockView::attach(*module);
    }

    void start()
    {
        module->start();
        router.update();
        plat::Clock::advance(0);
    }

    // As a catalogue row writes a setting: store, rebuild the routes, tell the module, next turn.
    void set(const QString& key, const QVariant& value)
    {
        Pref::set(key, value);
        router.update();
        module->changed(key);
        plat::Clock::advance(0);
    }

    std::vector<plat::Alert> alerts() const
    {
        std::vector<plat::Alert> result;
        for (const auto& shown : sim().dialogs().shown())
            result.push_back(shown.alert);
        return result;
    }

    InputRouter router;
    std::unique_ptr<InputModule> module;
};

} // namespace keyboardtest
