/*
 * Exercises a simulated accessibility tree through AXElement handles: hit tests, typed reads,
 * writes, actions, time-outs, and targets that refuse or have gone. The fixture builds two
 * applications with overlapping windows. Tests alter the tree by node id through SimAX and watch
 * the effect through handles made from those ids or found by position. Typed reads return an empty
 * optional on failure and give the reason through an optional error pointer, while the other calls
 * return the error code itself. The constructor grants accessibility trust first, because without
 * it reads, hit tests and actions are refused.
 */
#include "platform/AXElement.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using plat::AXElement;
using plat::SimAX;
namespace AX = plat::AX;
namespace Attr = plat::AX::Attribute;

// Takes `more` by value and inserts into that copy, so the caller's map is untouched and the given
// frame replaces any position or size already in it.
QVariantMap framed(double x, double y, double w, double h, QVariantMap more = {})
{
    more.insert(Attr::position, QPointF(x, y));
    more.insert(Attr::size, QSizeF(w, h));
    return more;
}

// Two applications: an editor with a window holding a button, and a palette whose floating
// panel overlaps the window's right half, one layer up.
class AXTest : public ::testing::Test {
protected:
    AXTest()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        editor = sim.workspace().launch("com.example.Editor", "Editor");
        palette = sim.workspace().launch("com.example.Palette", "Palette");
        // The panel is older than the window: only its layer puts it in front.
        panel = ax.add(ax.application(palette.pid()), "AXWindow", framed(300, 100, 200, 300));
        ax.setLayer(panel, 3);
        // Covers x 100 to 500 and y 100 to 400, and the panel covers x 300 to 500 over the same
        // height. A point such as (350, 200) lies in both, while (130, 125) lies in the window
        // alone.
        window = ax.add(ax.application(editor.pid()), "AXWindow", framed(100, 100, 400, 300, {{Attr::title, "Notes"}}));
        // Covers x 120 to 200 and y 120 to 150, the numbers that the edge checks rely on.
        button = ax.add(window, "AXButton", framed(120, 120, 80, 30, {{Attr::title, "Save"}}));
    }

    // Lets tests write plain double literals; elementAt() takes floats. `found` is the output, and
    // the return value is the error code.
    int hit(const AXElement& from, double x, double y, AXElement& found)
    {
        return from.elementAt(float(x), float(y), found);
    }

    plat::Sim& sim = plat::Sim::instance();
    SimAX& ax = sim.ax();
    plat::RunningApp editor, palette;
    // Zero stands for no node until the constructor fills these in.
    SimAX::NodeId window = 0, button = 0, panel = 0;
};

TEST_F(AXTest, HitTestsFindTheDeepestElementTopmostFirst)
{
    AXElement found;
    ASSERT_EQ(hit(AX::systemWide(), 130, 125, found), AX::success);
    EXPECT_EQ(found, ax.element(button));
    ASSERT_EQ(hit(AX::systemWide(), 350, 200, found), AX::success);
    EXPECT_EQ(found, ax.element(panel)) << "the higher layer covers the window";
    // Asked of one application, only its own elements count.
    ASSERT_EQ(hit(AX::application(editor.pid()), 350, 200, found), AX::success);
    EXPECT_EQ(found, ax.element(window));
    // `found` still holds the window from the query above, so the null check that follows shows
    // that a miss clears the old result.
    EXPECT_EQ(hit(AX::application(editor.pid()), 50, 50, found), AX::noValue);
    EXPECT_TRUE(found.isNull());
    // The right and bottom edges belong to what lies beyond.
    ASSERT_EQ(hit(AX::systemWide(), 199.9, 149.9, found), AX::success);
    EXPECT_EQ(found, ax.element(button));
    // The button starts at 120 and is 80 wide, so x = 200 is the first position past it and falls
    // to the window. The point (199.9, 149.9) above is still inside.
    ASSERT_EQ(hit(AX::systemWide(), 200, 125, found), AX::success);
    EXPECT_EQ(found, ax.element(window));
}

