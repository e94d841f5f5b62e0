/*
 * Feeds random input to the window code and checks properties that must hold whatever comes in.
 * Three kinds of input are covered: typed application lists, attributes of another application's
 * windows, and mouse and key events over such elements. The last two tests keep their simulated
 * application for thousands of rounds and change a little in each, so odd states pile up and meet
 * in combination. Both draw from generators with fixed seeds, so the same sequence comes again on
 * the next run.
 */
#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "support/Mutator.h"
#include "windows/AppWindows.h"
#include "windows/WindowGuards.h"
#include "windows/WindowKeys.h"
#include "windows/WindowModule.h"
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
        // Bytes that are not valid UTF-8 turn into replacement characters, so each mutation still
        // yields a string to test.
        const QString list = QString::fromUtf8(bytes);
        // Whatever the text ends in, the comma closes that entry and Safari starts a new one.
        // Asking for it in lower case also checks that case is ignored.
        const bool appended = WindowPolicy::matches(list + QStringLiteral(",Safari"), QStringLiteral("safari"),
                                                    std::nullopt, EmptyList::matchesNone);
        // matchesNone matters here: with matchesAll an empty text would stand for every
        // application, and the mutations may well produce one.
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
    // Right and wrong types share one pool, so an attribute can get a string, a number, a point
    // with NaN or a list with something else in it. The byte array states its length because it
    // starts with a zero byte, which would otherwise end it.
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
            // The list of windows is an attribute of the application element; the other four
            // belong to the window.
            const plat::SimAX::NodeId target = name == "AXWindows" ? root : window;
            if (random() % 5 == 0)
                ax.removeAttribute(target, name);
            else
                ax.setAttribute(target, name, value);
        }
        for (const WindowElement& listed : qvWindows(app)) {
            if (const auto rect = listed.rect()) {
                // A comparison with NaN is false, so a rectangle with a NaN side fails here as
                // well, not only an empty or negative one.
                ASSERT_GT(rect->width(), 0);
                ASSERT_GT(rect->height(), 0);
            }
            listed.apply(QRectF(nan, 0, 100, 100));
        }
        qvRestore(app, round % 2 ? RestoreScope::one : RestoreScope::all);
        WindowGuards::observeClose(app);
        // Lets the delayed second look of observeClose() run; without moving the clock only its
        // first reading would be exercised.
        plat::Clock::advance(WindowGuards::lastWindowSeconds);
        ASSERT_FALSE(app.isTerminated());
    }
    ax.clearJournal();
}

