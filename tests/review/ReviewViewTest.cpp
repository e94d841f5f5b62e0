// The "Media Review" page through its controls: the start card and its drop target, the toolbar's
// counts and menus, the clear button's question, the busy and notice lines, the gallery's filter
// and its empty view, and the reveal rule.

#include "ReviewPageFixture.h"

#include "platform/sim/SimWorkspace.h"
#include "review/ReviewGalleryView.h"
#include "review/ReviewPage.h"
#include "review/ReviewStageView.h"
#include "review/ReviewStartView.h"
#include "review/ReviewThumbnailView.h"
#include "review/ReviewToolbarView.h"
#include "review/ReviewView.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QAbstractButton>
#include <QMimeData>
#include <QTest>

namespace fx = testsupport::files;
using namespace reviewtest;

namespace {

// Builds the whole page over the fixture's `review`, finds its controls by object name and works
// them as a person would, then checks both the session's state and what the page shows. Tests
// change the session directly or by a click, call `flush()` so that the widgets catch up, and only
// then read them. Dialogs and menus are answered in advance through `dialogs()`, because the click
// that opens one comes after its answer is set.
class ReviewViewTest : public ReviewPageFixture {
protected:
    // The view works on the fixture's own `review`, so a test may add movies before or after it
    // builds the page.
    ReviewView* page(QSize size = {900, 1100}) { return show(new ReviewView(review), size); }
    // Finds the block afresh at each call and uses it unchecked, so call this only once the
    // toolbar's count exists.
    QString count() const { return child<TextBlock>(ReviewToolbarView::countName)->text(); }
    // Drops these URLs on the widget; whether the drop was taken.
    static bool drop(QWidget* target, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint point(target->width() / 2, target->height() / 2);
        // Qt hands a drop to the widget that accepted the drag entering it, so the enter event
        // must come first. `sendEvent` delivers at once, which lets both events point to the mime
        // data on the stack.
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }
};

TEST_F(ReviewViewTest, AnEmptyReviewShowsTheStartCardAndOneMovieTheToolbarReadingOneClip)
{
    ReviewView* view = page();
    // `isVisibleTo` asks whether the part would show if the page did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(view->startCard()->isVisibleTo(view));
    EXPECT_FALSE(view->toolbar()->isVisibleTo(view));
    EXPECT_FALSE(view->gallery()->isVisibleTo(view));
    // The stage is not merely hidden: without a movie there is none, so every use of `stage()`
    // needs a null check first.
    EXPECT_EQ(view->stage(), nullptr);

    add({take(QStringLiteral("one.mp4"), 3)});
    flush();
    EXPECT_FALSE(view->startCard()->isVisibleTo(view));
    EXPECT_TRUE(view->toolbar()->isVisibleTo(view));
    EXPECT_TRUE(view->gallery()->isVisibleTo(view));
    ASSERT_NE(view->stage(), nullptr);
    EXPECT_EQ(count(), QStringLiteral("1 clip"));

    // A second movie takes the count from the singular "1 clip" to the plural "2 clips".
    add({take(QStringLiteral("two.mp4"), 3)});
    EXPECT_EQ(count(), QStringLiteral("2 clips"));
}

TEST_F(ReviewViewTest, ADropWithAWebLinkIsRefusedWholeAndOneOfFilesOnlyOpensThemAll)
{
    const QString first = take(QStringLiteral("first.mp4"), 2);
    const QString second = take(QStringLiteral("second.mp4"), 2);
    ReviewView* view = page();
    QWidget* card = view->startCard();
    const QList<QUrl> files{QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)};

    // Two good files and one web link: the two are not opened on their own, the whole drop is
    // refused.
    EXPECT_FALSE(drop(card, files + QList<QUrl>{QUrl(QStringLiteral("https://example.com/take.mp4"))}));
    EXPECT_FALSE(drop(card, {}));
    // Gives work that a refused drop might have started the time to finish; without it the empty
    // review below would prove little.
    testsupport::settle();
    EXPECT_TRUE(review.movies().isEmpty());
    EXPECT_FALSE(review.busy().has_value());

