// The review stage driven through its controls: the filmstrip's geometry and scrubbing, In, Out and
// reset following the playhead, the rating keys, compare and clip stepping, and the clip menu's
// entries for every role, mark and offer of the session.

#include "ReviewPageFixture.h"

#include "app/Group.h"
#include "review/ReviewEngine.h"
#include "review/ReviewMenu.h"
#include "review/ReviewScreenView.h"
#include "review/ReviewStageView.h"
#include "review/ReviewStripView.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace mv = testsupport::movies;
using namespace reviewtest;

namespace {

// Shows a stage without the page around it. Nothing here rebuilds the stage when the session
// changes its current clip, so a test that does so, such as by comparing, has to call showStage()
// itself.
class ReviewStageTest : public ReviewPageFixture {
protected:
    // Adds takes of these lengths (in seconds, 2 fps) and shows the stage of the first.
    ReviewStageView* stage(std::initializer_list<double> lengths, QSize size = {760, 520}, bool audio = false)
    {
        QStringList paths;
        int index = 0;
        for (const double seconds : lengths)
            paths << take(QStringLiteral("take %1.mp4").arg(++index), seconds, 2, audio);
        // add() waits for background work, so the stage below is built on a clip whose movie has
        // already been opened.
        add(paths);
        EXPECT_NE(review.current(), nullptr);
        return showStage(size);
    }
    // Puts a new stage for the current clip into a new window. The old window is destroyed with
    // its stage and controls, so pointers fetched from it earlier must not be used again.
    ReviewStageView* showStage(QSize size = {760, 520})
    {
        auto* view = show(new ReviewStageView(review, *review.current()), size);
        // Qt runs a window's shortcuts just while that window is active, and press() sends its
        // keys to this one.
        QApplication::setActiveWindow(window.get());
        flush();
        return view;
    }
    // Looks up the current clip at each call, so it follows a change of clip. The session must
    // have a current clip.
    ReviewClip& clip() const { return *review.current(); }
    template <class T> T* control(const QString& name) const { return child<T>(name); }
    // The key goes to the window, not to a control, as it would for a user who has clicked
    // nothing. The flush lets the controls take on the new state before the test reads them.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(window.get(), key, modifiers);
        flush();
    }
};

