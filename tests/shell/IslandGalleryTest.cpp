// Renders the notch HUD floating below the menu bar and docked at a housing, expanded and
// collapsed, and checks it is drawn black. Set QUORVA_GALLERY_DIR to keep the PNGs for a look.

#include "shell/Island.h"
#include "shell/IslandCardView.h"

#include <QDir>
#include <QImage>

#include <tuple>

#include <gtest/gtest.h>

namespace {

struct Look {
    // Serves as test name, failure text and part of the PNG's file name, so it has to be unique
    // and made of letters, digits or underscores.
    const char* name;
    bool docked;
    bool expanded;
};

void PrintTo(const Look& look, std::ostream* os)
{
    *os << look.name;
}

class IslandGallery : public ::testing::TestWithParam<Look> {};

TEST_P(IslandGallery, DrawsTheBlackHud)
{
    const Look& look = GetParam();
    IslandCardView card;
    card.configure(QStringLiteral("cup.and.saucer.fill"), QStringLiteral("Keep awake"), QStringLiteral("1 hour"), true,
                   true);
    card.prepare(look.docked, look.expanded, true);
    // The card is drawn alone, with no Island to work out its width, so the test picks one for
    // each place.
    const double width = look.docked ? 254 : 190;
    card.resize(int(width), int(look.expanded ? Island::expandedHeight : Island::collapsedHeight));
    // Twice the pixels at a ratio of 2 draws the card at its normal size in finer detail: a docked
    // card 254 wide fills 508 pixels.
    QImage image(card.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels, so it is cleared first; what the card leaves unpainted
    // stays transparent in the PNG.
    image.fill(Qt::transparent);
    card.render(&image);
    // Two points are tried because the centre may fall on light text. The other is 8 pixels, or 4
    // points, above the bottom edge. One of them below 40 on the scale of 0 to 255 is enough.
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)).lightness() < 40 ||
                  image.pixelColor(image.width() / 2, image.height() - 8).lightness() < 40,
              true);
    const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        image.save(keep + QStringLiteral("/island-") + QString::fromLatin1(look.name) + QStringLiteral(".png"));
    }
}

// The mixer's microphone notices, muted and live, drawn with their symbols.
TEST(IslandGallery, DrawsTheMicrophoneNotices)
{
    for (const auto& [symbol, title, file] :
         {std::tuple{"mic.slash.fill", "Microphone muted", "muted"}, std::tuple{"mic.fill", "Microphone on", "on"}}) {
        // A new card for each notice, so nothing set for the muted one carries over.
        IslandCardView card;
        card.configure(QString::fromLatin1(symbol), QString::fromLatin1(title),
                       QStringLiteral("MacBook Pro Microphone"), false, false);
        card.prepare(true, true, true);
        card.resize(300, int(Island::expandedHeight));
        QImage image(card.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        card.render(&image);
        EXPECT_LT(image.pixelColor(image.width() / 2, image.height() - 8).lightness(), 40);
        const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            image.save(keep + QStringLiteral("/island-microphone-") + QString::fromLatin1(file) +
                       QStringLiteral(".png"));
        }
    }
}

// The four rows pair both places with both forms.
INSTANTIATE_TEST_SUITE_P(Looks, IslandGallery,
                         ::testing::Values(Look{"FloatingExpanded", false, true},
                                           Look{"FloatingCollapsed", false, false}, Look{"DockedExpanded", true, true},
                                           Look{"DockedCollapsed", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