    // The same two files without the link are taken, so it was the link that had the first drop
    // refused.
    EXPECT_TRUE(drop(card, files));
    testsupport::settle();
    flush();
    EXPECT_EQ(review.movies().size(), 2);
    // Once movies are in the review the page takes no drops.
    EXPECT_FALSE(view->startCard()->isVisibleTo(view));
    EXPECT_FALSE(view->acceptDrops());
    EXPECT_FALSE(view->gallery()->acceptDrops());
}

TEST_F(ReviewViewTest, WhileBusyOnlyTheBusyLineActsAndItsCancelEndsTheOperation)
{
    add({take(QStringLiteral("kept.mp4"), 2)});
    const QString more = take(QStringLiteral("more.mp4"), 2);
    review.show(ReviewMark::all);
    ReviewView* view = page();
    review.mark(ReviewMark::pick);
    flush();
    {
        // Painting shares the held pool: the window draws again once it is released.
        window->setUpdatesEnabled(false);
        // While `held` lives the inspection of the new movie cannot finish, so `busy()` stays set
        // for the checks. The closing brace releases the pool, so the cancel click has to come
        // before it and the checks of the outcome after it.
        HeldPool held;
        review.open({QUrl::fromLocalFile(more)});
        flush(false);
        ASSERT_TRUE(review.busy().has_value());
        EXPECT_NE(maybe<QWidget>(ReviewView::busyName), nullptr);
        // The busy line and the notice are not shown together; the notice comes back once the
        // operation has ended.
        EXPECT_EQ(maybe<QWidget>(ReviewView::noticeName), nullptr);
        EXPECT_FALSE(view->toolbar()->isEnabled());
        EXPECT_FALSE(view->gallery()->isEnabled());
        ASSERT_NE(view->stage(), nullptr);
        EXPECT_FALSE(view->stage()->isEnabled());
        auto* cancel = child<SoftButton>(ReviewView::cancelName);
        ASSERT_NE(cancel, nullptr);
        // Qt disables the children of a disabled widget too, so the cancel button must live
        // outside the toolbar, gallery and stage to stay usable here.
        EXPECT_TRUE(cancel->isEnabled());
        cancel->click();
    }
    window->setUpdatesEnabled(true);
    testsupport::settle();
    flush();
    EXPECT_FALSE(review.busy().has_value());
    // Only the movie from before remains: the cancelled run added nothing and took nothing away.
    EXPECT_EQ(review.movies().size(), 1);
    EXPECT_TRUE(view->toolbar()->isEnabled());
    EXPECT_TRUE(view->stage()->isEnabled());
    // The outcome of the cancelled run is the notice now, with its symbol.
    ASSERT_FALSE(review.notice().isEmpty());
    EXPECT_NE(maybe<QWidget>(ReviewView::noticeName), nullptr);
    auto* symbol = child<SymbolIcon>(ReviewView::noticeSymbolName);
    ASSERT_NE(symbol, nullptr);
    // The symbol follows `failure()`, so the test holds whether the session reports the cancelled
    // run as a failure or as plain information.
    EXPECT_EQ(symbol->symbol(),
              review.failure() ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("info.circle"));
    EXPECT_EQ(maybe<QWidget>(ReviewView::revealName), nullptr); // nothing to show in Finder
}

TEST_F(ReviewViewTest, TheStartCardsButtonIsDisabledWhileTheFirstMoviesAreInspected)
{
    const QString movie = take(QStringLiteral("first.mp4"), 2);
    ReviewView* view = page();
    auto* choose = child<PlainButton>(ReviewStartView::chooseName);
    ASSERT_NE(choose, nullptr);
    EXPECT_TRUE(choose->isEnabled());
    {
        window->setUpdatesEnabled(false);
        HeldPool held;
        review.open({QUrl::fromLocalFile(movie)});
        flush(false);
        // No movie has joined the review yet, so the start card still stands; being busy does not
        // replace it.
        EXPECT_TRUE(view->startCard()->isVisibleTo(view));
        EXPECT_FALSE(choose->isEnabled());
        // A drop while busy is taken by the page; the session ignores it.
        EXPECT_TRUE(drop(view->startCard(), {QUrl::fromLocalFile(movie)}));
    }
    window->setUpdatesEnabled(true);
    testsupport::settle();
    flush();
    // The file was offered twice, by `open` and by the drop, yet it is listed once.
    EXPECT_EQ(review.movies().size(), 1);
}

