// Damaged "bindings" records: every entry that decodes is registered, the others are skipped, and
// starting never rewrites what is stored.

#include "app/Pref.h"
#include "input/BindingCenter.h"
#include "platform/Sim.h"

#include "support/Mutator.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QByteArray nestJson(const QByteArray& inner, int depth)
{
    return QByteArray("{\"a\":").repeated(depth) + inner + QByteArray("}").repeated(depth);
}

TEST(BindingsFuzz, StartingReadsWhatDecodesAndStoresNothing)
{
    const QByteArray seed =
        R"({"window.fill":{"key":3,"modifiers":2304},"tools.awake":{"key":96,"modifiers":0},)"
        R"("capture.text":{"key":17,"modifiers":4608},"custom.X":{"key":4294967295,"modifiers":256}})";
    testsupport::Mutator mutator({seed, QByteArray("{}")}, 13);
    mutator.nest = nestJson;
    int restored = 0;
    testsupport::fuzz(mutator, 4000, [&](const QByteArray& input) {
        plat::Sim::instance().hotKeys().reset();
        Pref::defaults().set(QStringLiteral("bindings"), input);
        BindingCenter bindings;
        bindings.start();
        const QJsonObject stored = QJsonDocument::fromJson(input).object();
        for (auto it = bindings.saved().begin(); it != bindings.saved().end(); ++it)
            if (Chord::fromJson(stored.value(it.key())) != it.value())
                return false;
        const auto live = plat::Sim::instance().hotKeys().live().size();
        restored += bindings.saved().isEmpty() ? 0 : 1;
        bindings.stop();
        return live + size_t(bindings.conflicts().size()) == size_t(bindings.saved().size()) &&
               Pref::defaults().data(QStringLiteral("bindings")) == input;
    });
    EXPECT_GT(restored, 100);
}

} // namespace
