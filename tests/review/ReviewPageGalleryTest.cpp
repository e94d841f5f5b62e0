// The "Media Review" page in the main window with real movies loaded, in light and dark, at the
// window's smallest and a large size: the start card, the gallery with the stage, a comparison, an
// empty filter, and the clip, strip and export menus. Nothing may be cut or lie outside what holds
// it, and the posters and filmstrip must be drawn. Set QUORVA_GALLERY_DIR to keep the images.

#include "ReviewMovies.h"

#include "app/Pages.h"
#include "platform/MenuPresenter.h"
#include "review/MediaReview.h"
#include "review/ReviewGalleryView.h"
#include "review/ReviewMenu.h"
#include "review/ReviewPlayerView.h"
#include "review/ReviewPoster.h"
#include "review/ReviewScreenView.h"
#include "review/ReviewStage.h"
#include "review/ReviewStageView.h"
#include "review/ReviewStripView.h"
#include "review/ReviewThumbnailView.h"
#include "review/ReviewView.h"
#include "shell/DashboardView.h"
#include "shell/MainWindowView.h"
#include "shell/ShellFixture.h"
#include "shell/WindowLooks.h"
#include "support/LayoutCheck.h"
#include "workflows/StudioModule.h"

#include <QDir>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

namespace mv = testsupport::movies;
using namespace shelltest;

namespace {

using Mode = plat::Appearance::Mode;

using Look = shelltest::WindowLook;
const auto& looks = shelltest::windowLooks;

// Each test in this fixture runs once per entry of `looks`; the entry, read with GetParam(), gives
// the appearance mode, the window size and the name used in image files and test names.
class ReviewPageGallery : public ShellFixture, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override
    {
        startCenter();
        plat::Appearance::shared().setOverride(GetParam().mode);
    }
    MediaReview& review() { return center->studio().review; }

    // Five movies at 4 fps, each 8 frames longer than the one before: 24, 32, 40, 48 and 56
    // frames, so 6, 8, 10, 12 and 14 seconds. The different lengths give the tiles different
    // durations to show.
    QStringList takes()
    {
        QStringList paths;
        const char* names[] = {"Harbour sunrise, take 1.mp4",
                               "Harbour sunrise, take 2 with the long crane move over the water.mp4",
                               "Interview B-camera.mp4", "Street market.mp4", "Night drive.mp4"};
        int index = 0;
        for (const char* name : names) {
            mv::Coloured fixture;
            fixture.fps = 4;
            fixture.colours = mv::distinctColours(24 + 8 * index++);
            // `index` was already raised on the line above, so it is 1 for the first movie: that
            // one alone gets an audio track.
            fixture.audio = index == 1;
            paths << reviewtest::movie(QString::fromUtf8(name), fixture);
        }
        return paths;
    }
    void add(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        review().open(urls);
        settleAll();
    }
    void settleAll()
    {
        // Settling and event handling take turns because finished background work can post events,
        // and handling those can start more work. One round could stop halfway through such a
        // chain.
        for (int round = 0; round < 4; ++round) {
            testsupport::settle();
            QApplication::processEvents();
        }
        // The screens show the frame at the playhead on the player's next display tick.
        for (ReviewClip* clip : {review().current(), review().reference()})
            if (clip && clip->player().picturesOn())
                clip->player().waitForPicture();
        // Waiting for the picture has it decoded but not yet on screen. Moving the test clock on
        // by one sixtieth of a second brings the display tick that shows it, and the events after
        // it let the views repaint.
        plat::Clock::advance(1.0 / 60);
        QApplication::processEvents();
    }

    // Checks the window and keeps it, screen by screen down the page's scroll view.
    void keep(QWidget& window, const QString& what)
    {
        settleAll();
        // The image is dropped: this grab is there to have the window paint once before its layout
        // is checked.
        window.grab();
        const QStringList faults = testsupport::layoutFaults(&window);
        // An expectation rather than an assertion, so the images are still written when the layout
        // has faults; they help to see what is wrong.
        EXPECT_TRUE(faults.isEmpty()) << what.toStdString() << ":\n  " << faults.join("\n  ").toStdString();
        const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR");
        auto* scroll = window.findChild<QScrollArea*>(DashboardView::scrollName);
        // Inside a helper a failed assertion leaves the helper, not the test: the calling test
        // goes on with its next step.
        ASSERT_NE(scroll, nullptr);
        const int height = scroll->widget()->height();
        // Steps down by one viewport height at a time. With a page 2000 high in a viewport of 800,
        // `top` is 0, 800 and 1600; the scroll bar stops at its maximum of 1200, so the last image
        // overlaps the second by 400 and still ends at the page's foot.
        for (int part = 0, top = 0; top < height; ++part, top += scroll->viewport()->height()) {
            scroll->verticalScrollBar()->setValue(top);
            settleAll();
            const QImage shot = window.grab().toImage();
            // The window is scrolled and drawn at each step even when no folder is set; the
            // variable decides just whether the images are saved.
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                shot.save(
                    QDir(folder).filePath(QStringLiteral("review-%1-%2-%3.png").arg(what, GetParam().name).arg(part)));
            }
        }
        // Back to the top, so that the next state of the page starts from the same place.
        scroll->verticalScrollBar()->setValue(0);
        settleAll();
    }
    void keepMenu(const plat::MenuModel& model, const QString& what)
    {
        // The built menu belongs to the caller, hence the unique_ptr. It is opened with show(),
        // which returns at once, where exec() would wait for a choice nobody makes.
        std::unique_ptr<QMenu> menu(plat::MenuPresenter::build(model));
        menu->show();
        QApplication::processEvents();
        const QImage shot = menu->grab().toImage();
        // A menu that came up without its entries would be lower than this.
        EXPECT_GT(shot.height(), 40) << what.toStdString();
        if (const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !folder.isEmpty())
            shot.save(QDir(folder).filePath(QStringLiteral("review-menu-%1-%2.png").arg(what, GetParam().name)));
    }
    // The posters of the tiles in view and the filmstrip are drawn, not left empty.
    static void expectPictures(ReviewView& page)
    {
        const QList<ReviewThumbnailView*> tiles = page.gallery()->tiles();
        ASSERT_FALSE(tiles.isEmpty());
        for (ReviewThumbnailView* tile : tiles)
            EXPECT_FALSE(tile->poster().image().isNull()) << tile->thumbnail().name().toStdString();
        ASSERT_NE(page.stage(), nullptr);
        EXPECT_GE(page.stage()->clip()->frames().size(), 1);
        // Outside a comparison there is no reference screen and the pointer is null, so the same
        // helper serves both states of the stage.
        for (ReviewScreenView* screen : {page.stage()->screen(), page.stage()->referenceScreen()})
            if (screen)
                EXPECT_FALSE(screen->player()->picture().isNull());
    }
};