TEST_F(ReviewViewTest, PicksShowTheirBadgeAndEnableOrganizeWhoseZipEntryWaitsForTheStudioHub)
{
    add(copies(take(QStringLiteral("source.mp4"), 2), 2));
    page();
    auto* organize = child<PlainButton>(ReviewToolbarView::organizeName);
    // With two clips but no pick there is nothing to organize, and the badge is absent rather than
    // showing zero.
    EXPECT_FALSE(organize->isEnabled());
    EXPECT_EQ(maybe<QWidget>(ReviewToolbarView::picksName), nullptr);

    review.mark(ReviewMark::pick, review.movies()[1]);
    flush();
    EXPECT_TRUE(organize->isEnabled());
    EXPECT_NE(maybe<QWidget>(ReviewToolbarView::picksName), nullptr);
    // Set before the click, since the click is what opens the menu. No entry is chosen, so no file
    // is copied or moved.
    dialogs().closeNextMenu();
    organize->click();
    EXPECT_EQ(lastMenu(), (std::vector<QString>{"Copy full originals to folder…", "Move originals to folder…"}));

    // Giving the session a handler is what adds the ZIP entry and the separator "-" above the two
    // folder entries. The handler can be empty because it is never run here.
    review.preparePicks = [](const QList<QUrl>&) {};
    dialogs().closeNextMenu();
    organize->click();
    EXPECT_EQ(lastMenu(), (std::vector<QString>{"Preview ZIP of full originals, including audio…", "-",
                                                "Copy full originals to folder…", "Move originals to folder…"}));

    // Marking a clip with the mark it already has takes the mark off: the picks go from one back
    // to none, and the button and badge follow.
    review.mark(ReviewMark::pick, review.movies()[1]);
    flush();
    EXPECT_FALSE(organize->isEnabled());
    EXPECT_EQ(maybe<QWidget>(ReviewToolbarView::picksName), nullptr);
}

TEST_F(ReviewViewTest, ClearAsksOnlyOnceSomethingIsMarkedAndCancelKeepsEverything)
{
    const QStringList paths = copies(take(QStringLiteral("source.mp4"), 2), 2);
    add(paths);
    page();
    const auto clear = [&] {
        child<PlainButton>(ReviewToolbarView::clearName)->click();
        flush();
    };
    // The dialogs are counted from here, so the checks compare with this number and not with zero.
    const std::size_t asked = dialogs().shown().size();
    clear();
    // Nothing is marked yet, so no work would be lost and the review is emptied without a
    // question.
    EXPECT_EQ(dialogs().shown().size(), asked);
    EXPECT_TRUE(review.movies().isEmpty());

    add(paths);
    // One mark on one of the two clips is enough to make the next clear ask first.
    review.mark(ReviewMark::reject, review.movies()[0]);
    dialogs().answerNext(ReviewPage::cancel);
    clear();
    ASSERT_EQ(dialogs().shown().size(), asked + 1);
    EXPECT_EQ(dialogs().shown().back().alert.messageText, ReviewPage::clearTitle);
    EXPECT_EQ(dialogs().shown().back().alert.informativeText, ReviewPage::clearText);
    EXPECT_EQ(review.movies().size(), 2);
    // Cancel must keep the mark as well as the movies, since the marks are what the question is
    // there to protect.
    EXPECT_EQ(review.ratings().size(), 1);

    // The same question answered with its clear button empties the review, so the answer alone
    // decides.
    dialogs().answerNext(ReviewPage::clearButton);
    clear();
    EXPECT_TRUE(review.movies().isEmpty());
}

