/*
 * Builds a clip's context menu from the state of the review session at that moment. Titles,
 * symbols and the choice of items are fixed while building, whereas the actions look at the
 * session again when chosen. They reach it through two wrappers, one for actions on the session
 * and one for actions that need the clip on the stage, and both do nothing once the session is
 * gone. The movie is captured by value, so the menu doesn't depend on the caller's reference.
 */
#include "review/ReviewMenu.h"

#include "review/MediaReview.h"
#include "review/ReviewPage.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace ReviewMenu {

namespace {

// The clip that plays the movie now: the current one, else the reference; none for another movie.
ReviewClip* clipOf(const MediaReview& model, const ReviewMovie& movie)
{
    if (model.current() && model.current()->movie() == movie)
        return model.current();
    if (model.reference() && model.reference()->movie() == movie)
        return model.reference();
    return nullptr;
}

plat::MenuItem item(const QString& title, const QString& symbol, std::function<void()> action)
{
    plat::MenuItem made = plat::MenuItem::make(title, std::move(action));
    made.symbol = symbol;
    return made;
}

} // namespace

QString picksTitle(qsizetype count)
{
    return QStringLiteral("All picks (") + QString::number(count) + QLatin1Char(')');
}

plat::MenuModel build(MediaReview& model, const ReviewMovie& movie)
{
    plat::MenuModel menu;
    // A menu can outlast the session; the QPointer turns null then, where a captured reference
    // would dangle.
    QPointer<MediaReview> session = &model;
    // Each action finds the clip again when chosen: the stage may have changed since the menu opened.
    const auto withClip = [session, movie](std::function<void(MediaReview&, ReviewClip&)> act) {
        return [session, movie, act] {
            if (!session)
                return;
            if (ReviewClip* clip = clipOf(*session, movie))
                act(*session, *clip);
        };
    };
    const auto withModel = [session](std::function<void(MediaReview&)> act) {
        return [session, act] {
            if (session)
                act(*session);
        };
    };

    const bool isCurrent = model.current() && model.current()->movie() == movie;
    const bool isReference = model.reference() && model.reference()->movie() == movie;
    const auto rating = model.ratings().constFind(movie.url);
    const std::optional<ReviewMark> mark =
        rating == model.ratings().cend() ? std::nullopt : std::optional<ReviewMark>(*rating);
    const ReviewClip* clip = clipOf(model, movie);

    // Playback items need the current clip with its info loaded; a movie that is just the
    // reference doesn't get them.
    if (isCurrent && clip->info()) {
        const bool playing = clip->playing();
        menu.add(item(playing ? pause : play, playing ? QStringLiteral("pause") : QStringLiteral("play"),
                      withClip([](MediaReview&, ReviewClip& shown) {
                          // The state is asked again here, so the action toggles what the clip
                          // does now even if it stopped after the title was made.
                          if (shown.playing())
                              shown.stop();
                          else
                              shown.play();
                      })));
        const bool muted = clip->muted();
        menu.add(item(muted ? unmute : mute, muted ? QStringLiteral("speaker.wave.2") : QStringLiteral("speaker.slash"),
                      withClip([](MediaReview&, ReviewClip& shown) { shown.setMuted(!shown.muted()); })));
    }
    if (!isCurrent)
        menu.add(item(review, QStringLiteral("play.rectangle"),
                      withModel([movie](MediaReview& session) { session.select(movie); })));
    // While a comparison runs, both of its movies offer to end it. Any other movie can still be
    // compared with the current one, provided at least two movies are visible. With no reference
    // pinned, the current movie offers itself as the reference.
    if (isReference || (isCurrent && model.reference())) {
        menu.add(plat::MenuItem::make(endComparison, withModel([](MediaReview& session) { session.compare(); })));
    } else if (model.visible().size() >= 2) {
        menu.add(item(isCurrent ? useAsReference : compareWithCurrent, QStringLiteral("rectangle.split.2x1"),
                      withModel([movie](MediaReview& session) { session.pinReference(movie); })));
    }
    menu.addSeparator();

    const bool picked = mark == ReviewMark::pick;
    // Both titles make the same call with the same mark; the session, not the menu, decides
    // whether that sets or removes it.
    menu.add(item(picked ? removePick : markPick, picked ? QStringLiteral("star.slash") : QStringLiteral("star"),
                  withModel([movie](MediaReview& session) { session.mark(ReviewMark::pick, movie); })));
    const bool rejected = mark == ReviewMark::reject;
    menu.add(item(rejected ? clearRejection : markRejected,
                  rejected ? QStringLiteral("arrow.uturn.backward") : QStringLiteral("xmark.circle"),
                  withModel([movie](MediaReview& session) { session.mark(ReviewMark::reject, movie); })));
    menu.addSeparator();

    if (clip && clip->info()) {
        // The position is read when the item is chosen, so the saved frame is the one at the
        // playhead then, not when the menu opened. The trim below reads its start and end in the
        // same way.
        menu.add(item(saveFrame, QStringLiteral("photo"), withClip([movie](MediaReview& session, ReviewClip& shown) {
                          session.exportOutput(ReviewOutput::frame(shown.position()), movie);
                      })));
        if (clip->trimActive())
            menu.add(item(clip->trimAction(), QStringLiteral("scissors"),
                          withClip([movie](MediaReview& session, ReviewClip& shown) {
                              session.exportOutput(ReviewOutput::trim(shown.start(), shown.end()), movie);
                          })));
    }
    // The contact sheet needs the movie and no clip, so it is offered for movies that aren't on
    // the stage as well.
    menu.add(item(contactSheet, QStringLiteral("square.grid.3x3"),
                  withModel([movie](MediaReview& session) { session.exportOutput(ReviewOutput::sheet(), movie); })));
    // Offered when the session has preparePicks set; this item passes a list with just this movie,
    // whatever its rating.
    if (model.preparePicks)
        menu.add(item(previewZip, QStringLiteral("square.stack"),
                      withModel([movie](MediaReview& session) { session.prepare(QList<ReviewMovie>{movie}); })));
    if (picked) {
        // The submenu covers all picks rather than this movie alone, hence the count in its title:
        // three picks give "All picks (3)".
        plat::MenuItem picks = plat::MenuItem::make(picksTitle(model.picks().size()));
        picks.submenu =
            std::make_shared<plat::MenuModel>(ReviewPage::organizeMenu(model, ReviewPage::OrganizeForm::submenu));
        menu.add(std::move(picks));
    }
    menu.addSeparator();

    const QUrl url = movie.url;
    // This action needs just the URL, so it works without the session and uses neither wrapper.
    menu.add(item(showInFinder, QStringLiteral("folder"), [url] { ReviewPage::reveal(url); }));
    menu.add(item(remove, QStringLiteral("minus.circle"),
                  withModel([movie](MediaReview& session) { session.removeFromReview(movie); })));
    return menu;
}

} // namespace ReviewMenu
