#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "support/Mutator.h"
#include "windows/AppWindows.h"
#include "windows/WindowGuards.h"
#include "windows/WindowKeys.h"
#include "windows/WindowPolicy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using WindowPolicy::EmptyList;

// Lists typed by the user: whatever the text, an entry appended after a comma still matches, and
// a list never names an application that has neither name nor identifier.
TEST(WindowInputFuzz, ApplicationListsOfAnyText)
{
    testsupport::Mutator mutator({"Mail, Safari", " textedit ,\n Preview,,", "com.apple.Safari", "ÉDITEUR,\t"}, 35);
    testsupport::fuzz(mutator, 5000, [](const QByteArray& bytes) {
        const QString list = QString::fromUtf8(bytes);
        const bool appended = WindowPolicy::matches(list + QStringLiteral(",Safari"), QStringLiteral("safari"),
                                                    std::nullopt, EmptyList::matchesNone);
        const bool nobody = WindowPolicy::matches(list, std::nullopt, std::nullopt, EmptyList::matchesNone);
        return appended && !nobody;
    });
}

// What another application answers is outside data: windows lists, subroles and frames of any
// type and value never crash the layer or the last-window rule, and a frame is only ever a real one.
TEST(WindowInputFuzz, WindowAttributesOfAnyTypeAndValue)
{
    auto& sim = plat::Sim::instance();
    auto& ax = sim.ax();
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    Pref::set(WindowKeys::appsQuitLast, true);
    // An accessory: the rule reads both times but never quits it, so every round reaches it.
    const plat::RunningApp app =
        sim.workspace().launch("com.example.TextEdit", "TextEdit", plat::ActivationPolicy::accessory);
    const plat::SimAX::NodeId root = ax.application(app.pid());
    const plat::SimAX::NodeId window = ax.add(root, "AXWindow");
    const plat::SimAX::NodeId other = ax.add(root, "AXWindow");
    ax.setSettable(window, "AXMinimized");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<QVariant> values{
        QVariant(),
        QVariant(true),
        QVariant(false),
        QVariant(qint64(-1)),
        QVariant(3.5),
        QVariant(nan),
        QVariant(QStringLiteral("AXStandardWindow")),
        QVariant(QStringLiteral("AXDialog")),
        QVariant(QString()),
        QVariant(QByteArray("\x00\xff", 2)),
        QVariant(QPointF(nan, 10)),
        QVariant(QPointF(-inf, inf)),
        QVariant(QSizeF(0, 10)),
        QVariant(QSizeF(-5, -5)),
        QVariant(QSizeF(nan, 10)),
        QVariant(QSizeF(300, 200)),
        QVariant(QRectF(0, 0, 10, 10)),
        QVariant::fromValue(ax.element(window)),
        QVariant::fromValue(plat::AXElement()),
        QVariantList{},
        QVariantList{QVariant::fromValue(ax.element(window))},
        QVariantList{QVariant::fromValue(ax.element(window)), QVariant::fromValue(ax.element(other))},
        QVariantList{QVariant::fromValue(ax.element(window)), QStringLiteral("AXWindow")},
        QVariantList{QVariantList{}},
    };
    const QStringList attributes{"AXWindows", "AXSubrole", "AXPosition", "AXSize", "AXMinimized"};
    std::mt19937_64 random(35);
    for (int round = 0; round < 3000; ++round) {
        for (const QString& name : attributes) {
            const QVariant& value = values[random() % values.size()];
            const plat::SimAX::NodeId target = name == "AXWindows" ? root : window;
            if (random() % 5 == 0)
                ax.removeAttribute(target, name);
            else
                ax.setAttribute(target, name, value);
        }
        for (const WindowElement& listed : qvWindows(app)) {
            if (const auto rect = listed.rect()) {
                ASSERT_GT(rect->width(), 0);
                ASSERT_GT(rect->height(), 0);
            }
            listed.apply(QRectF(nan, 0, 100, 100));
        }
        qvRestore(app, round % 2 ? RestoreScope::one : RestoreScope::all);
        WindowGuards::observeClose(app);
        plat::Clock::advance(WindowGuards::lastWindowSeconds);
        ASSERT_FALSE(app.isTerminated());
    }
    ax.clearJournal();
}

} // namespace
