// Every app of the simulated Mac shows its own icon in the Dock and the app lists; an app the
// simulated Mac does not know shows a tile of its own too.

#include "platform/AppIcons.h"

#include <QImage>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

QImage picture(const QString& id, const QString& name)
{
    return plat::AppIcons::forApplication(id, name).pixmap(64, 64).toImage();
}

TEST(AppIcons, EachAppOfTheSimulatedMacHasItsOwn)
{
    const std::vector<std::pair<QString, QString>> apps{
        {"com.apple.finder", "Finder"},     {"com.apple.Safari", "Safari"},
        {"com.apple.Music", "Music"},       {"com.apple.Notes", "Notes"},
        {"com.apple.mail", "Mail"},         {"com.apple.systempreferences", "System Settings"},
        {"com.apple.podcasts", "Podcasts"}, {"com.apple.Terminal", "Terminal"},
        {"com.apple.Preview", "Preview"},   {"com.example.Editor", "Editor"},
        {"com.example.Other", "Editor"}};
    std::vector<QImage> seen;
    for (const auto& [id, name] : apps) {
        const QImage image = picture(id, name);
        ASSERT_FALSE(image.isNull()) << id.toStdString();
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corners";
        EXPECT_EQ(image.pixelColor(32, 32).alpha(), 255);
        for (const QImage& other : seen)
            EXPECT_NE(image, other) << id.toStdString() << " looks like another app";
        seen.push_back(image);
    }
    EXPECT_EQ(picture("com.apple.Music", "Music"), picture("com.apple.Music", "Music")) << "the same every time";
}

} // namespace
