#pragma once

#include <QString>

#include <cstdint>
#include <set>

// An application that plays sound, as the mixer lists it: its bundle identifier, its name and the
// audio process objects attributed to it.
struct MixerClient {
    QString id;
    QString name;
    std::set<std::uint32_t> targets;

    bool operator==(const MixerClient&) const = default;
};
