#include "ReviewMovies.h"

#include "platform/MoviePlayer.h"
#include "review/ReviewPlayerView.h"
#include "support/Settle.h"

namespace {

// The player decodes pictures the size of the view in device pixels, capped; a view that shrinks
// keeps them, one that grows past them has them decoded larger.
class ReviewPlayerViewTest : public ::testing::Test {
protected:
    plat::MoviePlayer player;

    void SetUp() override
    {
        testsupport::movies::Coloured fixture;
        fixture.size = {1280, 720};
        fixture.colours = testsupport::movies::distinctColours(5);
        player.replaceItem(reviewtest::movie("wide.mp4", fixture));
        testsupport::settle();
    }
    // The width of the picture the player shows now.
    int shownWidth()
    {
        player.waitForPicture();
        player.showDue();
        return player.picture().width();
    }
};

TEST_F(ReviewPlayerViewTest, PicturesFollowTheViewsPixelsAndOnlyGrow)
{
    ReviewPlayerView view(nullptr);
    view.resize(434, 244);
    view.show();
    view.setPlayer(&player);
    const int ratio = int(view.devicePixelRatioF());
    EXPECT_EQ(view.decodedSize(), 434 * ratio);
    EXPECT_EQ(shownWidth(), 434 * ratio);

    view.resize(200, 112); // smaller: the decoder stays
    EXPECT_EQ(view.decodedSize(), 434 * ratio);

    view.resize(600, 338);
    EXPECT_EQ(view.decodedSize(), std::min(600 * ratio, ReviewPlayerView::pictureSize));
    EXPECT_EQ(shownWidth(), std::min(600 * ratio, ReviewPlayerView::pictureSize));

    view.resize(2400, 1350);
    EXPECT_EQ(view.decodedSize(), ReviewPlayerView::pictureSize);
    EXPECT_EQ(shownWidth(), ReviewPlayerView::pictureSize);
}

TEST_F(ReviewPlayerViewTest, AViewNotLaidOutWaitsForItsSize)
{
    ReviewPlayerView view(&player);
    EXPECT_EQ(view.decodedSize(), 0);
    EXPECT_FALSE(player.picturesOn());
    view.resize(300, 169);
    view.show();
    EXPECT_EQ(view.decodedSize(), 300 * int(view.devicePixelRatioF()));
    EXPECT_TRUE(player.picturesOn());

    view.setPlayer(nullptr); // a player let go decodes nothing
    EXPECT_FALSE(player.picturesOn());
    EXPECT_EQ(view.decodedSize(), 0);
}

} // namespace
