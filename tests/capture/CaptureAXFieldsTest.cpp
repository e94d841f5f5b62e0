// Whether Delete may navigate Safari (its focused element read within 0.04 s), and Preview's
// markup toolbar shown only while Preview is in front.

#include "capture/CaptureAX.h"

#include "platform/Sim.h"
#include "platform/Workspace.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

using plat::SimAX;
namespace Attr = plat::AX::Attribute;

// One state of Safari's focus together with the expected answer. The name also becomes the test's
// suffix, so it must be unique in the table and hold only characters allowed in a test name.
struct FieldCase {
    const char* name;
    // Moves Safari's focus or changes what it answers.
    std::function<void(plat::SimSafari&, SimAX&)> arrange;
    // The expected answer of canNavigate(): true where the focus is known to be outside editable
    // text.
    bool navigates;
};

// GoogleTest finds this overload through the namespace of FieldCase, so it must stay beside the
// type. Without it a failure would print the parameter as raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class SafariField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SafariField, NavigatesOnlyOutsideEditableText)
{
    auto& sim = plat::Sim::instance();
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    sim.safari().start();
    // Must follow start(): the cases use the web area, the address field and the process id of a
    // running Safari.
    GetParam().arrange(sim.safari(), sim.ax());
    EXPECT_EQ(CaptureAX::canNavigate(sim.safari().app()), GetParam().navigates);
    // Checked for each case, so a right answer that came too late still fails. It matters most for
    // the hanging Safari, where only the time-out ends the wait.
    EXPECT_LE(sim.ax().longestBlock(), CaptureAX::fieldCheckTimeout);
}

const QString editable = QStringLiteral("AXEditable");

