#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <map>

// Low Power Mode per power source as "/usr/bin/pmset -g custom" reports it, and the commands that
// turn one state into another.
struct PowerSettings {
    // In the order of the review's checkboxes and of the commands.
    enum class Source { battery, adapter };
    static constexpr std::array<Source, 2> allSources{Source::battery, Source::adapter};
    // The display name, which is also the raw value.
    static QString title(Source source);

    // Low Power Mode (true: on) of each source reported unambiguously; the others are absent.
    std::map<Source, bool> modes;

    PowerSettings() = default;
    // Reads the tool's output; text it cannot read gives no sources, never an error.
    explicit PowerSettings(const QString& output);

    // The command lines that take the sources present here and in `desired` to the desired
    // state, battery first; unchanged or missing sources give none.
    QStringList commands(const std::map<Source, bool>& desired) const;

    bool operator==(const PowerSettings&) const = default;
};