TEST_F(AXTest, ParentsAndChildrenFollowTheTreeAndCompareEqualWhenReadTwice)
{
    AXElement found;
    ASSERT_EQ(hit(AX::systemWide(), 130, 125, found), AX::success);
    const auto parent = found.element(Attr::parent);
    ASSERT_TRUE(parent);
    EXPECT_EQ(*parent, ax.element(window));
    const auto application = parent->element(Attr::parent);
    ASSERT_TRUE(application);
    EXPECT_EQ(*application, AX::application(editor.pid()));
    EXPECT_EQ(application->string(Attr::role), AX::Role::application);
    EXPECT_EQ(application->string(Attr::title), QString("Editor"));
    int error = AX::success;
    // An application is the top of its tree. Asking for its parent is an unsupported attribute,
    // not a successful read of nothing.
    EXPECT_FALSE(application->element(Attr::parent, &error));
    EXPECT_EQ(error, AX::attributeUnsupported);

    const auto children = parent->elements(Attr::children);
    ASSERT_TRUE(children);
    ASSERT_EQ(children->size(), 1u);
    // The two handles come from separate queries, so equality has to compare the element they
    // refer to and not the handle objects.
    EXPECT_EQ(children->front(), found);
    AXElement again;
    hit(AX::systemWide(), 130, 125, again);
    EXPECT_EQ(again, found);
    qint64 pid = 0;
    ASSERT_EQ(found.pid(pid), AX::success);
    EXPECT_EQ(pid, editor.pid());
}

TEST_F(AXTest, TypedReadsAnswerOnlyTheirTypeAndSayWhy)
{
    const AXElement save = ax.element(button);
    int error = 0;
    EXPECT_EQ(save.string(Attr::title, &error), QString("Save"));
    EXPECT_EQ(error, AX::success);
    // The title exists but is text, so a read as another type answers failure. That keeps it apart
    // from an attribute the element lacks (attributeUnsupported) and one that is present but empty
    // (noValue).
    EXPECT_FALSE(save.boolean(Attr::title, &error));
    EXPECT_EQ(error, AX::failure);
    EXPECT_EQ(save.point(Attr::position), QPointF(120, 120));
    EXPECT_EQ(save.size(Attr::size), QSizeF(80, 30));
    EXPECT_FALSE(save.string("AXValue", &error));
    EXPECT_EQ(error, AX::attributeUnsupported);
    // An invalid QVariant makes the attribute exist without a value, which changes the answer from
    // attributeUnsupported to noValue.
    ax.setAttribute(button, "AXValue", QVariant());
    EXPECT_FALSE(save.string("AXValue", &error));
    EXPECT_EQ(error, AX::noValue);
    ax.setAttribute(button, "AXEnabled", true);
    EXPECT_EQ(save.boolean("AXEnabled"), true);
    ax.setAttribute(button, "AXValue", 3);
    // The attribute was stored as an int; number() converts it to a double.
    EXPECT_EQ(save.number("AXValue"), 3.0);
    ax.setAttribute(button, "AXURL", QUrl("file:///Users/me/a.txt"));
    EXPECT_EQ(save.url("AXURL"), QUrl("file:///Users/me/a.txt"));
    ax.setAttribute(button, "AXFrame", QRectF(1, 2, 3, 4));
    EXPECT_EQ(save.rect("AXFrame"), QRectF(1, 2, 3, 4));
    QStringList names;
    ASSERT_EQ(save.attributeNames(names), AX::success);
    // The fixture never set a parent attribute. It follows from the button's place in the tree and
    // must be listed all the same.
    EXPECT_TRUE(names.contains(Attr::parent));
    EXPECT_TRUE(names.contains(Attr::title));
}

TEST_F(AXTest, InjectedReadFailuresAnswerTheirErrorUntilCleared)
{
    const AXElement save = ax.element(button);
    int error = 0;
    ax.failReads(button, Attr::title, AX::cannotComplete);
    EXPECT_FALSE(save.string(Attr::title, &error));
    EXPECT_EQ(error, AX::cannotComplete);
    EXPECT_TRUE(save.string(Attr::role));
    // With no attribute named, the failure applies to the element as a whole, so the role and the
    // parent stop answering too.
    ax.failReads(button, {}, AX::failure);
    EXPECT_FALSE(save.string(Attr::role, &error));
    EXPECT_EQ(error, AX::failure);
    EXPECT_FALSE(save.element(Attr::parent));
    // The failure for the whole element and the one for the title are separate, and each is
    // cleared by injecting success in its place.
    ax.failReads(button, {}, AX::success);
    ax.failReads(button, Attr::title, AX::success);
    EXPECT_EQ(save.string(Attr::title), QString("Save"));
}

