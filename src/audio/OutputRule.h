#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// What the mixer enforces on one output: a volume ceiling, and a volume applied when the output
// becomes the default by itself. Stored by device UID.
struct OutputRule {
    QString name;               // the output's name when the rule was made
    std::optional<int> ceiling; // percent; none: no limit
    std::optional<int> preset;  // percent; none: no preset

    bool operator==(const OutputRule&) const = default;

    // The highest volume (0...1) a ceiling allows: none or above 100 → 1, negative → 0.
    static float limit(std::optional<int> ceiling);
    // The volume to apply when the output connects on its own: the smallest of the current volume,
    // the ceiling and the preset. It never raises the volume; a volume that is no number gives 0.
    float automatic(float current) const;

    // The stored form: a JSON object from device UID to {"name", "ceiling"?, "preset"?}.
    static QByteArray encode(const QMap<QString, OutputRule>& rules);
    // None when the data is not that form (a missing "name", a wrong type, a number out of range).
    static std::optional<QMap<QString, OutputRule>> decode(const QByteArray& data);
};
