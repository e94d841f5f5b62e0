// Focusing the preferred AirDrop device: which sheets are searched, which element carries the
// name, and eight looks 0.6 s apart.

#include "capture/CaptureAX.h"

#include "app/Pref.h"
#include "capture/CaptureKeys.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/Sharing.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using plat::SimAX;
using NodeId = SimAX::NodeId;
namespace Attr = plat::AX::Attribute;

// The name most cases search for. The space inside it stays, since trimming touches only the ends
// of the setting.
const QString laptop = QStringLiteral("Kitchen Laptop");
// The second place a picker can appear. Cases pass it to open() to move the sheet there, or to
// window() to put further windows in the same application.
const QString service = plat::SimSharing::sharingViewService;

// The AirDrop sheet and the windows around it.
struct Sheets {
    plat::Sim& sim = plat::Sim::instance();
    SimAX& ax = sim.ax();

    // Shares a file through AirDrop: the sheet opens in `host`, listing the devices.
    NodeId open(const QStringList& devices, const QString& host = plat::Sharing::airDrop)
    {
        // The devices and the host must be set before perform(), because that call is what opens
        // the sheet.
        sim.sharing().setRecipients(devices);
        sim.sharing().setSheetHost(host);
        plat::Sharing::perform(*plat::Sharing::named(plat::Sharing::airDrop), {QStringLiteral("/tmp/photo.heic")});
        return sim.sharing().sheet();
    }
    // An element that can take the focus.
    NodeId focusable(NodeId parent, const QString& role, const QVariantMap& attributes)
    {
        QVariantMap all = attributes;
        // Inserted last, so it replaces any value the caller passed. Starting from false means
        // that a later true can only come from a focus set during the test.
        all.insert(Attr::focused, false);
        const NodeId node = ax.add(parent, role, all);
        // Holding the attribute is not enough to be a target: it is also marked settable, so that
        // the search can write to it.
        ax.setSettable(node, Attr::focused);
        return node;
    }
    // A window of the application, listed first among its windows.
    NodeId window(const QString& bundleId, const QString& title)
    {
        const auto running = plat::Workspace::shared().running(bundleId);
        // A running instance is reused, so the new window joins the windows that application
        // already has instead of landing in a second process.
        const auto app =
            running ? *running : sim.workspace().launch(bundleId, bundleId, plat::ActivationPolicy::accessory);
        const NodeId root = ax.application(app.pid());
        const NodeId node = ax.add(root, "AXWindow", {{Attr::title, title}});
        // With no list yet, the conversion gives an empty one, and the new window becomes its only
        // entry.
        QVariantList windows = ax.attribute(root, Attr::windows).toList();
        windows.prepend(QVariant::fromValue(ax.element(node)));
        // The list read above is a copy, so the added window shows up only once the list is
        // written back.
        ax.setAttribute(root, Attr::windows, windows);
        return node;
    }
};

struct Expected {
    // Elements whose focus is checked after the search, including those that must stay unfocused.
    std::vector<NodeId> watched;
    NodeId focused = 0; // 0: none of them
};

struct RecipientCase {
    const char* name;
    QString setting;
    // A function rather than ready data, because the node ids exist only once the elements are
    // built, inside the running test.
    std::function<Expected(Sheets&)> arrange;
};

