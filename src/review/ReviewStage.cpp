/*
 * Works out the labels, enabled states and menus of the stage from the session and the current
 * clip, holding no state between calls. The view asks these functions again after a change signal
 * and copies the answers into its widgets. The menus go the other way: their entries carry
 * callbacks that act on the clip or send an output request to the session when chosen.
 */
#include "review/ReviewStage.h"

#include "platform/Text.h"
#include "review/MediaReview.h"
#include "review/ReviewEngine.h"
#include "review/ReviewPage.h"

#include <QLocale>
#include <QPointer>

namespace ReviewStage {

QList<ReviewMovie> candidates(const MediaReview& model)
{
    // A local list, so taking the reference out leaves the session's own list as it was. If the
    // filter already hides the reference, removeAll finds nothing and the list stays whole.
    QList<ReviewMovie> movies = model.visible();
    if (model.reference())
        movies.removeAll(model.reference()->movie());
    return movies;
}

bool canStepClips(const MediaReview& model)
{
    // Counted without the reference: two visible movies with one of them pinned leave a single
    // candidate, so stepping is off.
    return candidates(model).size() > 1;
}

bool canCompare(const MediaReview& model)
{
    return model.reference() || model.visible().size() >= 2;
}

QString compareTitle(const MediaReview& model)
{
    return model.reference() ? endComparison : compare;
}

bool isMarked(const MediaReview& model, const ReviewClip& clip, ReviewMark mark)
{
    // Ratings are keyed by the movie's URL. A movie without an entry matches no mark.
    const auto found = model.ratings().constFind(clip.movie().url);
    return found != model.ratings().cend() && *found == mark;
}

QString ratingHelp(const QString& name, bool active)
{
    return active ? QStringLiteral("Remove ") + name.toLower() : name;
}

QString details(const ReviewClip& clip)
{
    const QString facts = clip.info() ? clip.info()->details() : video;
    return facts + QStringLiteral("   ·   ") + plat::Text::byteCount(clip.movie().bytes);
}

QString clock(const ReviewClip& clip)
{
    // The playhead is written with fractions, the duration without. Until the facts arrive the
    // duration counts as 0.
    return ReviewEngine::clock(clip.position(), true) + QStringLiteral(" / ") +
           ReviewEngine::clock(clip.info() ? clip.info()->duration : 0, false);
}

QString speedTitle(float speed)
{
    // Up to six significant digits without trailing zeros, with the decimal sign of the user's
    // locale.
    return QLocale().toString(double(speed), 'g', 6) + QStringLiteral("×");
}

bool canMarkStart(const ReviewClip& clip)
{
    // Strict, as is the test for Out, so a mark set at the playhead can't leave an empty range:
    // with the end at 5, position 5 is refused.
    return clip.position() < clip.end();
}

bool canMarkEnd(const ReviewClip& clip)
{
    return clip.position() > clip.start();
}

void togglePlayback(ReviewClip& clip)
{
    if (clip.playing())
        clip.stop();
    else
        clip.play();
}

namespace {

// An action on the clip and its session while both are still there.
std::function<void()> on(MediaReview& model, ReviewClip& clip, std::function<void(MediaReview&, ReviewClip&)> act)
{
    // The callback may run after the menu's clip is gone, so it holds guarded pointers that turn
    // null on destruction, and then does nothing.
    QPointer<MediaReview> session = &model;
    QPointer<ReviewClip> shown = &clip;
    return [session, shown, act] {
        if (session && shown)
            act(*session, *shown);
    };
}

plat::MenuItem trimItem(MediaReview& model, ReviewClip& clip)
{
    // Both menus share this entry. Start and end are read when it is chosen, while the title and
    // the enabled flag are fixed when the menu is built.
    plat::MenuItem item =
        plat::MenuItem::make(clip.trimAction(), on(model, clip, [](MediaReview& session, ReviewClip& shown) {
                                 session.exportOutput(ReviewOutput::trim(shown.start(), shown.end()));
                             }));
    item.enabled = clip.trimActive();
    return item;
}

} // namespace

plat::MenuModel stripMenu(MediaReview& model, ReviewClip& clip)
{
    plat::MenuModel menu;
    plat::MenuItem in =
        plat::MenuItem::make(setIn, on(model, clip, [](MediaReview&, ReviewClip& shown) { shown.markStart(); }));
    // Enabled and checked flags are a snapshot of the clip at this moment, so a menu has to be
    // built anew for each opening.
    in.enabled = canMarkStart(clip);
    menu.add(std::move(in));
    plat::MenuItem out =
        plat::MenuItem::make(setOut, on(model, clip, [](MediaReview&, ReviewClip& shown) { shown.markEnd(); }));
    out.enabled = canMarkEnd(clip);
    menu.add(std::move(out));
    plat::MenuItem reset =
        plat::MenuItem::make(resetInOut, on(model, clip, [](MediaReview&, ReviewClip& shown) { shown.clearTrim(); }));
    reset.enabled = clip.trimActive();
    menu.add(std::move(reset));
    plat::MenuItem loop = plat::MenuItem::make(loopRange, on(model, clip, [](MediaReview&, ReviewClip& shown) {
                                                   // Flips the value found at the time of the choice,
                                                   // not the one the check mark was built from.
                                                   shown.setRepeatRange(!shown.repeatRange());
                                               }));
    loop.checked = clip.repeatRange();
    menu.add(std::move(loop));
    menu.addSeparator();
    menu.add(plat::MenuItem::make(exportFrame, on(model, clip, [](MediaReview& session, ReviewClip& shown) {
                                      session.exportOutput(ReviewOutput::frame(shown.position()));
                                  })));
    menu.add(trimItem(model, clip));
    return menu;
}

plat::MenuModel exportMenu(MediaReview& model, ReviewClip& clip)
{
    plat::MenuModel menu;
    menu.add(plat::MenuItem::make(framePng, on(model, clip, [](MediaReview& session, ReviewClip& shown) {
                                      // Exports the frame under the playhead when the entry is
                                      // chosen, which may have moved since the menu opened.
                                      session.exportOutput(ReviewOutput::frame(shown.position()));
                                  })));
    menu.add(plat::MenuItem::make(sheetPng, on(model, clip, [](MediaReview& session, ReviewClip&) {
                                      session.exportOutput(ReviewOutput::sheet());
                                  })));
    menu.add(trimItem(model, clip));
    menu.addSeparator();
    menu.add(
        plat::MenuItem::make(showInFinder, on(model, clip, [](MediaReview&, ReviewClip& shown) { reveal(shown); })));
    return menu;
}

void reveal(const ReviewClip& clip)
{
    ReviewPage::reveal(clip.movie().url);
}

} // namespace ReviewStage
