#pragma once

#include "app/Module.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace bench {

// A module that asks for some event types and lets every event pass, as most modules do: the
// anchor of a router's cost.
class PassingModule : public Module {
public:
    explicit PassingModule(std::vector<plat::EventType> types = {plat::EventType::keyDown,
                                                                 plat::EventType::flagsChanged})
        : m_types(std::move(types))
    {
    }
    std::vector<Feature> features() const override { return {}; }
    void start() override {}
    void stop() override {}
    void run(const QString&) override {}
    void changed(const QString&) override {}
    bool handle(plat::EventType, plat::Event& event) override
    {
        benchmark::DoNotOptimize(event.flags);
        return false;
    }
    std::vector<plat::EventType> eventTypes() const override { return m_types; }

private:
    std::vector<plat::EventType> m_types;
};

} // namespace bench