TEST_P(ReviewPageGallery, ThePageWithMoviesLoaded)
{
    MainWindowView window(*center);
    // Takes the larger value of each dimension: a look of 800 × 600 in a window whose minimum is
    // 900 × 500 becomes 900 × 600.
    const QSize size = GetParam().size.expandedTo(window.QWidget::minimumSize());
    window.resize(size);
    window.show();
    center->navigate(Pages::mediaReview);
    settleAll();
    keep(window, QStringLiteral("start"));

    add(takes());
    auto* page = window.findChild<ReviewView*>();
    ASSERT_NE(page, nullptr);
    const QList<ReviewMovie> movies = review().movies();
    ASSERT_EQ(movies.size(), 5);
    // One pick and one reject put both marks into the gallery image. The three movies left unrated
    // are the ones the empty filter below depends on.
    review().mark(ReviewMark::pick, movies[0]);
    review().mark(ReviewMark::reject, movies[3]);
    ReviewClip* clip = review().current();
    ASSERT_NE(clip, nullptr);
    // Sets a range from 1.5 to 4 seconds with the playhead inside it at 2.25, which is frame 9 at
    // 4 fps. The positions fit even the shortest take of 6 seconds.
    clip->seek(4);
    clip->markEnd();
    clip->seek(1.5);
    clip->markStart();
    clip->seek(2.25);
    settleAll();
    expectPictures(*page);
    keep(window, QStringLiteral("gallery"));

    // The first movie is a pick and the third has no mark, so these two menus differ in their
    // rating entries as well as in the movie's role.
    keepMenu(ReviewMenu::build(review(), movies[0]), QStringLiteral("current"));
    keepMenu(ReviewMenu::build(review(), movies[2]), QStringLiteral("other"));
    keepMenu(ReviewStage::stripMenu(review(), *clip), QStringLiteral("strip"));
    keepMenu(ReviewStage::exportMenu(review(), *clip), QStringLiteral("export"));

    review().compare();
    settleAll();
    // The stage is asked for again after compare(), since the page may have built a new one for
    // the changed clip; a pointer kept from before could be dead.
    ASSERT_NE(page->stage(), nullptr);
    EXPECT_NE(page->stage()->referenceScreen(), nullptr);
    expectPictures(*page);
    // The badges "A" and "B" lie over their screens' pictures.
    for (ReviewScreenView* screen : {page->stage()->referenceScreen(), page->stage()->screen()}) {
        auto* badge = screen->findChild<QWidget*>(ReviewScreenView::badgeName);
        ASSERT_NE(badge, nullptr);
        QWidget* top = nullptr; // children run from the bottom of the stack to its top
        for (QObject* child : screen->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isVisible())
                top = widget;
        // A picture widget raised above the badge, or added after it, would be the last visible
        // child here and would cover the letter.
        EXPECT_EQ(top, badge);
    }
    keep(window, QStringLiteral("compare"));

    // compare() is a toggle: this second call ends the comparison. The filter then shows movies 1,
    // 2 and 4, and marking each of them takes it out of the list until nothing is left to show.
    review().compare();
    review().show(ReviewMark::unrated);
    review().mark(ReviewMark::pick, movies[1]);
    review().mark(ReviewMark::pick, movies[2]);
    review().mark(ReviewMark::pick, movies[4]);
    settleAll();
    EXPECT_TRUE(review().visible().isEmpty());
    keep(window, QStringLiteral("filtered"));
}

// The look's name becomes the end of the test's name, so it must be unique among the looks and
// hold just letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Looks, ReviewPageGallery, ::testing::ValuesIn(looks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