TEST_F(ReviewStageTest, TheFilmstripDrawsInOutAndThePlayheadAtTheirShareOfTheWidth)
{
    ReviewStageView* view = stage({40});
    ReviewStripView* strip = view->strip();
    ASSERT_TRUE(clip().info().has_value());
    // 400 pixels for 40 seconds make 10 pixels a second, so the expected values below can be read
    // straight from the times.
    strip->setFixedWidth(400);
    flush();
    ASSERT_EQ(strip->width(), 400);

    // `before` is the width of the part ahead of In, `afterX` and `afterWidth` give the part
    // behind Out, and `outline` is the frame around the range, absent when the movie is untrimmed.
    struct Case {
        const char* what;
        double in, out, position;
        double before, afterX, afterWidth;
        std::optional<std::pair<double, double>> outline; // x, width
        double playhead;
    };
    // In at 10 s gives 100 pixels before it; Out at 20 s starts the rest at 200, which leaves 200
    // of the 400; the playhead at 15 s stands at 150. At the very end the playhead would fall at
    // 400, outside the strip, so it is held at 397.
    const Case cases[] = {
        {"In 10 s, Out 20 s", 10, 20, 15, 100, 200, 200, std::pair{100.0, 100.0}, 150},
        {"the whole movie", 0, 40, 0, 0, 400, 0, std::nullopt, 0},
        {"the playhead at the end", 0, 40, 40, 0, 400, 0, std::nullopt, 397},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Clears the trim of the row before. The rows for the whole movie then mark Out at 40 and
        // In at 0 explicitly, which must count as no trim at all: no outline is expected.
        clip().clearTrim();
        clip().seek(row.out);
        clip().markEnd();
        clip().seek(row.in);
        clip().markStart();
        clip().seek(row.position);
        flush();
        const ReviewStrip::Geometry drawn = strip->geometry();
        EXPECT_DOUBLE_EQ(drawn.before.width(), row.before);
        EXPECT_DOUBLE_EQ(drawn.after.x(), row.afterX);
        EXPECT_DOUBLE_EQ(drawn.after.width(), row.afterWidth);
        // An assertion, because the lines below read drawn.outline whenever the row has one;
        // reading an empty optional would be undefined.
        ASSERT_EQ(drawn.outline.has_value(), row.outline.has_value());
        if (row.outline) {
            EXPECT_DOUBLE_EQ(drawn.outline->x(), row.outline->first);
            EXPECT_DOUBLE_EQ(drawn.outline->width(), row.outline->second);
        }
        EXPECT_DOUBLE_EQ(drawn.playhead.x(), row.playhead);
        // Twelve tiles share the width left after 11 pixels for the gaps between them: 389 / 12,
        // about 32.4 pixels each.
        EXPECT_DOUBLE_EQ(drawn.tileWidth, (400 - 11) / 12.0);
    }

    // What is drawn matches: the same frames darker outside In and Out, the bar white.
    clip().clearTrim();
    // Both images are taken with the playhead at 15 s, so the white bar is in the same place and
    // any difference between them comes from the trim.
    clip().seek(15);
    flush();
    const QImage whole = strip->grab().toImage();
    clip().seek(20);
    clip().markEnd();
    clip().seek(10);
    clip().markStart();
    clip().seek(15);
    flush();
    const QImage trimmed = strip->grab().toImage();
    const auto luma = [](const QImage& image, int x) { return qGray(image.pixelColor(x, 19).rgb()); };
    // x = 50 is second 5, before In, and x = 300 is second 30, after Out. Each has to be more than
    // 10 grey levels darker than in the untrimmed strip.
    for (const int x : {50, 300})
        EXPECT_LT(luma(trimmed, x), luma(whole, x) - 10) << x;
    // x = 125 is 12.5 s, inside the range, where trimming must not change the picture.
    EXPECT_EQ(luma(trimmed, 125), luma(whole, 125));
    EXPECT_GT(luma(trimmed, 151), 235); // the playhead's white bar
}

TEST_F(ReviewStageTest, AClickSeeksWhereItLandsAndADragPastEitherEndPinsThePlayhead)
{
    ReviewStageView* view = stage({60});
    ReviewStripView* strip = view->strip();
    // Playback runs first so that the click has something to pause; a clip already at rest would
    // pass the check below without proof.
    clip().play();
    ASSERT_TRUE(clip().playing());
    const int y = strip->height() / 2;
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() / 2, y));
    EXPECT_FALSE(clip().playing());
    // The tolerance is the time one pixel covers: on a strip 600 pixels wide, 60 / 600 = 0.1
    // seconds.
    EXPECT_NEAR(clip().position(), 30, 60.0 / strip->width());

    // The moves go to x = -80 and to 80 past the right edge. Unclamped, those would be times
    // before 0 and after 60, so the exact ends are expected.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(10, y));
    QTest::mouseMove(strip, QPoint(-80, y));
    EXPECT_DOUBLE_EQ(clip().position(), 0);
    QTest::mouseMove(strip, QPoint(strip->width() + 80, y));
    EXPECT_DOUBLE_EQ(clip().position(), 60);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(strip->width() + 80, y));
    EXPECT_FALSE(clip().playing());

    // The accessibility step: a second either way, pausing, pinned to the end.
    clip().seek(58.5);
    clip().play();
    strip->adjust(1);
    EXPECT_FALSE(clip().playing());
    EXPECT_DOUBLE_EQ(clip().position(), 59.5);
    // From 59.5 a whole second would lead to 60.5; the step stops at the movie's end instead. The
    // step back then counts from 60 and gives 59.
    strip->adjust(1);
    EXPECT_DOUBLE_EQ(clip().position(), 60);
    EXPECT_EQ(strip->positionText(), ReviewEngine::clock(60, false));
    strip->adjust(-1);
    EXPECT_DOUBLE_EQ(clip().position(), 59);

    // The same through accessibility: one element, "Movie position", its time as the value.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(strip);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), ReviewStripView::accessibleLabel);
    EXPECT_EQ(element->childCount(), 0);
    ASSERT_NE(element->actionInterface(), nullptr);
    // Playing again before the action shows that a step made through the accessibility interface
    // pauses just as adjust() does. It starts from 59, so one decrease leads to 58.
    clip().play();
    element->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_FALSE(clip().playing());
    EXPECT_DOUBLE_EQ(clip().position(), 58);
    EXPECT_EQ(element->text(QAccessible::Value), ReviewEngine::clock(58, false));
}

