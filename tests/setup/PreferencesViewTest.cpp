/*
 * Drives the preferences page with simulated clicks and checks that the widget, the stored setting
 * and the simulated system behind them agree. Widgets are looked up by the object names the views
 * publish. Refusals, failures and file choices are set up on the simulator before the click that
 * meets them, and its alerts and settings pane are read afterwards. Some tests write a setting
 * directly instead, to show that open controls follow changes made elsewhere.
 */
#include "setup/BackupFixture.h"

#include "app/CenterKeys.h"
#include "platform/Appearance.h"
#include "platform/Sim.h"
#include "setup/PreferencesView.h"
#include "setup/TransferPanel.h"
#include "setup/TransferPreferencesView.h"
#include "shell/kit/Color.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/Switch.h"
#include "shell/kit/TextBlock.h"
#include "support/FileFixtures.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace setuptest;

namespace {

using Status = plat::LoginItem::Status;

class PreferencesViewTest : public BackupFixture {
protected:
    // The base goes first, because the page is built on *center, which has to exist by then.
    void SetUp() override
    {
        BackupFixture::SetUp();
        show(new PreferencesView(*center), 700);
    }

    QWidget* widget(const QString& name) { return child<QWidget>(name); }

    // Settles after the click so that callers can check the result on the next line. The ASSERT
    // macros leave only this function, so after a failed click the calling test still goes on.
    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        testsupport::settle();
    }

    QString loginDetail() { return child<TextBlock>(PreferencesView::loginDetailName)->text(); }
    plat::SimLoginItem& loginItem() { return plat::Sim::instance().loginItem(); }
};

TEST_F(PreferencesViewTest, TurningTheLoginItemOnAndOffFollowsItsStatus)
{
    auto* login = child<Switch>(PreferencesView::loginSwitchName);
    EXPECT_FALSE(login->isChecked());
    click(login);
    EXPECT_EQ(loginItem().status(), Status::enabled);
    EXPECT_TRUE(login->isChecked());
    click(login);
    EXPECT_EQ(loginItem().status(), Status::notRegistered);
    EXPECT_FALSE(login->isChecked());
    EXPECT_EQ(loginDetail(), PreferencesView::loginDetail);
    EXPECT_FALSE(widget(PreferencesView::approveName)->isVisible());
}

TEST_F(PreferencesViewTest, ALoginItemWaitingForApprovalAsksForIt)
{
    loginItem().setNeedsApproval(true);
    auto* login = child<Switch>(PreferencesView::loginSwitchName);
    // The click is taken, yet the switch stays off because the login item is not enabled while
    // approval is pending. The page offers the approve button instead and has already opened the
    // settings pane.
    click(login);
    EXPECT_FALSE(login->isChecked());
    EXPECT_TRUE(widget(PreferencesView::approveName)->isVisible());
    EXPECT_EQ(loginDetail(), PreferencesView::approvalDetail);
    const auto& shown = plat::Sim::instance().systemSettings().shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pane, plat::SimSystemSettings::loginItemsPane);

    // Closed first, because the pane opened by the switch would otherwise let the last check pass
    // even if the approve button did nothing.
    plat::Sim::instance().systemSettings().close();
    click(widget(PreferencesView::approveName));
    EXPECT_TRUE(plat::Sim::instance().systemSettings().shown());
}

TEST_F(PreferencesViewTest, AFailedLoginChangeSaysWhyAndShowsTheRealStatus)
{
    // Armed before the click that will meet it. The text passes unchanged into the alert, and the
    // switch ends up off because it shows the real status and not the click.
    loginItem().failNext("The operation couldn’t be completed.");
    click(widget(PreferencesView::loginSwitchName));
    ASSERT_EQ(plat::Sim::instance().dialogs().shown().size(), 1u);
    const plat::Alert& alert = plat::Sim::instance().dialogs().shown()[0].alert;
    EXPECT_EQ(alert.messageText, "Couldn’t change login behavior");
    EXPECT_EQ(alert.informativeText, "The operation couldn’t be completed.");
    EXPECT_FALSE(child<Switch>(PreferencesView::loginSwitchName)->isChecked());
}

