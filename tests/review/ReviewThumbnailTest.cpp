// The gallery's tiles driven by the pointer: the poster 0.15 into the movie, skimming through the
// 36 strips of a tile, late frames dropped, the badges and the range line, and the lazy grid that
// makes tiles (and asks for posters) only in view.

#include "ReviewPageFixture.h"

#include "review/ReviewEngine.h"
#include "review/ReviewGalleryView.h"
#include "review/ReviewPoster.h"
#include "review/ReviewThumbnailView.h"
#include "shell/kit/Color.h"
#include "shell/kit/TextBlock.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThreadPool>

#include <cmath>

namespace fx = testsupport::files;
namespace mv = testsupport::movies;
using namespace reviewtest;

namespace {

// 36 frames at 5 fps: strip n of a tile stands for frame n exactly.
constexpr double stripSeconds = 36 / 5.0;

class ReviewThumbnailTest : public ReviewPageFixture {
protected:
    QList<QColor> frames = mv::distinctColours(36);

    QString strips(const QString& name = QStringLiteral("strips.mp4"))
    {
        mv::Coloured fixture;
        fixture.fps = 5;
        fixture.colours = frames;
        return movie(name, fixture);
    }
    ReviewGalleryView* gallery(QSize size = {760, 600}, bool settling = true)
    {
        return show(new ReviewGalleryView(review), size, settling);
    }
    ReviewThumbnailView* firstTile(ReviewGalleryView* view) const
    {
        const QList<ReviewThumbnailView*> tiles = view->tiles();
        EXPECT_FALSE(tiles.isEmpty());
        return tiles.isEmpty() ? nullptr : tiles.front();
    }
    // Moves the pointer (no button held) to `x` across the tile's picture, halfway down.
    static void hover(ReviewThumbnailView* tile, int x)
    {
        const QRect picture = tile->pictureRect();
        QTest::mouseMove(tile, QPoint(picture.left() + x, picture.center().y()));
    }
    // Which of the 36 frames an image shows; -1 for none.
    int frameOf(const QImage& image) const
    {
        if (image.isNull())
            return -1;
        for (int i = 0; i < frames.size(); ++i)
            if (mv::near(middle(image), frames[i]))
                return i;
        return -1;
    }
};

TEST_F(ReviewThumbnailTest, APosterIsTheFrameAFifteenthIntoTheMovieAndTheBadgeItsDuration)
{
    add({strips()});
    ReviewThumbnailView* tile = firstTile(gallery());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(frameOf(tile->poster().image()), 5); // 0.15 × 7.2 s = 1.08 s, the frame shown at 1.0 s
    EXPECT_EQ(tile->timeBadge(), ReviewEngine::clock(stripSeconds, false));
    EXPECT_EQ(tile->poster().slot(), -1);
}

TEST_F(ReviewThumbnailTest, ATenMinuteMovieShowsTheFrameNearOneMinuteThirty)
{
    // One frame a second, all alike but the three around 1:30.
    const QColor marked(20, 200, 40), plain(40, 40, 200);
    mv::Coloured fixture;
    fixture.fps = 1;
    for (int second = 0; second < 600; ++second)
        fixture.colours << (second >= 89 && second <= 91 ? marked : plain);
    add({movie(QStringLiteral("ten minutes.mp4"), fixture)});
    ReviewThumbnailView* tile = firstTile(gallery());
    ASSERT_NE(tile, nullptr);
    ASSERT_FALSE(tile->poster().image().isNull());
    EXPECT_TRUE(mv::near(middle(tile->poster().image()), marked));
    EXPECT_EQ(tile->timeBadge(), QStringLiteral("10:00"));
}

// A movie larger than the tiles: its poster and skimmed frames are kept at the widest tile's
// picture size, never at the 360 pixels they are decoded at, and still show their frame.
TEST_F(ReviewThumbnailTest, PostersAndSkimmedFramesAreKeptNoLargerThanTheTileDrawsThem)
{
    mv::Coloured fixture;
    fixture.size = QSize(640, 360);
    fixture.fps = 5;
    fixture.colours = frames;
    add({movie(QStringLiteral("wide.mp4"), fixture)});
    ReviewThumbnailView* tile = firstTile(gallery());
    ASSERT_NE(tile, nullptr);
    const double ratio = tile->devicePixelRatioF();
    const QSize widest(int(std::ceil(ReviewGalleryView::maximumColumn * ratio)),
                       int(std::ceil(ReviewGalleryView::maximumColumn * 9.0 / 16.0 * ratio)));
    ASSERT_LE(tile->pictureRect().width() * ratio, widest.width());
    const auto keptSmall = [&](const QImage& image) {
        return !image.isNull() && image.width() <= widest.width() && image.height() <= widest.height() &&
               image.width() >= widest.width() - 2;
    };
    EXPECT_TRUE(keptSmall(tile->poster().image())) << tile->poster().image().size().width();
    EXPECT_EQ(frameOf(tile->poster().image()), 5);
    hover(tile, tile->pictureRect().width() / 2);
    testsupport::settle();
    EXPECT_EQ(frameOf(tile->poster().image()), 18);
    EXPECT_TRUE(keptSmall(tile->poster().image())) << tile->poster().image().size().width();
}

TEST_F(ReviewThumbnailTest, ASlowSweepAsksEachStripOnceAndShowsTheFrameUnderThePointer)
{
    add({strips()});
    ReviewThumbnailView* tile = firstTile(gallery());
    ASSERT_NE(tile, nullptr);
    ReviewPoster& poster = tile->poster();
    ASSERT_TRUE(poster.isLoaded());
    const int width = tile->pictureRect().width();
    ASSERT_GT(width, 2 * ReviewPoster::slotCount);

    QList<int> visited;
    for (int x = 0; x < width; ++x) {
        hover(tile, x);
        if (visited.isEmpty() || visited.back() != poster.slot())
            visited.append(poster.slot());
    }
    // Every strip once, left to right, and no more requests than strips.
    QList<int> expected;
    for (int n = 0; n < ReviewPoster::slotCount; ++n)
        expected << n;
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(poster.requests(), ReviewPoster::slotCount);
    // The right edge is strip 35, not 36: its frame and 35/36 of the duration.
    testsupport::settle();
    EXPECT_EQ(poster.slot(), 35);
    EXPECT_EQ(frameOf(poster.image()), 35);
    EXPECT_EQ(tile->timeBadge(), ReviewEngine::clock(stripSeconds * 35 / 36, false));

    // Back and forth inside one strip asks for nothing more.
    const int inStrip = int(width * 10.5 / 36);
    hover(tile, inStrip);
    const int asked = poster.requests();
    for (int step = 0; step < 6; ++step)
        hover(tile, inStrip + (step % 2 == 0 ? 1 : -1));
    EXPECT_EQ(poster.requests(), asked);
    testsupport::settle();
    EXPECT_EQ(frameOf(poster.image()), 10);
}

TEST_F(ReviewThumbnailTest, AFrameThatArrivesForAStripThePointerLeftIsNeverShown)
{
    add({strips()});
    ReviewThumbnailView* tile = firstTile(gallery());
    ASSERT_NE(tile, nullptr);
    ReviewPoster& poster = tile->poster();
    const int width = tile->pictureRect().width();
    QList<int> shown;
    QObject::connect(&poster, &ReviewPoster::imageChanged, [&] { shown.append(frameOf(poster.image())); });

    // The frame of strip 20 is decoded and on its way to the main thread when the pointer moves on.
    hover(tile, int(width * 20.5 / 36));
    QThreadPool::globalInstance()->waitForDone();
    hover(tile, int(width * 30.5 / 36));
    testsupport::settle();
    EXPECT_EQ(shown, QList<int>{30});
    EXPECT_EQ(frameOf(poster.image()), 30);
}

TEST_F(ReviewThumbnailTest, LeavingTheTileShowsThePosterAtOnceAndDropsTheRunningRequest)
{
    add({strips()});
    ReviewGalleryView* view = gallery();
    ReviewThumbnailView* tile = firstTile(view);
    ASSERT_NE(tile, nullptr);
    ReviewPoster& poster = tile->poster();
    const int width = tile->pictureRect().width();
    {
        HeldPool held;
        hover(tile, int(width * 20.5 / 36));
        EXPECT_EQ(tile->timeBadge(), ReviewEngine::clock(stripSeconds * 20 / 36, false));
        // Off the tile, onto the gallery's heading.
        QTest::mouseMove(view, QPoint(2, 2));
        EXPECT_EQ(poster.slot(), -1);
        EXPECT_EQ(frameOf(poster.image()), 5);
        EXPECT_EQ(tile->timeBadge(), ReviewEngine::clock(stripSeconds, false));
    }
    testsupport::settle();
    EXPECT_EQ(frameOf(poster.image()), 5);
}

TEST_F(ReviewThumbnailTest, HoveringBeforeThePosterLoadedDoesNothing)
{
    add({strips()});
    ReviewThumbnailView* tile = nullptr;
    {
        HeldPool held;
        tile = firstTile(gallery({760, 600}, false));
        ASSERT_NE(tile, nullptr);
        hover(tile, 40);
        EXPECT_FALSE(tile->poster().isLoaded());
        EXPECT_EQ(tile->poster().slot(), -1);
        EXPECT_EQ(tile->poster().requests(), 0);
        EXPECT_EQ(tile->timeBadge(), std::nullopt);
    }
    testsupport::settle();
    EXPECT_EQ(frameOf(tile->poster().image()), 5);
}

TEST_F(ReviewThumbnailTest, AMovieChangedOnDiskBeforeItsTileAppearedShowsTheFilmSymbolQuietly)
{
    const QString path = strips();
    const QString other = strips(QStringLiteral("other.mp4"));
    add({path, other});
    // Rewritten after it was added: the same name, another file.
    plat::Files::removeFile(path);
    plat::Files::copy(other, path);
    ReviewGalleryView* view = gallery();
    ReviewThumbnailView* changed = view->tile(review.movies()[0]);
    ReviewThumbnailView* kept = view->tile(review.movies()[1]);
    ASSERT_NE(changed, nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(changed->poster().image().isNull());
    EXPECT_FALSE(changed->poster().isLoaded());
    EXPECT_EQ(changed->timeBadge(), std::nullopt);
    EXPECT_TRUE(review.notice().isEmpty());
    EXPECT_EQ(frameOf(kept->poster().image()), 5);

    // A tile that shows its poster keeps it when its file changes afterwards.
    plat::Files::removeFile(other);
    plat::Files::copy(path, other);
    testsupport::settle();
    EXPECT_EQ(frameOf(kept->poster().image()), 5);
}

TEST_F(ReviewThumbnailTest, BadgesFollowTheReferenceAndTheRatingAndTheRangeLineItsInAndOut)
{
    const QStringList paths = copies(take(QStringLiteral("source.mp4"), 45, 2), 3);
    add(paths);
    const QList<ReviewMovie> movies = review.movies();
    ReviewGalleryView* view = gallery();
    review.mark(ReviewMark::pick, movies[0]);
    review.compare(); // the first is the reference, the second on the stage
    review.mark(ReviewMark::reject, movies[2]);
    flush();

    struct Case {
        int movie;
        bool selected, reference, badge;
        QColor capsule;
    };
    const Case cases[] = {{0, false, true, true, Color::ember()},
                          {1, true, false, false, QColor()},
                          {2, false, false, true, Color::systemRed().resolved()}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.movie);
        ReviewThumbnailView* tile = view->tile(movies[row.movie]);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->thumbnail().selected, row.selected);
        EXPECT_EQ(tile->thumbnail().reference, row.reference);
        EXPECT_EQ(tile->thumbnail().hasBadge(), row.badge);
        const QImage drawn = tile->grab().toImage();
        const QPoint corner = tile->pictureRect().topLeft() + QPoint(8, 12);
        if (row.badge)
            EXPECT_TRUE(mv::near(drawn.pixelColor(corner), row.capsule, 30))
                << drawn.pixelColor(corner).name().toStdString();
        else
            EXPECT_FALSE(mv::near(drawn.pixelColor(corner), Color::ember(), 60));
    }
    EXPECT_EQ(view->tile(movies[0])->thumbnail().badgeSymbol(), QStringLiteral("star.fill"));
    EXPECT_EQ(view->tile(movies[2])->thumbnail().badgeSymbol(), QStringLiteral("xmark"));

