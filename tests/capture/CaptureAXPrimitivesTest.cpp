// The steps the accessibility automations rest on: the walk's order and bounds, the searchable
// label, typed reads with their neutral results, and performing an action by name or description.

#include "capture/CaptureAXPrimitives.h"

#include "platform/Sim.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using plat::SimAX;
namespace Attr = plat::AX::Attribute;

// Titled nodes under one application.
struct Tree {
    SimAX& ax;
    qint64 pid;

    // Parent 0 stands for the application element, so a node made with it is at the top level.
    SimAX::NodeId node(SimAX::NodeId parent, const QString& title, const QString& role = "AXGroup")
    {
        return ax.add(parent ? parent : ax.application(pid), role, {{Attr::title, title}});
    }
    // Children titled prefix + 1…count.
    void fill(SimAX::NodeId parent, const QString& prefix, int count)
    {
        for (int i = 1; i <= count; ++i)
            node(parent, prefix + QString::number(i));
    }
};

// One application whose tree each test builds.
class AXTree : public ::testing::Test {
protected:
    AXTree() { sim.privacy().grant(plat::SimPrivacy::Service::accessibility); }

    SimAX::NodeId node(SimAX::NodeId parent, const QString& title, const QString& role = "AXGroup")
    {
        return tree.node(parent, title, role);
    }
    QStringList titles(const CaptureAX::Elements& elements)
    {
        QStringList found;
        // A missing or unreadable title becomes "?" and keeps its place, so an unexpected element
        // shows up in the comparison instead of vanishing from it.
        for (const auto& element : elements)
            found.append(element.string(Attr::title).value_or("?"));
        return found;
    }
    // Counts how often the children of one node were asked for, which tells whether a walk looked
    // below that node. Each comparison adds 0 or 1.
    int childReads(SimAX::NodeId of)
    {
        int reads = 0;
        for (const auto& call : ax.journal())
            reads += call.node == of && call.name == Attr::children;
        return reads;
    }

    // The order of these members matters: each one is initialised from those above it, and the
    // tree needs the process id of an application already launched.
    plat::Sim& sim = plat::Sim::instance();
    SimAX& ax = sim.ax();
    plat::RunningApp application = sim.workspace().launch("com.example.Tree", "Tree");
    Tree tree{ax, application.pid()};
};

// A tree, the two bounds of the walk and the titles expected, in order. Depth counts levels below
// the roots, so 0 means the roots alone; the limit counts each element in the result, roots
// included.
struct WalkCase {
    const char* name;
    int depth;
    int limit;
    // Builds the tree and answers the roots.
    std::function<std::vector<SimAX::NodeId>(Tree&)> build;
    QStringList walked;
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.name;
}

// Both ends are included; if `from` is above `to` the list is empty.
QStringList numbered(const QString& prefix, int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list.append(prefix + QString::number(i));
    return list;
}