// In can be set while the playhead is before Out, Out while it is after In, and reset while there
// is a trim. Both comparisons are strict, so In and Out cannot be put on the same spot.
TEST_F(ReviewStageTest, InOutAndResetAreEnabledOnlyWhereTheyCanAct)
{
    stage({40});
    auto* in = control<SoftButton>(ReviewStageView::inName);
    auto* out = control<SoftButton>(ReviewStageView::outName);
    auto* reset = control<PlainButton>(ReviewStageView::resetName);
    // The three pointers are used in every row, so a missing button ends the test here instead of
    // crashing it.
    ASSERT_TRUE(in && out && reset);

    struct Case {
        const char* what;
        double in, out, position; // a negative In or Out leaves it where it is
        bool inEnabled, outEnabled, resetEnabled;
    };
    // An untrimmed movie counts as In 0 and Out 40. At 0 the playhead is not after In, so Out is
    // off; at 40 it is not before Out, so In is off. The rows with 10 and 30 repeat this at the
    // edges of a real range.
    const Case cases[] = {
        {"untrimmed, at the start", -1, -1, 0, true, false, false},
        {"untrimmed, in the middle", -1, -1, 20, true, true, false},
        {"untrimmed, at the end", -1, -1, 40, false, true, false},
        {"the playhead exactly at Out", 10, 30, 30, false, true, true},
        {"the playhead exactly at In", 10, 30, 10, true, false, true},
        {"between In and Out", 10, 30, 20, true, true, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        clip().clearTrim();
        // A negative value skips both the seek and the mark, so the row keeps the untrimmed state
        // that clearTrim() left.
        if (row.out >= 0) {
            clip().seek(row.out);
            clip().markEnd();
        }
        if (row.in >= 0) {
            clip().seek(row.in);
            clip().markStart();
        }
        clip().seek(row.position);
        flush();
        EXPECT_EQ(in->isEnabled(), row.inEnabled);
        EXPECT_EQ(out->isEnabled(), row.outEnabled);
        EXPECT_EQ(reset->isEnabled(), row.resetEnabled);
    }
    // The strip's menu follows the same rules, and the times beside the buttons are In and Out.
    clip().seek(30);
    flush();
    EXPECT_EQ(control<TextBlock>(ReviewStageView::inTimeName)->text(), QStringLiteral("00:10.000"));
    EXPECT_EQ(control<TextBlock>(ReviewStageView::outTimeName)->text(), QStringLiteral("00:30.000"));
}

TEST_F(ReviewStageTest, TheStripMenuDisablesWhatCannotActAndSetsOutWhenChosen)
{
    ReviewStageView* view = stage({40});
    clip().seek(30);
    clip().markEnd();
    clip().seek(10);
    clip().markStart();
    // The playhead stands exactly on Out: In cannot be set there, while Out can, since 30 is after
    // In at 10.
    clip().seek(30);
    flush();
    // The choice has to be queued before the event is sent, because the menu opens and is answered
    // while the event is being handled.
    dialogs().chooseNextMenuItem({QStringLiteral("Set Out at playhead")});
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view->strip()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view->strip(), &event);
    flush();
    const plat::MenuModel& shown = dialogs().menus().back().menu;
    // A "-" in the titles stands for a separator.
    EXPECT_EQ(shown.titles(), (std::vector<QString>{"Set In at playhead", "Set Out at playhead", "Reset In and Out",
                                                    "Loop range", "-", "Export frame…", "Export trimmed movie…"}));
    EXPECT_FALSE(shown.find(QStringLiteral("Set In at playhead"))->enabled);
    EXPECT_TRUE(shown.find(QStringLiteral("Set Out at playhead"))->enabled);
    EXPECT_TRUE(shown.find(QStringLiteral("Reset In and Out"))->enabled);
    EXPECT_TRUE(shown.find(QStringLiteral("Export trimmed movie…"))->enabled);
    // Out was at 30 already and the playhead stands on it, so choosing the entry keeps the end
    // where it was.
    EXPECT_DOUBLE_EQ(clip().end(), 30);
}