    // In at 12.5 s and Out at 40 s on the stage's clip.
    ReviewClip* clip = review.current();
    ASSERT_NE(clip, nullptr);
    clip->seek(40);
    clip->markEnd();
    clip->seek(12.5);
    clip->markStart();
    flush();
    auto* range = view->tile(movies[1])->findChild<TextBlock*>();
    ASSERT_NE(view->tile(movies[1])->findChild<QWidget*>(ReviewThumbnailView::rangeName), nullptr);
    EXPECT_TRUE(view->tile(movies[1])->findChild<QWidget*>(ReviewThumbnailView::rangeName)->isVisibleTo(view));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->text(), QStringLiteral("00:12.500 – 00:40.000"));
    EXPECT_FALSE(view->tile(movies[0])->findChild<QWidget*>(ReviewThumbnailView::rangeName)->isVisibleTo(view));
}

TEST_F(ReviewThumbnailTest, TheGridMakesTilesOnlyInViewAndLetsThePostersOfTilesScrolledAwayGo)
{
    const QStringList paths = copies(strips(), 30);
    add(paths);
    auto* area = new QScrollArea();
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* view = new ReviewGalleryView(review);
    area->setWidget(view);
    show(area, QSize(660, 420));
    const QList<ReviewMovie> movies = review.movies();
    const QList<ReviewThumbnailView*> first = view->tiles();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_LE(first.size(), 16); // four rows of four in view, of eight rows
    EXPECT_EQ(first.front()->thumbnail().movie, movies[0]);
    for (ReviewThumbnailView* tile : first)
        EXPECT_FALSE(tile->poster().image().isNull());
    ReviewPoster* top = &first.front()->poster();

    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    flush();
    const QList<ReviewThumbnailView*> last = view->tiles();
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(last.back()->thumbnail().movie, movies.back());
    EXPECT_EQ(view->tile(movies[0]), nullptr);
    EXPECT_TRUE(top->image().isNull()); // released with its tile
    EXPECT_GT(top->duration(), 0);      // the duration stays
    for (ReviewThumbnailView* tile : last)
        EXPECT_FALSE(tile->poster().image().isNull());
    EXPECT_LE(last.size(), 16);
}

} // namespace