class AXWalk : public AXTree, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(AXWalk, VisitsInPreOrderWithinDepthAndLimit)
{
    CaptureAX::Elements roots;
    // Keeps the order in which build() returned the roots, since the walk is expected to take them
    // in that order.
    for (SimAX::NodeId root : GetParam().build(tree))
        roots.push_back(ax.element(root));
    EXPECT_EQ(titles(CaptureAX::walk(roots, GetParam().depth, GetParam().limit)), GetParam().walked);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, AXWalk,
    ::testing::Values(WalkCase{"depthZeroGivesTheRootsOnly",
                               0,
                               2,
                               [](Tree& t) {
                                   // Both bounds show here: depth 0 leaves out the three children
                                   // of a, and limit 2 cuts off the third root, c.
                                   const auto a = t.node(0, "a");
                                   t.fill(a, "a", 3);
                                   return std::vector{a, t.node(0, "b"), t.node(0, "c")};
                               },
                               {"a", "b"}},
                      WalkCase{"limitFortyOverAHundredChildren", 1, 40,
                               [](Tree& t) {
                                   // The root takes one of the 40 places, so 39 of its 100
                                   // children follow.
                                   const auto root = t.node(0, "root");
                                   t.fill(root, "c", 100);
                                   return std::vector{root};
                               },
                               QStringList{"root"} + numbered("c", 1, 39)},
                      WalkCase{"twoRootsEachWithItsSubtree",
                               5,
                               100,
                               [](Tree& t) {
                                   // Children come before siblings: g1, below c1, is visited
                                   // before c2, and the second root waits until the whole first
                                   // subtree is done.
                                   const auto first = t.node(0, "r1");
                                   t.node(t.node(first, "c1"), "g1");
                                   t.node(first, "c2");
                                   const auto second = t.node(0, "r2");
                                   t.node(second, "d1");
                                   return std::vector{first, second};
                               },
                               {"r1", "c1", "g1", "c2", "r2", "d1"}},
                      WalkCase{"neverBelowTheDepth",
                               1,
                               100,
                               [](Tree& t) {
                                   // g1 and g2 are two levels below the root, so depth 1 leaves
                                   // them out while the walk still goes on to c2.
                                   const auto root = t.node(0, "r");
                                   t.fill(t.node(root, "c1"), "g", 2);
                                   t.node(root, "c2");
                                   return std::vector{root};
                               },
                               {"r", "c1", "c2"}},
                      WalkCase{"theLimitEndsTheWalkInsideASubtree",
                               2,
                               3,
                               [](Tree& t) {
                                   // The three places go to r, c1 and g1, so c2 is left out
                                   // although it is nearer to the root. A walk level by level
                                   // would have given r, c1, c2.
                                   const auto root = t.node(0, "r");
                                   t.fill(t.node(root, "c1"), "g", 5);
                                   t.node(root, "c2");
                                   return std::vector{root};
                               },
                               {"r", "c1", "g1"}},
                      WalkCase{"noRoots", 3, 10, [](Tree&) { return std::vector<SimAX::NodeId>{}; }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AXTree, TheWalkNeverTakesTheChildrenBeyondItsLimit)
{
    const auto root = node(0, "root");
    tree.fill(root, "c", 100);
    // Counted from 0 while the titles count from 1: kids[37] is c38. The root is the first element
    // of the walk, so c38 is its 39th and leaves one place, for which its children must be asked.
    // c39 then fills the 40th place, and nothing below it is needed.
    std::vector<SimAX::NodeId> kids;
    const auto children = ax.element(root).elements(Attr::children);
    for (const auto& child : *children)
        kids.push_back(*ax.nodeOf(child));
    // Only the reads made by the walk itself may count below.
    ax.clearJournal();

    EXPECT_EQ(CaptureAX::walk({ax.element(root)}, 2, 40).size(), 40u);
    EXPECT_EQ(childReads(kids[37]), 1) << "the 38th child is looked into";
    EXPECT_EQ(childReads(kids[38]), 0) << "the 39th child ends the walk: nothing below it is needed";
    EXPECT_EQ(childReads(kids[39]), 0) << "the 40th child is never taken";
    EXPECT_EQ(childReads(kids[40]), 0) << "the 41st child never reaches the stack";
}

struct LabelCase {
    const char* name;
    QVariantMap attributes;
    QString label;
};

void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.name;
}

class AXLabel : public AXTree, public ::testing::WithParamInterface<LabelCase> {};

// The label is title, description and identifier in that order with a blank between them, all in
// lower case. An absent part leaves its blank in place: a title alone gives "clock" and two
// blanks, and an element without any of them gives just two blanks.
TEST_P(AXLabel, JoinsTitleDescriptionAndIdentifierLowerCased)
{
    const auto item = ax.add(ax.application(application.pid()), "AXMenuBarItem", GetParam().attributes);
    EXPECT_EQ(CaptureAX::label(ax.element(item)), GetParam().label);
}

// A value that is not text is treated like a missing one: the title 12.0 leaves nothing before the
// first blank, so the label is " battery " and not "12 battery ".
INSTANTIATE_TEST_SUITE_P(
    Elements, AXLabel,
    ::testing::Values(
        LabelCase{"titleOnly", {{Attr::title, "Clock"}}, "clock  "},
        LabelCase{"identifierOnly", {{Attr::identifier, "com.apple.menuextra.Clock"}}, "  com.apple.menuextra.clock"},
        LabelCase{"allThree",
                  {{Attr::title, "Wi‑Fi"}, {Attr::description, "Wi‑Fi, Connected"}, {Attr::identifier, "WiFi"}},
                  "wi‑fi wi‑fi, connected wifi"},
        LabelCase{"aNumberCountsAsNoText", {{Attr::title, 12.0}, {Attr::description, "Battery"}}, " battery "},
        LabelCase{"nothing", {}, "  "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AXTree, ReadsGiveTheirNeutralValueForAnythingButTheirType)
{
    const auto element = node(0, "element");
    const auto other = node(0, "other");
    ax.setAttribute(element, "AXValue", 3.0);
    // One text among the elements is enough to spoil the list: the result is empty, not the one
    // element that would have been usable.
    ax.setAttribute(element, "AXList", QVariantList{QVariant::fromValue(ax.element(other)), QString("text")});
    ax.setAttribute(element, "AXLink", QVariant::fromValue(ax.element(other)));
    const plat::AXElement handle = ax.element(element);

    EXPECT_EQ(CaptureAX::string(handle, Attr::title), "element");
    EXPECT_EQ(CaptureAX::string(handle, "AXValue"), "") << "a number is no text";
    EXPECT_EQ(CaptureAX::string(handle, "AXMissing"), "");
    EXPECT_TRUE(CaptureAX::children(handle, "AXList").empty()) << "a list holding text is no element list";
    EXPECT_TRUE(CaptureAX::children(handle, Attr::title).empty());
    EXPECT_FALSE(CaptureAX::element(handle, Attr::title));
    EXPECT_EQ(CaptureAX::element(handle, "AXLink"), ax.element(other));
    // From here on the reads fail. Title and AXLink both gave a value above and must now give the
    // same neutral results as a missing attribute, so a caller can't tell the two apart.
    ax.failReads(element, "", plat::AX::cannotComplete);
    EXPECT_EQ(CaptureAX::string(handle, Attr::title), "");
    EXPECT_FALSE(CaptureAX::element(handle, "AXLink"));
}

TEST_F(AXTree, TheApplicationIsTheFirstRunningOneAndItsTimeOutCarriesOver)
{
    // Launched later under the same bundle id, so the lookup has two candidates and must take the
    // earlier one.
    const auto second = sim.workspace().launch("com.example.Tree", "Tree Again");
    const auto window = node(0, "window", "AXWindow");
    node(window, "button", "AXButton");
    ax.setAttribute(ax.application(application.pid()), Attr::focusedWindow, QVariant::fromValue(ax.element(window)));

    const auto found = CaptureAX::app("com.example.Tree");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->simulatedPid(), application.pid());
    EXPECT_NE(found->simulatedPid(), second.pid());
    // The time-out is set on the element that app() returns. The checks below follow it to the
    // focused window and on to that window's child; if it were lost on the way, a read further
    // down could wait longer than the first.
    EXPECT_EQ(found->messagingTimeout(), CaptureAX::messagingTimeout);
    // What is read through it waits no longer than the application does.
    const auto focused = CaptureAX::element(*found, Attr::focusedWindow);
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->messagingTimeout(), CaptureAX::messagingTimeout);
    const auto below = CaptureAX::children(*focused, Attr::children);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_EQ(below[0].messagingTimeout(), CaptureAX::messagingTimeout);

    EXPECT_FALSE(CaptureAX::app("com.example.Missing"));
    // Once the first has ended, the same lookup must answer with the second: the choice is made
    // among the applications running at the time of the call.
    sim.workspace().terminate(application);
    EXPECT_EQ(CaptureAX::app("com.example.Tree")->simulatedPid(), second.pid());
}

// An action offered by the element. A failing one is still listed, but performing it reports an
// error and its handler does not run.
struct Offered {
    QString name;
    QString description;
    bool fails = false;
};

struct ActionCase {
    const char* name;
    std::vector<Offered> actions;
    // Written in lower case, because names and descriptions are lowered before they are compared
    // with these.
    QStringList candidates;
    // The action that ran; empty: none.
    QString performed;
};

void PrintTo(const ActionCase& c, std::ostream* os)
{
    *os << c.name;
}

class AXAction : public AXTree, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(AXAction, PerformsTheFirstMatchingActionThatWorks)
{
    const auto element = node(0, "notification");
    QStringList ran;
    for (const Offered& offered : GetParam().actions) {
        // The name is copied into the handler, while `ran` is shared by reference, so it ends up
        // listing just the actions that really took place, in order.
        ax.addAction(element, offered.name, offered.description, [&ran, name = offered.name] { ran.append(name); });
        if (offered.fails)
            ax.failAction(element, offered.name, plat::AX::cannotComplete);
    }
    const bool performed = CaptureAX::action(ax.element(element), GetParam().candidates);
    // An empty `performed` stands for no action at all: the call must then return false and leave
    // `ran` empty.
    EXPECT_EQ(performed, !GetParam().performed.isEmpty());
    EXPECT_EQ(ran, GetParam().performed.isEmpty() ? QStringList() : QStringList{GetParam().performed});
}

// A standard action matches by its whole name or whole description, so "show menu" is no match for
// "show". A custom one matches by the words after "Name:", where "Show Details" counts for "show"
// but "Showcase" does not. The element's order decides, not the candidates': with "show" listed
// before "close", Close still runs, because the element offers it first. A failing match is passed
// over for the next one.
INSTANTIATE_TEST_SUITE_P(
    Actions, AXAction,
    ::testing::Values(
        ActionCase{"describedShow", {{"AXShowDefaultUI", "Show"}}, {"show"}, "AXShowDefaultUI"},
        ActionCase{"customWithMore", {{"Name:Show Details Target:0x0", ""}}, {"show"}, "Name:Show Details Target:0x0"},
        ActionCase{"customAlone", {{"Name:Show", ""}}, {"show"}, "Name:Show"},
        ActionCase{"notAWordOfItsOwn", {{"Name:Showcase", "Name:Showcase"}}, {"show"}, ""},
        ActionCase{"standardName", {{"AXPress", "press"}}, {"show", "axpress"}, "AXPress"},
        ActionCase{"lowerCasedBeforeComparing", {{"AXCancel", "CLEAR ALL"}}, {"clear all"}, "AXCancel"},
        ActionCase{"aLongerDescriptionIsNoMatch", {{"AXShowMenu", "show menu"}}, {"show"}, ""},
        ActionCase{"theFirstMatchInTheElementsOrder",
                   {{"AXPress", "press"}, {"Name:Close Target:0x1", ""}, {"AXShowDefaultUI", "show"}},
                   {"show", "close"},
                   "Name:Close Target:0x1"},
        ActionCase{"aFailingOneThenAWorkingOne",
                   {{"Name:Close Target:0x1", "", true}, {"Name:Close Target:0x2", ""}},
                   {"close"},
                   "Name:Close Target:0x2"},
        ActionCase{"allFail", {{"Name:Close Target:0x1", "", true}}, {"close"}, ""},
        ActionCase{"noActions", {}, {"close"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AXTree, AnElementThatCannotBeAskedHasNoActionToPerform)
{
    const auto element = node(0, "gone");
    ax.addAction(element, "AXPress", "press");
    // Taken before the node is removed, so the handle outlives what it refers to. Asking it for
    // its actions then fails, and that must count as having none, even though "axpress" would have
    // matched before.
    const plat::AXElement handle = ax.element(element);
    ax.remove(element);
    EXPECT_FALSE(CaptureAX::action(handle, {"axpress"}));
}

} // namespace
