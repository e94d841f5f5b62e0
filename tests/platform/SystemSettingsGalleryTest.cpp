// The simulated System Settings window as the user sees it, in light and dark: the privacy start,
// a privacy list and the login items waiting for approval, nothing clipped. Set QUORVA_GALLERY_DIR to
// keep the images for a look.

#include "platform/Appearance.h"
#include "platform/Sim.h"
#include "platform/SystemSettingsView.h"
#include "support/LayoutCheck.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Mode = plat::Appearance::Mode;
using plat::SimSystemSettings;

class SystemSettingsGallery : public ::testing::TestWithParam<Mode> {};

TEST_P(SystemSettingsGallery, ShowsEachPaneUnclipped)
{
    plat::Appearance::shared().setSystem(GetParam());
    plat::Sim::instance().loginItem().setNeedsApproval(true);
    plat::Sim::instance().loginItem().setStatus(plat::LoginItem::Status::requiresApproval);
    const struct {
        const char* name;
        SimSystemSettings::Pane pane;
    } panes[] = {
        {"start", {SimSystemSettings::privacyPane, {}}},
        {"accessibility", {SimSystemSettings::privacyPane, QStringLiteral("Privacy_Accessibility")}},
        {"login-items", {SimSystemSettings::loginItemsPane, {}}},
    };
    for (const auto& [name, pane] : panes) {
        plat::SystemSettingsView view;
        view.showPane(pane);
        view.show();
        QApplication::processEvents();
        if (const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            view.grab().save(QDir(folder).filePath(QStringLiteral("system-settings-%1-%2.png")
                                                       .arg(QLatin1String(name))
                                                       .arg(GetParam() == Mode::dark ? "dark" : "light")));
        }
        const QStringList faults = testsupport::layoutFaults(&view);
        EXPECT_TRUE(faults.isEmpty()) << name << ": " << faults.join('\n').toStdString();
    }
}

// Without a window manager there is no title bar to close it from: its own button, Escape and
// Command-W close it, and the simulated Mac then knows the pane is gone.
TEST(SystemSettingsWindow, ClosesWithItsButtonEscapeAndCommandW)
{
    const std::function<void(QWidget&)> ways[] = {
        [](QWidget& view) { view.findChild<QPushButton*>(QStringLiteral("systemSettingsDone"))->click(); },
        [](QWidget& view) { QTest::keyClick(&view, Qt::Key_Escape); },
        [](QWidget& view) { QTest::keyClick(&view, Qt::Key_W, Qt::ControlModifier); },
    };
    for (size_t way = 0; way < std::size(ways); ++way) {
        auto& settings = plat::Sim::instance().systemSettings();
        ASSERT_TRUE(settings.open(
            QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility")));
        plat::SystemSettingsView view;
        view.showPane(*settings.shown());
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        ways[way](view);
        EXPECT_FALSE(view.isVisible()) << "way " << way;
        EXPECT_FALSE(settings.shown().has_value()) << "way " << way;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, SystemSettingsGallery, ::testing::Values(Mode::light, Mode::dark),
                         [](const auto& info) { return info.param == Mode::dark ? "Dark" : "Light"; });

} // namespace