TEST_F(ReviewStageTest, CommandShiftPTogglesThePickAndCommandShiftXReplacesItWithAReject)
{
    stage({10});
    auto* pick = control<PlainButton>(ReviewStageView::pickName);
    auto* reject = control<PlainButton>(ReviewStageView::rejectName);
    // The address is the key of the ratings, kept here as a copy for the lookups below.
    const QUrl url = clip().movie().url;
    EXPECT_EQ(pick->toolTip(), QStringLiteral("Pick"));

    // These tests send the Command key as Qt::MetaModifier.
    press(Qt::Key_P, Qt::MetaModifier | Qt::ShiftModifier);
    // `all` is the value returned when the movie has no entry. It is a filter, not a mark a test
    // sets, so a missing rating cannot pass for a pick.
    EXPECT_EQ(review.ratings().value(url, ReviewMark::all), ReviewMark::pick);
    EXPECT_EQ(pick->toolTip(), QStringLiteral("Remove pick"));
    EXPECT_EQ(pick->accessibleName(), QStringLiteral("Remove pick"));
    // White on the amber circle.
    const QImage drawn = pick->grab().toImage();
    // Three pixels from the left edge at half height the circle shows, not the white symbol in its
    // middle. The 30 is how far the colour may differ.
    EXPECT_TRUE(mv::near(drawn.pixelColor(3, drawn.height() / 2), Groups::color(Group::toggles).resolved(), 30));

    press(Qt::Key_X, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(review.ratings().value(url, ReviewMark::all), ReviewMark::reject);
    EXPECT_EQ(pick->toolTip(), QStringLiteral("Pick"));
    EXPECT_EQ(reject->toolTip(), QStringLiteral("Remove reject"));

    // The first press turns the reject into a pick, the second removes the pick. An unrated movie
    // has no entry at all in the ratings, which is why contains() is checked and not a value.
    press(Qt::Key_P, Qt::MetaModifier | Qt::ShiftModifier);
    press(Qt::Key_P, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_FALSE(review.ratings().contains(url));

    // Not while the stage is disabled (the page is busy).
    window->setEnabled(false);
    flush();
    press(Qt::Key_P, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_FALSE(review.ratings().contains(url));
}

TEST_F(ReviewStageTest, SpaceAndTheFrameKeysWaitForTheFactsAndTheClipKeysForASecondCandidate)
{
    stage({10});
    auto* play = control<PlainButton>(ReviewStageView::playName);
    press(Qt::Key_Space, Qt::NoModifier);
    EXPECT_TRUE(clip().playing());
    EXPECT_EQ(play->toolTip(), QStringLiteral("Pause"));
    press(Qt::Key_Space, Qt::NoModifier);
    EXPECT_FALSE(clip().playing());

    clip().seek(5);
    press(Qt::Key_Right, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_NEAR(clip().player().currentTime(), 5.5, 1e-6); // one frame at 2 fps
    press(Qt::Key_Left, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_NEAR(clip().player().currentTime(), 5, 1e-6);

    // One movie: nowhere to step to.
    EXPECT_FALSE(control<PlainButton>(ReviewStageView::nextClipName)->isEnabled());
    EXPECT_FALSE(control<SoftButton>(ReviewStageView::compareName)->isEnabled());
    // A copy taken before the key press: clip() would follow a step to another movie, and
    // comparing it with itself would prove nothing.
    const ReviewMovie first = clip().movie();
    // Without Shift the arrow steps through clips instead of frames. With a single movie it must
    // leave the current one in place.
    press(Qt::Key_Right, Qt::MetaModifier);
    EXPECT_EQ(clip().movie(), first);
}

TEST_F(ReviewStageTest, CompareShowsTwoScreensAndStepsOnlyThroughTheOtherTakes)
{
    ReviewStageView* view = stage({4, 4, 4});
    auto* compare = control<SoftButton>(ReviewStageView::compareName);
    EXPECT_TRUE(compare->isEnabled());
    EXPECT_EQ(compare->text(), QStringLiteral("Compare"));
    EXPECT_EQ(view->referenceScreen(), nullptr);
    EXPECT_EQ(child<QWidget>(ReviewStageView::screensName)->height(), ReviewStageView::singleHeight);

    review.compare(); // the page builds a fresh stage for the new current clip
    // From here on `compare` points to a button destroyed with the old window, so the controls are
    // looked up again by name.
    view = showStage();
    ASSERT_NE(view->referenceScreen(), nullptr);
    EXPECT_EQ(child<QWidget>(ReviewStageView::screensName)->height(), ReviewStageView::compareHeight);
    EXPECT_EQ(control<SoftButton>(ReviewStageView::compareName)->text(), QStringLiteral("End comparison"));
    EXPECT_TRUE(control<PlainButton>(ReviewStageView::nextClipName)->isEnabled()); // two other takes
    const QList<QWidget*> badges = window->findChildren<QWidget*>(ReviewScreenView::badgeName);
    int shownBadges = 0;
    // findChildren() also returns hidden badges, so each one's visibility is added as 0 or 1.
    for (QWidget* badge : badges)
        shownBadges += badge->isVisibleTo(window.get());
    EXPECT_EQ(shownBadges, 2);
    // The reference lies to the left. Both corners are mapped to the window because a widget's own
    // x counts from its parent.
    EXPECT_LT(view->referenceScreen()->mapTo(window.get(), QPoint()).x(),
              view->screen()->mapTo(window.get(), QPoint()).x());

    // The filter leaves the reference and one other: nothing to step to.
    review.mark(ReviewMark::pick, review.movies()[0]);
    review.mark(ReviewMark::pick, review.movies()[1]);
    review.show(ReviewMark::pick);
    flush();
    EXPECT_FALSE(control<PlainButton>(ReviewStageView::nextClipName)->isEnabled());
    EXPECT_TRUE(control<SoftButton>(ReviewStageView::compareName)->isEnabled());
}

TEST_F(ReviewStageTest, SpeedLoopAndMuteChangeTheClipAndOnlyTheirOwnLook)
{
    stage({10});
    auto* speed = control<PopUpButton>(ReviewStageView::speedName);
    QStringList titles;
    for (int i = 0; i < speed->count(); ++i)
        titles << speed->itemText(i);
    EXPECT_EQ(titles, (QStringList{"0.25×", "0.5×", "1×", "1.5×", "2×"}));
    EXPECT_EQ(speed->currentText(), QStringLiteral("1×"));
    // Index 4 is the last title, 2×. Choosing a speed must change the clip and the button's text
    // without starting playback.
    speed->activated(4);
    flush();
    EXPECT_FLOAT_EQ(clip().speed(), 2.0f);
    EXPECT_EQ(speed->currentText(), QStringLiteral("2×"));
    EXPECT_FALSE(clip().playing());

    auto* mute = control<PlainButton>(ReviewStageView::muteName);
    EXPECT_EQ(mute->toolTip(), QStringLiteral("Unmute playback")); // a new clip starts muted
    mute->click();
    flush();
    // Checked on the clip and on its player: the clip's own flag alone would not silence the
    // sound.
    EXPECT_FALSE(clip().muted());
    EXPECT_FALSE(clip().player().isMuted());
    EXPECT_EQ(mute->toolTip(), QStringLiteral("Mute playback"));

    control<PlainButton>(ReviewStageView::loopName)->click();
    EXPECT_TRUE(clip().repeatRange());
}

// The clip menu's titles, top to bottom, for each role of its movie, its mark, the ZIP offer and
// the number of visible movies.
TEST_F(ReviewStageTest, TheClipMenuFollowsTheRoleTheMarkTheOffersAndTheVisibleCount)
{
    // Three movies are the fewest that fill all roles at once: a reference, a current one and
    // another. Copies of one take are enough, because the menu's entries do not depend on the
    // pictures.
    const QStringList paths = copies(take(QStringLiteral("source.mp4"), 4, 2), 3);
    add(paths);
    enum class Role { current, reference, other };
    // `mark` is given to the movie whose menu is built. `oneVisible` filters by that same mark, so
    // a row that sets it must also have a mark.
    struct Case {
        const char* what;
        Role role;
        bool comparing;
        std::optional<ReviewMark> mark;
        bool zip;
        bool oneVisible;
        std::vector<QString> titles;
    };
    const std::vector<QString> tail{"-", "Show in Finder", "Remove from review"};
    // Every expected menu ends with the same three titles, so the rows list just what comes before
    // them. `head` is taken by value and can be extended.
    const auto join = [&](std::vector<QString> head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // What the rows show: saving a frame is offered for the two movies on the stage and not for
    // others, "Use as reference" goes when no second movie is in view, and "All picks" needs at
    // least one pick.
    const Case cases[] = {
        {"another movie", Role::other, false, std::nullopt, false, false,
         join({"Review this clip", "Compare with current clip", "-", "Mark as pick", "Mark as rejected", "-",
               "Make contact sheet…"})},
        {"another movie, ZIP offered", Role::other, false, std::nullopt, true, false,
         join({"Review this clip", "Compare with current clip", "-", "Mark as pick", "Mark as rejected", "-",
               "Make contact sheet…", "Preview ZIP of full original, including audio…"})},
        {"the current movie", Role::current, false, std::nullopt, false, false,
         join({"Play", "Unmute playback", "Use as reference", "-", "Mark as pick", "Mark as rejected", "-",
               "Save current frame…", "Make contact sheet…"})},
        {"the current movie alone in view", Role::current, false, ReviewMark::pick, false, true,
         join({"Play", "Unmute playback", "-", "Remove pick", "Mark as rejected", "-", "Save current frame…",
               "Make contact sheet…", "All picks (1)"})},
        {"the current movie rejected, alone in view", Role::current, false, ReviewMark::reject, false, true,
         join({"Play", "Unmute playback", "-", "Mark as pick", "Clear rejection", "-", "Save current frame…",
               "Make contact sheet…"})},
        {"another movie rejected", Role::other, false, ReviewMark::reject, false, false,
         join({"Review this clip", "Compare with current clip", "-", "Mark as pick", "Clear rejection", "-",
               "Make contact sheet…"})},
        {"the current movie, comparing", Role::current, true, std::nullopt, false, false,
         join({"Play", "Unmute playback", "End comparison", "-", "Mark as pick", "Mark as rejected", "-",
               "Save current frame…", "Make contact sheet…"})},
        {"the reference", Role::reference, true, ReviewMark::pick, true, false,
         join({"Review this clip", "End comparison", "-", "Remove pick", "Mark as rejected", "-", "Save current frame…",
               "Make contact sheet…", "Preview ZIP of full original, including audio…", "All picks (1)"})},
        {"a third movie, comparing", Role::other, true, std::nullopt, false, false,
         join({"Review this clip", "Compare with current clip", "-", "Mark as pick", "Mark as rejected", "-",
               "Make contact sheet…"})},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Each row starts from an emptied session. The marks must go too: one row rejects the
        // third movie, and the last row expects the same file without a mark.
        review.clear();
        add(paths);
        const QList<ReviewMovie> now = review.movies();
        review.select(now[0]);
        if (row.comparing)
            review.compare(); // now[0] is the reference, now[1] on the stage
        testsupport::settle();
        // While comparing, the current movie is now[1] and the reference now[0]; otherwise the
        // current one is now[0]. now[2] is on the stage in neither case.
        const ReviewMovie& movie = row.role == Role::current     ? review.current()->movie()
                                   : row.role == Role::reference ? review.reference()->movie()
                                                                 : now[2];
        if (row.mark)
            review.mark(*row.mark, movie);
        if (row.oneVisible)
            review.show(*row.mark);
        // The ZIP entry depends on whether this function is set, so one that does nothing is
        // enough. The cast gives both branches of the condition a common type.
        review.preparePicks = row.zip ? std::function<void(const QList<QUrl>&)>([](const QList<QUrl>&) {}) : nullptr;
        EXPECT_EQ(ReviewMenu::build(review, movie).titles(), row.titles);
        // Lifts the filter so that it does not hide movies in the next row.
        review.show(ReviewMark::all);
    }
}

TEST_F(ReviewStageTest, TheClipMenuOfAPickHoldsTheFolderActionsAndItsEntriesActWhenChosen)
{
    const QStringList paths = copies(take(QStringLiteral("source.mp4"), 4, 2, true), 2);
    add(paths);
    const ReviewMovie movie = review.current()->movie();
    review.mark(ReviewMark::pick, movie);
    review.preparePicks = [](const QList<QUrl>&) {};
    // A menu model is a snapshot of the session when it was built. It is kept in a variable
    // because `picks` points into it; later checks build a new one to see the changed state.
    plat::MenuModel menu = ReviewMenu::build(review, movie);
    const plat::MenuItem* picks = menu.find(QStringLiteral("All picks (1)"));
    ASSERT_NE(picks, nullptr);
    ASSERT_NE(picks->submenu, nullptr);
    EXPECT_EQ(picks->submenu->titles(),
              (std::vector<QString>{"Preview ZIP of full originals, including audio…", "Copy full originals to folder…",
                                    "Move originals to folder…"}));
    EXPECT_EQ(menu.find(QStringLiteral("Remove pick"))->symbol, QStringLiteral("star.slash"));

    // Play turns into Pause; muting mutes the player at once.
    ASSERT_TRUE(menu.choose({QStringLiteral("Play")}));
    EXPECT_TRUE(review.current()->playing());
    EXPECT_EQ(ReviewMenu::build(review, movie).titles().front(), QStringLiteral("Pause"));
    ASSERT_TRUE(ReviewMenu::build(review, movie).choose({QStringLiteral("Unmute playback")}));
    EXPECT_FALSE(review.current()->player().isMuted());
    review.current()->stop();

    // After an In point the trim entry appears, named for the movie's audio.
    EXPECT_EQ(menu.find(review.current()->trimAction()), nullptr);
    review.current()->seek(1);
    review.current()->markStart();
    EXPECT_NE(ReviewMenu::build(review, movie).find(QStringLiteral("Export trim with original audio…")), nullptr);

    // Removing the pick deletes the rating but keeps the movie in the session; the entry chosen
    // after it takes the movie out, leaving one of the two.
    ASSERT_TRUE(ReviewMenu::build(review, movie).choose({QStringLiteral("Remove pick")}));
    EXPECT_FALSE(review.ratings().contains(movie.url));
    ASSERT_TRUE(ReviewMenu::build(review, movie).choose({QStringLiteral("Remove from review")}));
    EXPECT_EQ(review.movies().size(), 1);
}

} // namespace
