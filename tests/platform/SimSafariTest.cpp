// The simulated Safari and Preview: Safari goes back and forward on ⌘[ and ⌘] while in front,
// and Preview's markup item shows its toolbar and then offers to hide it.

#include "platform/AXElement.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

namespace {

namespace Flag = plat::EventFlag;

// Drives the simulated Safari and Preview through injected key events and accessibility calls,
// then checks what they recorded or show. The tests share the one plat::Sim instance, and each
// starts its app before using it. The key test sends events built by this helper, which sets only
// type, key code and flags; the journal and the window list then tell which events were acted on.
// The Preview test presses a menu item through its accessibility element and reads the title
// again.
plat::Event key(std::uint16_t code, plat::EventFlags flags)
{
    plat::Event event;
    event.type = plat::EventType::keyDown;
    event.keyCode = code;
    event.flags = flags;
    return event;
}

TEST(SimSafari, BracketsGoBackAndForwardOnlyWhileSafariIsInFront)
{
    auto& sim = plat::Sim::instance();
    auto& safari = sim.safari();
    safari.start();
    sim.workspace().bringToFront(safari.app());
    // Only the first two events may leave an entry. Code 33 with shift added, code 33 without
    // modifiers and code 51 must add nothing, so the flags have to match exactly.
    for (const auto& event :
         {key(33, Flag::command), key(30, Flag::command), key(33, Flag::command | Flag::shift), key(33, 0), key(51, 0)})
        sim.events().inject(event);
    EXPECT_EQ(safari.journal(), (QStringList{"back", "forward"}));

    const auto window = sim.windows().windows(safari.app()).front();
    sim.events().inject(key(13, Flag::command));
    EXPECT_FALSE(sim.windows().isOpen(window)) << "⌘W still closes the window";

    safari.clearJournal();
    sim.workspace().bringToFront(sim.workspace().launch("com.apple.TextEdit", "TextEdit"));
    sim.events().inject(key(33, Flag::command));
    EXPECT_TRUE(safari.journal().isEmpty());
}

TEST(SimSafari, ThePageIsFocusedAtStart)
{
    auto& sim = plat::Sim::instance();
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    sim.safari().start();
    const auto focused = plat::AX::application(sim.safari().app().pid()).element(plat::AX::Attribute::focusedUIElement);
    ASSERT_TRUE(focused);
    EXPECT_EQ(*focused, sim.ax().element(sim.safari().webArea()));
    EXPECT_EQ(focused->string(plat::AX::Attribute::role), QString("AXWebArea"));
    EXPECT_EQ(focused->boolean("AXEditable"), false);
}

TEST(SimPreview, TheMarkupItemShowsTheToolbarThenOffersToHideIt)
{
    auto& sim = plat::Sim::instance();
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    auto& preview = sim.preview();
    preview.start();
    const auto bar = plat::AX::application(preview.app().pid()).element("AXMenuBar");
    ASSERT_TRUE(bar);
    // This one handle is read before and after the press, so the changed title also shows that
    // attributes are looked up at each read.
    const auto item = sim.ax().element(preview.markupItem());
    EXPECT_EQ(item.string(plat::AX::Attribute::role), QString("AXMenuItem"));
    EXPECT_EQ(item.string(plat::AX::Attribute::title), QString("Show Markup Toolbar"));
    ASSERT_EQ(item.perform(plat::AX::Action::press), plat::AX::success);
    EXPECT_TRUE(preview.isMarkupShown());
    EXPECT_EQ(item.string(plat::AX::Attribute::title), QString("Hide Markup Toolbar"));
    preview.start();
    EXPECT_TRUE(preview.isMarkupShown()) << "starting a running Preview again changes nothing";
}

} // namespace