void PrintTo(const RecipientCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecipientFocus : public ::testing::TestWithParam<RecipientCase> {};

// The sheet is arranged before the search starts, so the timing plays no part here. What varies is
// which element, if any, counts as the match.
TEST_P(RecipientFocus, FocusesTheOneElementCarryingTheName)
{
    Sheets sheets;
    sheets.sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    Pref::set(CaptureKeys::recipient, GetParam().setting);
    const Expected expected = GetParam().arrange(sheets);

    CaptureAX::focusRecipient();
    // One pause more than the number of looks: 9 x 0.6 s = 5.4 s. Cases that expect no focus
    // therefore run through every look before they are checked.
    plat::Clock::advance(CaptureAX::recipientPause * (CaptureAX::recipientAttempts + 1));

    // With focused left at 0 the comparison is false for each real node, so all of the watched
    // elements must be unfocused.
    for (NodeId node : expected.watched)
        EXPECT_EQ(sheets.ax.attribute(node, Attr::focused).toBool(), node == expected.focused)
            << sheets.ax.attribute(node, Attr::title).toString().toStdString();
    // No timer may remain, whether the search ended with a match or ran out of looks.
    EXPECT_EQ(plat::Clock::pendingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pickers, RecipientFocus,
    ::testing::Values(
        RecipientCase{"theSettingIsTrimmed", "  Kitchen Laptop \n",
                      [](Sheets& s) {
                          // The other device's row is watched too, so focusing the wrong one fails
                          // the case.
                          s.open({"Phone", laptop});
                          return Expected{{s.sim.sharing().row("Phone"), s.sim.sharing().row(laptop)},
                                          s.sim.sharing().row(laptop)};
                      }},
        RecipientCase{"letterCaseCounts", "kitchen laptop",
                      [](Sheets& s) {
                          s.open({laptop});
                          return Expected{{s.sim.sharing().row(laptop)}};
                      }},
        RecipientCase{"theElementsTextIsNotTrimmed", laptop,
                      [](Sheets& s) {
                          // Only the setting loses its outer spaces. "Kitchen Laptop " with a
                          // trailing space therefore differs from the name sought, and the row
                          // stays unfocused.
                          s.open({laptop + " "});
                          return Expected{{s.sim.sharing().row(laptop + " ")}};
                      }},
        RecipientCase{"aRowAndACellWithTheNameAreAmbiguous", laptop,
                      [](Sheets& s) {
                          s.open({laptop});
                          // Two elements of one window match here, and neither gets the focus: the
                          // search does not settle for the first.
                          const NodeId row = s.sim.sharing().row(laptop);
                          const NodeId cell = s.focusable(row, "AXCell", {{Attr::title, laptop}});
                          return Expected{{row, cell}};
                      }},
        RecipientCase{"aButtonDescribedWithTheName", laptop,
                      [](Sheets& s) {
                          const NodeId sheet = s.open({});
                          // The text carries the same name and could take the focus, but its role
                          // does not count. If it did, there would be two matches and the button
                          // would not be focused either.
                          const NodeId text = s.focusable(sheet, "AXStaticText", {{Attr::title, laptop}});
                          const NodeId button = s.focusable(sheet, "AXButton", {{Attr::description, laptop}});
                          return Expected{{text, button}, button};
                      }},
        RecipientCase{"theSharingViewServicesSheet", laptop,
                      [](Sheets& s) {
                          s.open({laptop}, service);
                          return Expected{{s.sim.sharing().row(laptop)}, s.sim.sharing().row(laptop)};
                      }},
        RecipientCase{"aServiceWindowWithoutAirDropIsNeverSearched", laptop,
                      [](Sheets& s) {
                          s.open({}, service);
                          // The window's title is the only thing that rules this row out, as its
                          // role and name would match.
                          const NodeId row = s.focusable(s.window(service, "Share"), "AXRow", {{Attr::title, laptop}});
                          return Expected{{row}};
                      }},
        RecipientCase{"everyWindowOfTheExtensionIsSearched", laptop,
                      [](Sheets& s) {
                          const NodeId row =
                              s.focusable(s.window(plat::Sharing::airDrop, "Share"), "AXRow", {{Attr::title, laptop}});
                          return Expected{{row}, row};
                      }},
        RecipientCase{
            "aRefusedFocusGoesOnToTheNextWindow", laptop,
            [](Sheets& s) {
                const NodeId sheet = s.open({laptop}, service);
                // window() puts this one ahead of the sheet, so the search meets the refusing row
                // first and must carry on to reach the other.
                const NodeId refusing = s.focusable(s.window(service, "AirDrop"), "AXRow", {{Attr::title, laptop}});
                // Every write to this row fails, so its focus stays false even though the name
                // matches.
                s.ax.setWriter(refusing, [](const QString&, const QVariant&) { return plat::AX::cannotComplete; });
                const NodeId row = s.sim.sharing().row(laptop);
                EXPECT_NE(sheet, 0u);
                return Expected{{refusing, row}, row};
            }},
        RecipientCase{"thisApplicationsOwnPicker", laptop,
                      [](Sheets& s) {
                          const QString self = plat::Workspace::shared().current().bundleIdentifier();
                          // Gives the process information the same identifier the window is opened
                          // under, so both name one application.
                          plat::Process::setInfo(QVariantMap{{"CFBundleIdentifier", self}});
                          const NodeId row = s.focusable(s.window(self, "AirDrop"), "AXRow", {{Attr::title, laptop}});
                          return Expected{{row}, row};
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

class RecipientTiming : public ::testing::Test {
protected:
    RecipientTiming()
    {
        sheets.sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        Pref::set(CaptureKeys::recipient, laptop);
        // Saving the settings leaves work on the clock. It has to run before the count below, or
        // it would be taken for part of the idle state.
        plat::Clock::advance(0); // the settings are saved
        idle = plat::Clock::pendingCount();
    }
    Sheets sheets;
    // Timers pending before any search. The tests compare with this count instead of zero, so only
    // the search's own timers matter.
    int idle = 0;
};

TEST_F(RecipientTiming, EightLooksSixTenthsApart)
{
    CaptureAX::focusRecipient();
    // The first look comes one pause after the call, so 7.5 pauses (4.5 s) lie between the seventh
    // look at 4.2 s and the eighth at 4.8 s.
    plat::Clock::advance(CaptureAX::recipientPause * 7.5);
    sheets.open({laptop});
    EXPECT_EQ(sheets.sim.sharing().focusedRecipient(), "");
    plat::Clock::advance(CaptureAX::recipientPause * 0.5 + 1e-9); // a hair past, whatever the rounding
    EXPECT_EQ(sheets.sim.sharing().focusedRecipient(), laptop) << "the eighth look finds it";
    EXPECT_EQ(plat::Clock::pendingCount(), idle);
}

TEST_F(RecipientTiming, ASheetAfterTheEighthLookStaysAsItIs)
{
    CaptureAX::focusRecipient();
    plat::Clock::advance(CaptureAX::recipientPause * CaptureAX::recipientAttempts + 1e-9);
    EXPECT_EQ(plat::Clock::pendingCount(), idle) << "the search gave up";
    sheets.open({laptop});
    // Longer than a whole search of 4.8 s, so any look still scheduled would have found the sheet
    // by now.
    plat::Clock::advance(5);
    EXPECT_EQ(sheets.sim.sharing().focusedRecipient(), "");
}

TEST_F(RecipientTiming, NoNameOrNoTrustStartsNothing)
{
    // Nothing but whitespace, which trims to an empty name.
    Pref::defaults().set(CaptureKeys::recipient, QStringLiteral(" \t\n "));
    plat::Clock::advance(0);
    CaptureAX::focusRecipient();
    EXPECT_EQ(plat::Clock::pendingCount(), idle);

    // The name is put back first, so that the missing permission is the only reason left for not
    // starting.
    Pref::defaults().set(CaptureKeys::recipient, laptop);
    plat::Clock::advance(0);
    sheets.sim.privacy().grant(plat::SimPrivacy::Service::accessibility, false);
    CaptureAX::focusRecipient();
    EXPECT_EQ(plat::Clock::pendingCount(), idle);
}

} // namespace