// Two kinds of doubt are decided in opposite ways. If the focused element is known but its
// AXEditable is missing, of another type or unreadable, it counts as not editable and navigation
// is allowed. If the focus itself is missing, is no element or comes too late, navigation is
// refused. A text area is refused without having the attribute at all. The latencies 0.039 and
// 0.041 stand on either side of the 0.04 s limit.
INSTANTIATE_TEST_SUITE_P(
    Focus, SafariField,
    ::testing::Values(
        FieldCase{"thePage", [](plat::SimSafari&, SimAX&) {}, true},
        FieldCase{"aPageWithoutTheAttribute",
                  [](plat::SimSafari& s, SimAX& ax) { ax.removeAttribute(s.webArea(), editable); }, true},
        FieldCase{"aPageAnsweringAnotherType",
                  [](plat::SimSafari& s, SimAX& ax) { ax.setAttribute(s.webArea(), editable, QString("no")); }, true},
        FieldCase{"aPageWhoseEditableCannotBeRead",
                  [](plat::SimSafari& s, SimAX& ax) { ax.failReads(s.webArea(), editable, plat::AX::cannotComplete); },
                  true},
        FieldCase{"aLink",
                  [](plat::SimSafari& s, SimAX& ax) {
                      // An explicit false, unlike the cases above, where the attribute is absent,
                      // of the wrong type or unreadable.
                      s.focus(ax.add(s.webArea(), "AXLink", {{editable, false}}));
                  },
                  true},
        FieldCase{"theAddressField", [](plat::SimSafari& s, SimAX&) { s.focus(s.addressField()); }, false},
        FieldCase{"anEditableGroup", [](plat::SimSafari& s, SimAX&) { s.focus(s.editableGroup()); }, false},
        FieldCase{"aTextArea", [](plat::SimSafari& s, SimAX& ax) { s.focus(ax.add(s.webArea(), "AXTextArea")); },
                  false},
        FieldCase{"nothingFocused", [](plat::SimSafari& s, SimAX&) { s.focus(0); }, false},
        FieldCase{"aFocusThatIsNoElement",
                  [](plat::SimSafari& s, SimAX& ax) {
                      // The value goes on the application element, where the focus is asked for.
                      // It holds text instead of an element, which has to count as no focus.
                      ax.setAttribute(ax.application(s.app().pid()), Attr::focusedUIElement, QString("page"));
                  },
                  false},
        FieldCase{"safariAnswersJustInTime", [](plat::SimSafari& s, SimAX& ax) { ax.setLatency(s.app().pid(), 0.039); },
                  true},
        FieldCase{"safariTooSlowForTheTap", [](plat::SimSafari& s, SimAX& ax) { ax.setLatency(s.app().pid(), 0.041); },
                  false},
        FieldCase{"safariHangs",
                  [](plat::SimSafari& s, SimAX& ax) { ax.setLatency(s.app().pid(), SimAX::unresponsive); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafariFieldTrust, WithoutAccessibilityNothingNavigates)
{
    auto& sim = plat::Sim::instance();
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    sim.safari().start();
    // Withdrawn only after Safari has started with its page focused, the state that allows
    // navigation in the table above. The missing permission is thus the one reason left for the
    // refusal.
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility, false);
    EXPECT_FALSE(CaptureAX::canNavigate(sim.safari().app()));
}

class PreviewMarkup : public ::testing::Test {
protected:
    PreviewMarkup() { sim.privacy().grant(plat::SimPrivacy::Service::accessibility); }
    plat::Sim& sim = plat::Sim::instance();
    // Bound from sim, so it must stay declared after it: members are initialised in order of
    // declaration.
    plat::SimPreview& preview = sim.preview();
};

TEST_F(PreviewMarkup, AScreenshotOpenedInPreviewGetsTheToolbar)
{
    const QString path = testsupport::FreshWorld::home() + QStringLiteral("/Screenshot.png");
    // Creates an empty file, so that the path names something real; the temporary QFile closes it
    // at the end of the statement.
    QFile(path).open(QIODevice::WriteOnly);
    const QString application = preview.install();
    // Starts as something other than the empty string that stands for success, so a callback that
    // does not come fails the check instead of passing it.
    QString error = QStringLiteral("not answered");
    plat::Workspace::shared().openFiles({path}, application, nullptr,
                                        [&](const auto&, const QString& e) { error = e; });
    testsupport::settle();
    ASSERT_EQ(error, "");
    // markup() does nothing unless Preview is in front, so going on without this would only give a
    // misleading failure below.
    ASSERT_TRUE(preview.app().isActive());
    EXPECT_EQ(preview.opened(), QStringList{path});

    CaptureAX::markup(preview.app());
    EXPECT_TRUE(preview.isMarkupShown());
    CaptureAX::markup(preview.app());
    EXPECT_TRUE(preview.isMarkupShown()) << "the item now hides it: no such item, nothing pressed";
}

TEST_F(PreviewMarkup, PreviewInTheBackgroundIsLeftAlone)
{
    preview.start();
    // Bringing Finder forward is what sends Preview to the background while it keeps running.
    sim.workspace().bringToFront(sim.workspace().launch("com.apple.finder", "Finder"));
    ASSERT_FALSE(preview.app().isActive());
    // Drops what the set-up left in the journal, so that the final check sees only the calls of
    // markup(). An empty journal then shows that Preview was not even asked for its menus, let
    // alone pressed.
    sim.ax().clearJournal();
    CaptureAX::markup(preview.app());
    EXPECT_FALSE(preview.isMarkupShown());
    EXPECT_TRUE(sim.ax().journal().empty());
}

// One form of Preview's menu: the title put on the real markup item, whether the application
// offers a menu bar, and whether the toolbar must be visible afterwards.
struct MenuCase {
    const char* name;
    QString title;
    bool menuBar;
    bool shown;
};

void PrintTo(const MenuCase& c, std::ostream* os)
{
    *os << c.name;
}

// PreviewMarkup is already a test class, so only the parameter interface is added. TestWithParam
// would bring in a second testing::Test base and make the class ambiguous.
class PreviewMenu : public PreviewMarkup, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(PreviewMenu, ShowsTheToolbarThroughItsItemAlone)
{
    preview.start();
    sim.workspace().bringToFront(preview.app());
    // The item keeps its effect whatever it is called, so the toolbar appears exactly when the
    // title was accepted.
    sim.ax().setAttribute(preview.markupItem(), Attr::title, GetParam().title);
    if (!GetParam().menuBar)
        sim.ax().removeAttribute(sim.ax().application(preview.app().pid()), QStringLiteral("AXMenuBar"));
    CaptureAX::markup(preview.app());
    EXPECT_EQ(preview.isMarkupShown(), GetParam().shown);
}

// The whole title has to match, ignoring case: "Show Markup" is only the beginning of it and is
// left alone.
INSTANTIATE_TEST_SUITE_P(Items, PreviewMenu,
                         ::testing::Values(MenuCase{"theItem", "Show Markup Toolbar", true, true},
                                           MenuCase{"anyCase", "SHOW MARKUP TOOLBAR", true, true},
                                           MenuCase{"anotherItem", "Show Markup", true, false},
                                           MenuCase{"noMenuBar", "Show Markup Toolbar", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