TEST_F(AXTest, WritesNeedASettableAttribute)
{
    const AXElement notes = ax.element(window);
    // Starts as true so that the false below can only have been written by isSettable().
    bool settable = true;
    ASSERT_EQ(notes.isSettable(Attr::position, settable), AX::success);
    EXPECT_FALSE(settable);
    // The position can be read, yet writing it is refused until the node marks it as settable.
    EXPECT_EQ(notes.set(Attr::position, QPointF(0, 0)), AX::attributeUnsupported);
    ax.setSettable(window, Attr::position);
    ASSERT_EQ(notes.isSettable(Attr::position, settable), AX::success);
    EXPECT_TRUE(settable);
    EXPECT_EQ(notes.set(Attr::position, QPointF(10, 40)), AX::success);
    // Reads the node through the simulator instead of the handle, which proves that the write
    // reached the tree.
    EXPECT_EQ(ax.attribute(window, Attr::position), QVariant(QPointF(10, 40)));
    // A missing attribute is an error, not a successful answer of "not settable".
    EXPECT_EQ(notes.isSettable("AXNothing", settable), AX::attributeUnsupported);
}

TEST_F(AXTest, ActionsAreListedDescribedAndPerformedWithTheirEffect)
{
    int pressed = 0;
    // The counter shows whether the effect really ran, which the returned code alone would not.
    ax.addAction(button, AX::Action::press, "press", [&] { ++pressed; });
    const AXElement save = ax.element(button);
    QStringList names;
    ASSERT_EQ(save.actionNames(names), AX::success);
    EXPECT_EQ(names, QStringList{AX::Action::press});
    QString description;
    ASSERT_EQ(save.actionDescription(AX::Action::press, description), AX::success);
    EXPECT_EQ(description, "press");
    EXPECT_EQ(save.perform(AX::Action::press), AX::success);
    EXPECT_EQ(pressed, 1);
    // No such action was added to the button, so the call is refused and the press count stays at
    // 1.
    EXPECT_EQ(save.perform("AXRaise"), AX::actionUnsupported);
    EXPECT_EQ(pressed, 1);

    // An application that refuses the action answers its error and does nothing.
    ax.failAction(button, AX::Action::press, AX::cannotComplete);
    EXPECT_EQ(save.perform(AX::Action::press), AX::cannotComplete);
    EXPECT_EQ(pressed, 1);
    // Injecting success lifts the refusal. The action and its effect stayed registered meanwhile,
    // so the next press counts again.
    ax.failAction(button, AX::Action::press, AX::success);
    EXPECT_EQ(save.perform(AX::Action::press), AX::success);
    EXPECT_EQ(pressed, 2);
}

