#include "platform/StatusBarView.h"

#include "platform/Appearance.h"
#include "platform/StatusItem.h"
#include "platform/Symbols.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using Mode = plat::Appearance::Mode;

struct BarCase {
    const char* name;
    Mode system;
    std::optional<Mode> override;
    bool darkBar;
};

void PrintTo(const BarCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatusBarLook : public ::testing::TestWithParam<BarCase> {};

TEST_P(StatusBarLook, FollowsTheSystemAppearanceWithItsItemInTheBarsInk)
{
    plat::StatusItem item;
    item.setImage(plat::Symbols::icon(QStringLiteral("pin.fill")), true);
    item.setTitle(QStringLiteral("●"));
    plat::StatusBarView bar(item);
    plat::Appearance::shared().setSystem(GetParam().system);
    plat::Appearance::shared().setOverride(GetParam().override);
    QApplication::processEvents();
    const QImage image = bar.grab().toImage();
    if (const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !keep.isEmpty())
        image.save(QDir(keep).filePath(QStringLiteral("status-bar-%1.png").arg(GetParam().name)));

    const int background = qGray(image.pixel(4, image.height() / 2));
    EXPECT_EQ(background < 80, GetParam().darkBar) << background;
    // The item's template image and marks take the bar's ink: the far side of the background.
    const QRect area = bar.buttonArea();
    int ink = background;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink =
                GetParam().darkBar ? std::max(ink, qGray(image.pixel(x, y))) : std::min(ink, qGray(image.pixel(x, y)));
    EXPECT_GT(std::abs(ink - background), 150) << ink << " on " << background;
}

INSTANTIATE_TEST_SUITE_P(Appearances, StatusBarLook,
                         ::testing::Values(BarCase{"light", Mode::light, std::nullopt, false},
                                           BarCase{"dark", Mode::dark, std::nullopt, true},
                                           BarCase{"dark_system_light_app", Mode::dark, Mode::light, true},
                                           BarCase{"light_system_dark_app", Mode::light, Mode::dark, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
