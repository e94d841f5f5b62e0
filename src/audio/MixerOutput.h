#pragma once

#include <QString>

#include <cstdint>

// An output device as the mixer lists it: its UID, its name and its audio object.
struct MixerOutput {
    QString id;
    QString name;
    std::uint32_t device = 0;

    bool operator==(const MixerOutput&) const = default;
};