TEST_F(AXTest, ASlowApplicationFailsAtTheTimeOutAtOnceAndIsJournaledAsBlocked)
{
    AXElement app = AX::application(editor.pid());
    EXPECT_EQ(app.messagingTimeout(), AX::defaultTimeout);
    ax.setLatency(editor.pid(), 0.01);
    ASSERT_EQ(app.setMessagingTimeout(0.025), AX::success);
    EXPECT_TRUE(app.string(Attr::title));
    // The answer takes 0.01, within the time-out of 0.025, so the journal holds the latency
    // itself.
    EXPECT_DOUBLE_EQ(ax.journal().back().blocked, 0.01);

    ax.setLatency(editor.pid(), 0.2);
    int error = 0;
    EXPECT_FALSE(app.string(Attr::title, &error));
    EXPECT_EQ(error, AX::cannotComplete);
    // The latency of 0.2 exceeds the time-out, so the caller is blocked for just the 0.025 it was
    // willing to wait.
    EXPECT_DOUBLE_EQ(ax.journal().back().blocked, 0.025);
    // Another handle on the same application keeps its own (default) time-out.
    EXPECT_TRUE(AX::application(editor.pid()).string(Attr::title));

    ax.setLatency(editor.pid(), SimAX::unresponsive);
    AXElement found;
    EXPECT_EQ(app.elementAt(130, 125, found), AX::cannotComplete);
    EXPECT_EQ(AX::systemWide().elementAt(130, 125, found), AX::cannotComplete);
    // The longest wait is that of the system-wide hit test, which has no time-out of its own and
    // used up the default. The handle with 0.025 gave up far earlier.
    EXPECT_DOUBLE_EQ(ax.longestBlock(), AX::defaultTimeout);
    // The system-wide element sets the default of every handle without its own.
    AXElement systemWide = AX::systemWide();
    ASSERT_EQ(systemWide.setMessagingTimeout(0.5), AX::success);
    EXPECT_EQ(AX::application(palette.pid()).messagingTimeout(), 0.5);
    // A time-out set on the handle itself outlives a later change of the default.
    EXPECT_EQ(app.messagingTimeout(), 0.025);
    EXPECT_EQ(app.setMessagingTimeout(-1), AX::illegalArgument);
}

TEST_F(AXTest, WithoutTrustEveryCallIsRefused)
{
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility, false);
    int error = 0;
    EXPECT_FALSE(ax.element(button).string(Attr::title, &error));
    EXPECT_EQ(error, AX::apiDisabled);
    AXElement found;
    EXPECT_EQ(AX::systemWide().elementAt(130, 125, found), AX::apiDisabled);
    // This test never adds a press action, yet the answer is apiDisabled and not
    // actionUnsupported: trust is checked before the action is looked up.
    EXPECT_EQ(ax.element(button).perform(AX::Action::press), AX::apiDisabled);
}

TEST_F(AXTest, GoneElementsAndApplicationsAnswerNoMore)
{
    const AXElement save = ax.element(button);
    // Removing the window takes the button inside it along. The handle survives but answers
    // invalidElement from now on.
    ax.remove(window);
    int error = 0;
    EXPECT_FALSE(save.string(Attr::title, &error));
    EXPECT_EQ(error, AX::invalidElement);
    AXElement found;
    EXPECT_EQ(AX::systemWide().elementAt(130, 125, found), AX::noValue);

    const AXElement floating = ax.element(panel);
    // Ending the application gives cannotComplete, where a removed element of a running one gave
    // invalidElement: here there is nobody left to answer.
    sim.workspace().terminate(palette);
    EXPECT_FALSE(floating.string(Attr::role, &error));
    EXPECT_EQ(error, AX::cannotComplete);
    EXPECT_EQ(AX::systemWide().elementAt(350, 200, found), AX::noValue);
    // A default-constructed handle refers to nothing, so the call itself is at fault and the error
    // is illegalArgument.
    EXPECT_EQ(AXElement().string(Attr::role, &error), std::nullopt);
    EXPECT_EQ(error, AX::illegalArgument);
}

TEST_F(AXTest, ControlCentersExtrasSitInTheMenuBarOfTheMainScreen)
{
    const auto extras = plat::scene::controlCenter();
    const SimAX::NodeId sound = extras.item("com.apple.menuextra.sound");
    // Zero means that the item was not found, and the test stops here because the position read
    // below needs a real node.
    ASSERT_NE(sound, 0u);
    // Takes the position from the node instead of assuming a layout, and goes 4 points in from the
    // corner so that the hit falls inside the item.
    const QPointF at = ax.attribute(sound, Attr::position).toPointF() + QPointF(4, 4);
    AXElement found;
    ASSERT_EQ(AX::systemWide().elementAt(float(at.x()), float(at.y()), found), AX::success);
    EXPECT_EQ(found, ax.element(sound));
    EXPECT_EQ(found.string(Attr::description), QString("Sound"));
    EXPECT_EQ(found.string(Attr::role), AX::Role::menuBarItem);
    qint64 pid = 0;
    found.pid(pid);
    EXPECT_EQ(pid, extras.app.pid());
    EXPECT_EQ(plat::scene::controlCenter().app, extras.app) << "a second build reuses the running owner";
}

} // namespace