// Another application's answers under the pointer and the events of the tap, both of any shape:
// the handler never crashes, never swallows a move or a flags change, and swallows an up only
// after it swallowed the down of that button.
TEST(WindowInputFuzz, EventsOverElementsOfAnyShape)
{
    auto& sim = plat::Sim::instance();
    auto& ax = sim.ax();
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    // Switches many features on together, so one event can meet several of them. The list type is
    // spelled out because the values mix booleans and strings.
    for (const auto& [key, value] :
         std::initializer_list<std::pair<QString, QVariant>>{{WindowKeys::green, true},
                                                             {WindowKeys::yellow, true},
                                                             {WindowKeys::red, QStringLiteral("Block close")},
                                                             {WindowKeys::poof, true},
                                                             {WindowKeys::drag, QStringLiteral("⌃⌘")},
                                                             {WindowKeys::raise, true},
                                                             {WindowKeys::focus, true},
                                                             {WindowKeys::dockExpose, true},
                                                             {WindowKeys::dockMiddle, QStringLiteral("Hide")},
                                                             {WindowKeys::appsRestore, QStringLiteral("First")},
                                                             {WindowKeys::protect, QStringLiteral("Double tap")}})
        Pref::set(key, value);
    const plat::RunningApp app = sim.workspace().launch("com.example.TextEdit", "TextEdit");
    sim.workspace().bringToFront(app);
    plat::SimAX::NodeId window = sim.windows().open(app, {});
    plat::SimAX::NodeId button = sim.windows().button(window, plat::SimWindows::Button::close);
    WindowModule module;
    module.start();

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Built once: the elements in it name the first window and its close button, and go on doing
    // so after a later round has opened a new window. Attributes can then also refer to a window
    // that is gone.
    const std::vector<QVariant> values{
        QVariant(),
        QVariant(true),
        QVariant(false),
        QVariant(qint64(7)),
        QVariant(nan),
        QVariant(QStringLiteral("AXCloseButton")),
        QVariant(QStringLiteral("AXZoomButton")),
        QVariant(QStringLiteral("AXMinimizeButton")),
        QVariant(QStringLiteral("AXFullScreenButton")),
        QVariant(QStringLiteral("AXWindow")),
        QVariant(QStringLiteral("AXApplicationDockItem")),
        QVariant(QPointF(nan, 10)),
        QVariant(QPointF(100, 100)),
        QVariant(QSizeF(-5, -5)),
        QVariant(QSizeF(800, 600)),
        QVariant::fromValue(ax.element(window)),
        QVariant::fromValue(ax.element(button)),
        QVariant::fromValue(plat::AXElement()),
        QVariantList{},
    };
    const QStringList attributes{"AXSubrole", "AXRole", "AXEnabled", "AXWindow", "AXFullScreen", "AXURL"};
    const plat::EventType types[] = {
        plat::EventType::leftMouseDown, plat::EventType::leftMouseUp, plat::EventType::otherMouseDown,
        plat::EventType::otherMouseUp,  plat::EventType::mouseMoved,  plat::EventType::flagsChanged,
        plat::EventType::scrollWheel,   plat::EventType::keyDown,     plat::EventType::keyUp};
    // Control with Command is the drag combination set above. The same with Shift, and Command
    // alone, are near misses of it; Command alone also serves for ⌘W.
    const plat::EventFlags flags[] = {
        0, plat::EventFlag::alternate, plat::EventFlag::control | plat::EventFlag::command,
        plat::EventFlag::control | plat::EventFlag::command | plat::EventFlag::shift, plat::EventFlag::command};
    std::mt19937_64 random(37);
    for (int round = 0; round < 4000; ++round) {
        const plat::SimAX::NodeId target = random() % 2 ? button : window;
        const QString& name = attributes[random() % attributes.size()];
        if (random() % 5 == 0)
            ax.removeAttribute(target, name);
        else
            ax.setAttribute(target, name, values[random() % values.size()]);
        ax.setSettable(window, "AXPosition", random() % 4 != 0);

        plat::Event event;
        event.type = types[random() % std::size(types)];
        event.flags = flags[random() % std::size(flags)];
        event.location = QPointF(double(random() % 1000), double(random() % 800));
        event.buttonNumber = int(random() % 4);
        // Half the rounds, and a few more by chance, use 13, the W key on macOS, so ⌘W comes up
        // often among the random keys.
        event.keyCode = std::uint16_t(random() % 2 ? 13 : random() % 128);
        event.autorepeat = random() % 3 == 0;
        // The remainder becomes an int before 4 is taken off, which gives -4 to 4. In the unsigned
        // type 0 - 4 would wrap round to a huge positive number.
        event.scrollDeltaY = double(int(random() % 9) - 4);
        event.scrollIsContinuous = random() % 2;
        const plat::EventType up = event.type == plat::EventType::leftMouseUp    ? plat::EventType::leftMouseUp
                                   : event.type == plat::EventType::otherMouseUp ? plat::EventType::otherMouseUp
                                                                                 : plat::EventType::null;
        // Asked before handle(), since handling the up may end the hold; afterwards the answer
        // would no longer tell whether the down had been swallowed.
        const bool held = up != plat::EventType::null && module.isHolding(up);
        const bool swallowed = module.handle(event.type, event);
        if (event.type == plat::EventType::mouseMoved || event.type == plat::EventType::flagsChanged)
            ASSERT_FALSE(swallowed);
        // Equality checks both directions: an up without a swallowed down passes through, and one
        // whose down was swallowed must not get out alone.
        if (up != plat::EventType::null)
            ASSERT_EQ(swallowed, held);
        if (round % 16 == 0) {
            // Every 16 rounds, 250 times in all, time moves on, so work waiting on a timer runs in
            // between the events.
            plat::Clock::advance(0.3);
            sim.workspace().bringToFront(app);
            // A ⌘W let through closes it: the rounds go on over a new one.
            if (!sim.windows().isOpen(window)) {
                window = sim.windows().open(app, {});
                button = sim.windows().button(window, plat::SimWindows::Button::close);
            }
        }
    }
    module.stop();
    ax.clearJournal();
}

} // namespace