TEST_F(ReviewViewTest, AFilterWithoutClipsSaysSoAndShowAllReturnsToAll)
{
    add(copies(take(QStringLiteral("source.mp4"), 2), 3));
    ReviewView* view = page();
    auto* filter = child<SegmentedControl>(ReviewGalleryView::filterName);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(child<TextBlock>(ReviewGalleryView::countName)->text(), QStringLiteral("3"));

    // Segments are addressed by the raw value of their mark, the same value that `current()`
    // returns further down.
    filter->segment(ReviewMarks::rawValue(ReviewMark::pick))->click();
    flush();
    EXPECT_EQ(review.filter(), ReviewMark::pick);
    EXPECT_EQ(child<TextBlock>(ReviewGalleryView::countName)->text(), QStringLiteral("0"));
    QWidget* empty = maybe<QWidget>(ReviewGalleryView::emptyName);
    ASSERT_NE(empty, nullptr);
    // Looks through all text blocks of the empty view, so the sentence may stand anywhere in it
    // and other texts may stand beside it.
    bool said = false;
    for (TextBlock* text : empty->findChildren<TextBlock*>())
        said |= text->text() == QStringLiteral("No clips in this view.");
    EXPECT_TRUE(said);
    EXPECT_TRUE(view->gallery()->tiles().isEmpty());

    child<SoftButton>(ReviewGalleryView::showAllName)->click();
    flush();
    EXPECT_EQ(review.filter(), ReviewMark::all);
    // `filter` is the pointer found at the start: the control must outlive a change of filter, and
    // must follow the session when another button changes it.
    EXPECT_EQ(filter->current(), ReviewMarks::rawValue(ReviewMark::all));
    EXPECT_EQ(maybe<QWidget>(ReviewGalleryView::emptyName), nullptr);
    EXPECT_EQ(view->gallery()->tiles().size(), 3);
}

TEST_F(ReviewViewTest, ClickingATileSelectsItAndTheCurrentAndReferenceTilesShowBoth)
{
    add(copies(take(QStringLiteral("source.mp4"), 2), 3));
    ReviewView* view = page();
    const QList<ReviewMovie> movies = review.movies();
    ReviewThumbnailView* third = view->gallery()->tile(movies[2]);
    ASSERT_NE(third, nullptr);
    // The point is in the tile's own coordinates, at the middle of its picture, so the click lands
    // on the picture and not on the tile's edge.
    QTest::mouseClick(third, Qt::LeftButton, {}, third->pictureRect().center());
    flush();
    ASSERT_NE(review.current(), nullptr);
    EXPECT_EQ(review.current()->movie(), movies[2]);
    EXPECT_EQ(view->stage()->clip(), review.current());

    review.compare();
    flush();
    // Which clip becomes the reference is read from the session, so the test checks the tiles
    // against it without fixing the choice made by `compare()`.
    const ReviewMovie reference = review.reference()->movie();
    const ReviewMovie current = review.current()->movie();
    EXPECT_TRUE(view->gallery()->tile(current)->thumbnail().selected);
    EXPECT_TRUE(view->gallery()->tile(reference)->thumbnail().reference);
    // The two marks stay apart: the reference tile is not drawn as selected as well.
    EXPECT_FALSE(view->gallery()->tile(reference)->thumbnail().selected);
}

TEST_F(ReviewViewTest, RevealShowsFilesInScopeAndNothingInADownloadsFolderOfAnyCase)
{
    auto& workspace = plat::Sim::instance().workspace();
    const std::size_t before = workspace.revealed().size();
    const QString kept = take(QStringLiteral("kept.mp4"), 1);
    // The odd capitals are the point: the rule for a downloads folder must not depend on case.
    plat::Files::createFolder(fx::root() + QStringLiteral("/DownLoads"));
    const QString hidden = fx::root() + QStringLiteral("/DownLoads/hidden.mp4");
    // `hidden` is a copy of `kept`, so the folder is what tells the refused file from the one that
    // is shown.
    plat::Files::copy(kept, hidden);

    ReviewPage::reveal(QUrl(QStringLiteral("https://example.com/kept.mp4")));
    ReviewPage::reveal(QUrl::fromLocalFile(hidden));
    // Neither the web address nor the file in the downloads folder reached the workspace; the
    // count has not moved.
    EXPECT_EQ(workspace.revealed().size(), before);
    ReviewPage::reveal(QUrl::fromLocalFile(kept));
    ASSERT_EQ(workspace.revealed().size(), before + 1);
    EXPECT_EQ(workspace.revealed().back(), QStringList{kept});
}

} // namespace