TEST_F(PreferencesViewTest, HidingTheDockIconStoresItAndARefusalSnapsBack)
{
    auto* dock = child<Switch>(PreferencesView::dockSwitchName);
    ASSERT_TRUE(dock->isChecked());
    // This click succeeds and hides the icon, so the refusal below meets a request to bring it
    // back.
    click(dock);
    EXPECT_FALSE(Pref::defaults().boolean(CenterKeys::dockShow));
    EXPECT_EQ(plat::Workspace::shared().activationPolicy(), plat::ActivationPolicy::accessory);

    // From here the system refuses the change. The switch and the stored value must both stay
    // false: a stored true would claim an icon that the Dock does not show, and the alert is the
    // only trace of the attempt.
    plat::Sim::instance().workspace().setRefusesPolicyChange(true);
    click(dock);
    EXPECT_FALSE(dock->isChecked());
    EXPECT_FALSE(Pref::defaults().boolean(CenterKeys::dockShow));
    ASSERT_EQ(plat::Sim::instance().dialogs().shown().size(), 1u);
    EXPECT_EQ(plat::Sim::instance().dialogs().shown()[0].alert.messageText, "Couldn’t change Dock visibility");
    EXPECT_EQ(plat::Sim::instance().dialogs().shown()[0].alert.informativeText, "Try reopening Quorvantelis.");
}

TEST_F(PreferencesViewTest, PrimaryClickReadsControlCenterUntilWritten)
{
    auto* picker = child<PopUpButton>(PreferencesView::primaryClickName);
    EXPECT_EQ(picker->currentText(), "Control Center");
    // No click and no settling: a write from outside the page has to reach the open picker at
    // once.
    Pref::set(CenterKeys::menuClassic, true);
    EXPECT_EQ(picker->currentText(), "Full menu");
}

TEST_F(PreferencesViewTest, ChoosingDarkStoresItAndAppliesItAtOnce)
{
    auto* appearance = widget(PreferencesView::appearanceName);
    // The segments are told apart by position alone, and index 2 must be the one that stores
    // "Dark". Changing their order on the page means changing it here.
    auto segments = appearance->findChildren<QAbstractButton*>();
    ASSERT_EQ(segments.size(), 3);
    click(segments[2]);
    EXPECT_EQ(Pref::defaults().string(CenterKeys::appearance), "Dark");
    EXPECT_EQ(plat::Appearance::shared().effective(), plat::Appearance::Mode::dark);
    EXPECT_TRUE(segments[2]->isChecked());
    // A value that matches no segment must leave all three unchecked, including Dark, which was
    // checked a moment ago. An exclusive Qt button group would not allow that, as it keeps the
    // checked button down until another is checked.
    Pref::set(CenterKeys::appearance, QString("Sepia"));
    for (QAbstractButton* segment : segments)
        EXPECT_FALSE(segment->isChecked());
}

TEST_F(PreferencesViewTest, ExactlyTheStoredSymbolIsHighlighted)
{
    auto* symbols = widget(PreferencesView::symbolName);
    // Gathers every checked button instead of stopping at the first, so two highlights at once
    // would fail the comparison as well.
    auto checked = [&] {
        QStringList names;
        for (auto* button : symbols->findChildren<QAbstractButton*>())
            if (button->isChecked())
                names << button->objectName();
        return names;
    };
    EXPECT_EQ(checked(), QStringList{"signature"});
    click(symbols->findChild<QAbstractButton*>("flame.fill"));
    EXPECT_EQ(Pref::defaults().string(CenterKeys::symbol), "flame.fill");
    EXPECT_EQ(checked(), QStringList{"flame.fill"});
    // The accessible name is the symbol's name with its dots turned into spaces, so a screen
    // reader has words to read.
    EXPECT_EQ(symbols->findChild<QAbstractButton*>("bolt.horizontal.fill")->accessibleName(), "bolt horizontal fill");
    // This symbol has no button, so the old highlight must go without a new one taking its place.
    Pref::set(CenterKeys::symbol, QString("gearshape"));
    EXPECT_EQ(checked(), QStringList{});
}

TEST_F(PreferencesViewTest, TheBackupCardReportsInGreenOrRed)
{
    auto* outcome = child<TextBlock>(TransferPreferencesView::outcomeName);
    EXPECT_FALSE(outcome->isVisible());
    // The destination is queued before the click, because the export asks for it while the click
    // is handled. This folder lies outside the access scope, so the export fails and the card has
    // to show its red outcome.
    plat::Sim::instance().dialogs().chooseNext({testsupport::files::root() + "/Downloads/x.quorvantelis"});
    click(widget(TransferPreferencesView::exportName));
    EXPECT_TRUE(outcome->isVisible());
    EXPECT_EQ(outcome->text(), "This location is outside Quorvantelis’s file access scope.");
    EXPECT_EQ(outcome->color(), Color::locked().resolved());
    // The check box passes its state to the panel behind the view, so the panel is what gets asked
    // here.
    child<QCheckBox>(TransferPreferencesView::workflowsName)->setChecked(false);
    EXPECT_FALSE(window->findChild<TransferPreferencesView*>()->panel().includeWorkflows());
}

} // namespace
