/*
 * Each fake answers features() and eventTypes() from plain vectors and appends the start, stop,
 * run and changed calls it gets to one shared Log, so a test can check the order of calls across
 * modules. The factory creates the fakes for Center and keeps raw pointers to them. The fixture's
 * build() constructs Center first, lets the test fill the vectors through those pointers, then
 * reloads so that the catalogue picks them up.
 */
#pragma once

// Fake tool modules and a fixture that builds a Center on them, for the tests of Center.

#include "app/Center.h"
#include "app/Pref.h"
#include "audio/AudioModule.h"
#include "capture/CaptureModule.h"
#include "finder/FinderModule.h"
#include "input/BindingCenter.h"
#include "input/InputModule.h"
#include "input/PointerModule.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Pasteboard.h"
#include "platform/Sim.h"
#include "support/QtPrinters.h"
#include "utilities/OrganizerModule.h"
#include "utilities/ToolsModule.h"
#include "windows/WindowModule.h"
#include "workflows/StudioModule.h"

#include <gtest/gtest.h>

namespace centertest {

using Kind = Feature::Kind;

// Everything the fake modules were asked, in order: "tools.run:window.fill", "input.start", …
using Log = std::vector<std::string>;

// A true access flag marks an entry that needs a permission; without it, an entry that is switched
// on counts as blocked rather than active.
inline Feature entry(const QString& id, Group group, Kind kind, const QString& title = QStringLiteral("Tool"),
                     bool access = false)
{
    return Feature{id, group, title, QStringLiteral("Detail"), kind, QString(), access, QStringLiteral("Section")};
}

template <class Base> class Fake : public Base {
public:
    Fake(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}

    // Returned by value, so a later change here shows up only when the catalogue is next rebuilt.
    std::vector<Feature> entries;
    std::vector<plat::EventType> types;
    // Mutable because the const getters count their calls; tests compare two readings to tell
    // whether a rebuild or a router refresh took place.
    mutable int featureReads = 0;
    mutable int eventTypeReads = 0;

    std::vector<Feature> features() const override
    {
        ++featureReads;
        return entries;
    }
    // The real start() runs first and the log entry follows, whereas run() and changed() only log,
    // so no tool does its real work.
    void start() override
    {
        Base::start();
        m_log.push_back(m_name + ".start");
    }
    void stop() override { m_log.push_back(m_name + ".stop"); }
    void run(const QString& id) override { m_log.push_back(m_name + ".run:" + id.toStdString()); }
    void changed(const QString& id) override { m_log.push_back(m_name + ".changed:" + id.toStdString()); }
    std::vector<plat::EventType> eventTypes() const override
    {
        ++eventTypeReads;
        return types;
    }

private:
    std::string m_name;
    Log& m_log;
};

class FakeInput : public Fake<InputModule> {
public:
    using Fake::Fake;
    // Puts a default value in the session, which is enough for Center to refuse tools.
    void lock() { m_session = InputLockSafety{}; }
};

// The pointers do not own anything: each is null until Center calls the matching factory method,
// and dangles once Center is destroyed.
struct Fakes : ModuleFactory {
    explicit Fakes(Log& log) : log(log) {}
    Log& log;
    Fake<ToolsModule>* toolsModule = nullptr;
    FakeInput* inputModule = nullptr;
    Fake<StudioModule>* studioModule = nullptr;
    Fake<WindowModule>* windowModule = nullptr;
    Fake<FinderModule>* finderModule = nullptr;
    Fake<CaptureModule>* captureModule = nullptr;

    // T is the fake that is built and F the module type Center expects. The pointer is taken
    // before the return hands ownership over.
    template <class T, class F> std::unique_ptr<F> make(const char* name, T*& keep)
    {
        auto module = std::make_unique<T>(name, log);
        keep = module.get();
        return module;
    }
    std::unique_ptr<ToolsModule> tools() override { return make<Fake<ToolsModule>, ToolsModule>("tools", toolsModule); }
    std::unique_ptr<InputModule> input() override { return make<FakeInput, InputModule>("input", inputModule); }
    std::unique_ptr<StudioModule> studio() override
    {
        return make<Fake<StudioModule>, StudioModule>("studio", studioModule);
    }
    std::unique_ptr<WindowModule> window() override
    {
        return make<Fake<WindowModule>, WindowModule>("window", windowModule);
    }
    std::unique_ptr<FinderModule> finder() override
    {
        return make<Fake<FinderModule>, FinderModule>("finder", finderModule);
    }
    std::unique_ptr<CaptureModule> capture() override
    {
        return make<Fake<CaptureModule>, CaptureModule>("capture", captureModule);
    }
};

class CenterFixture : public ::testing::Test {
protected:
    // Entries are given before the Center builds its catalogue.
    void build(std::function<void(Fakes&)> arrange = {})
    {
        fakes = std::make_unique<Fakes>(log);
        // std::move is just a cast here, and *fakes is read again below, so the pointers must
        // still be in it after construction.
        center = std::make_unique<Center>(std::move(*fakes)); // the factory records what it made
        // This cannot run earlier, since the module pointers are null until the constructor has
        // called the factory.
        if (arrange)
            arrange(*fakes);
        // The constructor saw empty vectors; this second read brings in the arranged entries.
        center->reload();
    }

    const std::vector<plat::Alert> alerts() const
    {
        std::vector<plat::Alert> result;
        for (const auto& shown : plat::Sim::instance().dialogs().shown())
            result.push_back(shown.alert);
        return result;
    }

    // Another regular application that window tools can act on, put in front and then left for
    // this one, as when the user opens the main window.
    plat::RunningApp targetBehindMainWindow()
    {
        auto& sim = plat::Sim::instance().workspace();
        const auto safari = sim.launch("com.apple.Safari", "Safari");
        sim.bringToFront(safari);
        sim.bringToFront(plat::Workspace::shared().current());
        // Advancing by zero runs the work queued for the next turn without letting time pass.
        plat::Clock::advance(0);
        return safari;
    }

    // Declared first and so destroyed last, because the modules inside center and the factory hold
    // references to it.
    Log log;
    std::unique_ptr<Center> center;
    std::unique_ptr<Fakes> fakes;
};

} // namespace centertest
