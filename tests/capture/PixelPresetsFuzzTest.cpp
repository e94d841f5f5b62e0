// Damaged "creative.styles" values: the studio always opens, reads presets only from a value that
// decodes, never rewrites what it opened, and its first save either keeps every preset it read or
// sets the stored value aside byte for byte.

#include "app/Pref.h"
#include "capture/CreativeKit.h"
#include "support/Mutator.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// What the stored form means: the JSON object it holds.
QJsonObject meaning(const QByteArray& data)
{
    return QJsonDocument::fromJson(data).object();
}

TEST(PixelPresetsFuzz, DamagedStoresOpenAndTheFirstSaveLosesNothing)
{
    PixelStyle paper;
    paper.theme = 4;
    paper.gutter = 12.5;
    paper.brand = QStringLiteral("Acme “Beta” ✓");
    PixelStyle dark;
    dark.theme = 3;
    dark.corners = 0.25;
    dark.shadow = -3;
    const QByteArray one = *PixelPresets::encode({{QStringLiteral("Launch"), PixelStyle()}});
    const QByteArray three = *PixelPresets::encode(
        {{QStringLiteral("Paper"), paper}, {QStringLiteral("Dark é"), dark}, {QStringLiteral("x"), PixelStyle()}});
    testsupport::Mutator mutator({QByteArray("{}"), one, three}, 0x57D10);
    mutator.nest = [](const QByteArray& inner, int depth) {
        return QByteArray("{\"a\":").repeated(depth) + inner + QByteArray("}").repeated(depth);
    };
    const QString aside = CreativeKit::stylesKey + QStringLiteral(".unreadable");
    int whole = 0;
    testsupport::fuzz(mutator, 3000, [&](const QByteArray& input) {
        plat::Defaults& defaults = Pref::defaults();
        defaults.remove(aside);
        defaults.set(CreativeKit::stylesKey, input);
        CreativeKit kit;
        const auto decoded = PixelPresets::decode(input);
        if (kit.presets() != (decoded ? decoded->presets : CreativeKit::Presets()))
            return false;
        if (defaults.data(CreativeKit::stylesKey) != input)
            return false; // opening rewrote the store

        const CreativeKit::Presets before = kit.presets();
        kit.setPresetName(QStringLiteral("Fuzzed"));
        kit.savePreset();
        const QByteArray written = defaults.data(CreativeKit::stylesKey);
        const auto reread = PixelPresets::decode(written);
        if (!reread || reread->presets != kit.presets() || CreativeKit().presets() != kit.presets())
            return false;
        CreativeKit::Presets expected = before;
        PixelPresets::put(expected, QStringLiteral("Fuzzed"), kit.style());
        if (kit.presets() != expected)
            return false;
        const bool readWhole = decoded && decoded->whole;
        whole += readWhole ? 1 : 0;
        if (!readWhole)
            return defaults.object(aside) == QVariant(input) && defaults.data(aside) == input;
        // Nothing of what was read is gone from the new store.
        QJsonObject kept = meaning(written);
        kept.remove(QStringLiteral("Fuzzed"));
        QJsonObject old = meaning(input);
        old.remove(QStringLiteral("Fuzzed"));
        return !defaults.isStored(aside) && kept == old;
    });
    EXPECT_GT(whole, 100);
}

} // namespace
