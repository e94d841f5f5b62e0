/*
 * Holds the state of a movie review and runs its long file operations. Opening collects movies on
 * a pool thread and merges them into the list; selecting then builds a clip for the stage, which
 * may be linked to a reference clip. Ratings are keyed by URL and ranges by the whole movie value,
 * and the filter decides which movies can be stepped through. Each long operation goes through
 * begin, a worker, a posted step and finish, with the busy text barring a second one. Clips must
 * be unlinked from the reference before it is destroyed.
 */
#include "review/MediaReview.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Timer.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

#include <algorithm>

namespace {

// Prefers the localized text of a file action error; any other exception gives its what() text,
// read as UTF-8.
QString describe(const std::exception& error)
{
    if (const auto* action = dynamic_cast<const FileActionError*>(&error))
        return action->localizedDescription();
    return QString::fromUtf8(error.what());
}

QString lastName(const QUrl& url)
{
    return QVFiles::path::lastName(QVFiles::path::of(url));
}

} // namespace

MediaReview::MediaReview() = default;

MediaReview::~MediaReview()
{
    // The worker may outlive this object. It is asked to stop, and its posted step finds the
    // QPointer null and does nothing.
    if (m_operation)
        m_operation->cancel();
    // The current clip drives the reference through a weak link; drop the driver first.
    m_current.reset();
    m_reference.reset();
}

// Goes by the ratings alone, so picks hidden by the current filter are included.
QList<ReviewMovie> MediaReview::picks() const
{
    QList<ReviewMovie> found;
    for (const ReviewMovie& movie : m_movies)
        if (m_ratings.value(movie.url, ReviewMark::unrated) == ReviewMark::pick)
            found.append(movie);
    return found;
}

QList<ReviewMovie> MediaReview::visible() const
{
    if (m_filter == ReviewMark::all)
        return m_movies;
    QList<ReviewMovie> found;
    for (const ReviewMovie& movie : m_movies)
        if (m_ratings.value(movie.url, ReviewMark::unrated) == m_filter)
            found.append(movie);
    return found;
}

void MediaReview::stop()
{
    if (m_current)
        m_current->stop();
    if (m_reference)
        m_reference->stop();
    // Emitted even when there is no clip, so listeners hear of every stop request.
    Q_EMIT playbackStopped();
}

// Opens an operation: sets the busy text that makes the other operations return early, and wipes
// the last outcome so that an old notice or result isn't shown beside the new progress.
void MediaReview::begin(const QString& progress)
{
    m_busy = progress;
    m_notice.clear();
    m_result.reset();
    m_failure = false;
    Q_EMIT busyChanged();
    Q_EMIT outcomeChanged();
}

// Closes an operation, and also reports outcomes that never had a begin, such as a folder refused
// in sort. All fields are set before the first signal, so a slot on either signal sees the
// complete new state.
void MediaReview::finish(const QString& message, bool failed, const std::optional<QUrl>& result)
{
    m_busy.reset();
    m_operation.reset();
    m_notice = message;
    m_failure = failed;
    m_result = result;
    Q_EMIT busyChanged();
    Q_EMIT outcomeChanged();
}

void MediaReview::cancelOperation()
{
    // Only asks. The busy text stays until the worker's posted step calls finish.
    if (m_operation)
        m_operation->cancel();
}

// The defaults ask for a single folder, starting at home; open() loosens them to accept several
// movie files as well.
plat::OpenPanel MediaReview::panel(const QString& prompt, const QString& message)
{
    plat::OpenPanel request;
    request.message = message;
    request.prompt = prompt;
    request.files = false;
    request.folders = true;
    request.multiple = false;
    request.startFolder = plat::Paths::home();
    return request;
}

std::optional<QUrl> MediaReview::chooseFolder(const QString& prompt, const QString& message)
{
    const plat::PanelResponse chosen = plat::Dialogs::runOpenPanel(panel(prompt, message));
    // A dismissed panel and an empty answer both count as no choice.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(chosen->front());
}

void MediaReview::open(const QList<QUrl>& urls)
{
    if (m_busy)
        return;
    // Playback stops before the panel appears, so it stays stopped even if the user dismisses the
    // panel.
    stop();
    QList<QUrl> chosen = urls;
    if (chosen.isEmpty()) {
        plat::OpenPanel request =
            panel(QStringLiteral("Add movies"),
                  QStringLiteral("Choose videos or folders. Only movies directly inside each folder are included."));
        request.files = true;
        request.contentTypes = {QStringLiteral("public.movie")};
        request.multiple = true;
        const plat::PanelResponse answer = plat::Dialogs::runOpenPanel(request);
        if (!answer || answer->isEmpty())
            return;
        for (const QString& path : *answer)
            chosen.append(QUrl::fromLocalFile(path));
    }
    begin(inspecting);
    const plat::Cancellation cancellation = plat::Cancellation::make();
    m_operation = cancellation;
    // The worker only carries this pointer along; it is checked in the posted step, after which
    // the model may be touched.
    QPointer<MediaReview> self = this;
    QThreadPool::globalInstance()->start([self, chosen, cancellation] {
        std::optional<ReviewEngine::Collected> collected;
        QString failure;
        // Exceptions must not leave the pool thread, so the error is turned into text here and
        // reported from the posted step.
        try {
            collected = ReviewEngine::collect(chosen, cancellation);
        } catch (const std::exception& error) {
            failure = describe(error);
        }
        // A cancel that arrives after collecting has succeeded still wins: the collected movies
        // are discarded, not merged.
        plat::post(nullptr, [self, collected, failure, cancellation] {
            if (!self)
                return;
            if (!collected)
                self->finish(failure, true, std::nullopt);
            else if (cancellation.isCancelled())
                self->finish(QString::fromUtf8(plat::Cancelled().what()), true, std::nullopt);
            else
                self->merge(*collected);
        });
    });
}

// Adds the collected movies behind the existing ones. A known URL is updated in place and so keeps
// its position in the review. At least one collected movie is required, since the first becomes
// the current clip.
void MediaReview::merge(const ReviewEngine::Collected& collected)
{
    QList<ReviewMovie> merged = m_movies;
    QHash<QUrl, qsizetype> index;
    for (qsizetype i = 0; i < merged.size(); ++i)
        index.insert(merged[i].url, i);
    bool dropped = false;
    for (const ReviewMovie& movie : collected.movies) {
        const auto found = index.constFind(movie.url);
        if (found == index.cend()) {
            // Indexing the new movie at once means a second entry with the same URL updates it
            // instead of adding a duplicate.
            index.insert(movie.url, merged.size());
            merged.append(movie);
            continue;
        }
        ReviewMovie& old = merged[*found];
        // A file that changed on disk since it was added loses its range and rating.
        if (old != movie) {
            // The range is filed under the old movie value, so it has to be removed before that
            // value is overwritten below.
            dropped |= m_ranges.remove(old);
            dropped |= m_ratings.remove(movie.url);
        }
        old = movie;
    }
    m_movies = merged;
    Q_EMIT moviesChanged();
    if (dropped) {
        Q_EMIT rangesChanged();
        Q_EMIT ratingsChanged();
    }
    // The filter is lifted first, because a newly added movie could be hidden by it. Any
    // comparison ends too, and the first collected movie takes the stage.
    setFilter(ReviewMark::all);
    setReference(nullptr);
    select(collected.movies.front());
    finish(collected.skipped == 0 ? QString()
                                  : QString::number(collected.skipped) + QStringLiteral(" unavailable items skipped."),
           false, std::nullopt);
}

// Changes only the filter. Choosing a clip that fits it is left to the caller, as show() does.
void MediaReview::setFilter(ReviewMark filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    Q_EMIT filterChanged(filter);
}

void MediaReview::setReference(std::unique_ptr<ReviewClip> clip)
{
    if (!clip && !m_reference)
        return;
    // The current clip is pointed at the new reference before the old one is destroyed by the
    // assignment below. A clip linked to something else is left alone.
    if (m_current && m_current->other() == m_reference.get())
        m_current->setOther(clip.get());
    m_reference = std::move(clip);
    Q_EMIT referenceChanged();
}

// Replaces the current clip with a new one built from the movie and its stored range. An existing
// reference is kept, rewound to the start and linked to the new clip, unless it shows the same
// movie: then the comparison ends, as a movie is not compared with itself.
void MediaReview::select(const std::optional<ReviewMovie>& movie)
{
    stop();
    if (!movie || (m_reference && m_reference->movie() == *movie))
        setReference(nullptr);
    if (m_reference)
        m_reference->seek(0);
    std::unique_ptr<ReviewClip> clip;
    if (movie) {
        const ReviewMovie shown = *movie;
        const auto stored = m_ranges.constFind(shown);
        const std::optional<Range> range = stored == m_ranges.cend() ? std::nullopt : std::optional<Range>(*stored);
        QPointer<MediaReview> self = this;
        // The clip reports range edits through this callback. Reports are ignored unless the movie
        // is the current one, so a clip that has become the reference can't overwrite or erase the
        // stored range.
        clip = std::make_unique<ReviewClip>(shown, range, [self, shown](std::optional<Range> changed) {
            if (!self || !self->m_current || self->m_current->movie() != shown)
                return;
            if (changed)
                self->m_ranges.insert(shown, *changed);
            else
                self->m_ranges.remove(shown);
            Q_EMIT self->rangesChanged();
        });
    }
    m_current = std::move(clip);
    if (m_current)
        m_current->setOther(m_reference.get());
    Q_EMIT currentChanged();
}

// Keeps the current clip, with its playback position, when the new filter still lets it through;
// otherwise the first visible movie is selected, or none.
void MediaReview::show(ReviewMark filter)
{
    setFilter(filter);
    const QList<ReviewMovie> shown = visible();
    if (m_current && shown.contains(m_current->movie()))
        return;
    select(shown.isEmpty() ? std::nullopt : std::optional<ReviewMovie>(shown.front()));
}

void MediaReview::advance(int offset)
{
    QList<ReviewMovie> steps = visible();
    if (m_reference)
        steps.removeAll(m_reference->movie());
    if (!m_current)
        return;
    const qsizetype index = steps.indexOf(m_current->movie());
    if (index < 0 || steps.size() < 2)
        return;
    const qsizetype count = steps.size();
    // The remainder of a negative number is negative in C++, hence the added count. With 3 movies,
    // index 0 and offset -1: -1 % 3 is -1, plus 3 is 2, so stepping back from the first reaches
    // the last.
    select(steps[((index + offset) % count + count) % count]);
}

void MediaReview::mark(ReviewMark mark, const std::optional<ReviewMovie>& movie)
{
    if (!movie && !m_current)
        return;
    const ReviewMovie target = movie ? *movie : m_current->movie();
    // The position is taken before the rating changes, because afterwards the movie may no longer
    // be visible. A movie that was not visible counts as position 0.
    const qsizetype previous = std::max<qsizetype>(0, visible().indexOf(target));
    const auto found = m_ratings.constFind(target.url);
    if (found != m_ratings.cend() && *found == mark)
        m_ratings.remove(target.url);
    else
        m_ratings.insert(target.url, mark);
    Q_EMIT ratingsChanged();
    // The new rating can push the movie out of the filtered list, and then the stage has to move
    // on.
    if (m_filter != ReviewMark::all && !visible().contains(target))
        reconcile(target, previous);
}

// Drops the reference but keeps the current clip, unlinked and stopped.
void MediaReview::endComparison()
{
    stop();
    if (m_current)
        m_current->setOther(nullptr);
    setReference(nullptr);
}

// Repairs the stage after a movie has left the visible list. A reference showing it ends the
// comparison; a current clip showing it gives way to its neighbour. With A, B, C visible and B
// gone, previous is 1 and picks C from A, C. With C gone, previous is 2, limited to 1, which picks
// B.
void MediaReview::reconcile(const ReviewMovie& movie, qsizetype previous)
{
    if (m_reference && m_reference->movie() == movie)
        endComparison();
    if (m_current && m_current->movie() == movie) {
        const QList<ReviewMovie> shown = visible();
        select(shown.isEmpty() ? std::nullopt
                               : std::optional<ReviewMovie>(shown[std::min(previous, shown.size() - 1)]));
    }
}

void MediaReview::clear()
{
    if (m_busy)
        return;
    stop();
    m_movies.clear();
    setFilter(ReviewMark::all);
    m_ratings.clear();
    m_ranges.clear();
    // The current clip goes before the reference it may be linked to, as in the destructor.
    m_current.reset();
    setReference(nullptr);
    Q_EMIT moviesChanged();
    Q_EMIT ratingsChanged();
    Q_EMIT rangesChanged();
    Q_EMIT currentChanged();
    // Also clears the notice and result left by the last operation.
    finish(QString(), false, std::nullopt);
}

// Works as a toggle. With a reference set it only ends the comparison; otherwise the current clip
// itself becomes the reference and the next visible movie takes the stage.
void MediaReview::compare()
{
    stop();
    if (m_reference) {
        if (m_current)
            m_current->setOther(nullptr);
        setReference(nullptr);
        return;
    }
    const QList<ReviewMovie> shown = visible();
    if (shown.size() < 2 || !m_current)
        return;
    // Looked up before the clip is moved away, since m_current is null after that. Having at least
    // two visible movies ensures that the next one differs from the reference, so select() keeps
    // the reference.
    const qsizetype index = shown.indexOf(m_current->movie());
    if (index < 0)
        return;
    // The reference stays quiet and plays to its natural end, whatever its Out point.
    m_current->setMuted(true);
    m_current->setReference(true);
    m_current->player().setForwardEndTime(std::nullopt);
    m_reference = std::move(m_current);
    Q_EMIT referenceChanged();
    Q_EMIT currentChanged();
    select(shown[(index + 1) % shown.size()]);
}

// Makes the given movie the reference while trying to keep the watched one on stage. Watching A
// among A, B, C and pinning B: B is selected, compare() makes it the reference and puts C on
// stage, and the last step brings A back.
void MediaReview::pinReference(const ReviewMovie& movie)
{
    if (visible().size() < 2)
        return;
    // Here compare() ends the old comparison, so that the call further down starts a new one.
    if (m_reference)
        compare();
    const std::optional<ReviewMovie> watched =
        m_current ? std::optional<ReviewMovie>(m_current->movie()) : std::nullopt;
    if (!m_current || m_current->movie() != movie)
        select(movie);
    compare();
    if (watched && *watched != movie && !(m_current && m_current->movie() == *watched) && visible().contains(*watched))
        select(*watched);
}

void MediaReview::removeFromReview(const ReviewMovie& movie)
{
    // Taken before the removal, so that reconcile() can select the movie that moves into this
    // place.
    const qsizetype previous = std::max<qsizetype>(0, visible().indexOf(movie));
    m_movies.removeAll(movie);
    const bool hadRange = m_ranges.remove(movie);
    const bool hadRating = m_ratings.remove(movie.url);
    Q_EMIT moviesChanged();
    if (hadRange)
        Q_EMIT rangesChanged();
    if (hadRating)
        Q_EMIT ratingsChanged();
    // An empty review has nothing to filter, so movies added later don't start out under an old
    // filter.
    if (m_movies.isEmpty())
        setFilter(ReviewMark::all);
    reconcile(movie, previous);
}

void MediaReview::exportOutput(const ReviewOutput& output, const std::optional<ReviewMovie>& movie)
{
    if (m_busy)
        return;
    if (!movie && !m_current)
        return;
    // The target is copied now, so the export does not depend on which clip is current later.
    const ReviewMovie target = movie ? *movie : m_current->movie();
    stop();
    const std::optional<QUrl> folder = chooseFolder(
        QStringLiteral("Export"), QStringLiteral("Choose a folder for a new file. Existing files stay untouched."));
    if (!folder)
        return;
    begin(QStringLiteral("Exporting ") + lastName(target.url) + QStringLiteral("…"));
    const plat::Cancellation cancellation = plat::Cancellation::make();
    m_operation = cancellation;
    QPointer<MediaReview> self = this;
    QThreadPool::globalInstance()->start([self, output, target, folder = *folder, cancellation] {
        std::optional<QUrl> written;
        QString failure;
        try {
            written = ReviewEngine::exportOutput(output, target, folder, cancellation);
        } catch (const std::exception& error) {
            failure = describe(error);
        }
        plat::post(nullptr, [self, written, failure, cancellation] {
            if (!self)
                return;
            // A written file is tested first: if the cancel came too late, the export still counts
            // as saved. A cancelled export is not marked as a failure.
            if (written)
                self->finish(QStringLiteral("Saved ") + lastName(*written), false, written);
            else if (cancellation.isCancelled())
                self->finish(exportCancelled, false, std::nullopt);
            else
                self->finish(failure, true, std::nullopt);
        });
    });
}

void MediaReview::prepare(const std::optional<QList<ReviewMovie>>& movies)
{
    stop();
    const QList<ReviewMovie> list = movies ? *movies : picks();
    if (list.isEmpty())
        return;
    QList<QUrl> urls;
    for (const ReviewMovie& movie : list) {
        try {
            // Building the movie again from its URL reads its present state, and comparing the two
            // reveals a change since it was added.
            const ReviewMovie fresh(movie.url);
            if (fresh != movie)
                throw FileActionError(
                    QStringLiteral("“%1” changed on disk. Add it again before continuing.").arg(lastName(movie.url)));
        } catch (const std::exception& error) {
            // The first problem ends the whole call, so the tools receive either the full list or
            // nothing.
            finish(describe(error), true, std::nullopt);
            return;
        }
        urls.append(movie.url);
    }
    if (preparePicks)
        preparePicks(urls);
}

void MediaReview::sort(bool moving)
{
    if (m_busy)
        return;
    // The list is fixed here, and the same one is used for the prompt, the alert and the transfer.
    const QList<ReviewMovie> chosen = picks();
    if (chosen.isEmpty())
        return;
    stop();
    const qsizetype count = chosen.size();
    const std::optional<QUrl> folder =
        chooseFolder((moving ? QStringLiteral("Move ") : QStringLiteral("Copy ")) + QString::number(count) +
                         QStringLiteral(" picks"),
                     QStringLiteral("Choose a destination for the selected picks. Existing names receive a numeric "
                                    "suffix."));
    if (!folder)
        return;
    // The chosen folder is checked before the user is asked to confirm a move, and a refusal is
    // reported without starting an operation.
    try {
        QVFiles::check(*folder, QVFiles::AllowLink::no);
    } catch (const std::exception&) {
        finish(outOfScope, true, std::nullopt);
        return;
    }
    if (moving) {
        QStringList names;
        // At most five names are listed: 5 picks show all five, while 6 or more show the first
        // five and an ellipsis.
        for (qsizetype i = 0; i < std::min<qsizetype>(count, 5); ++i)
            names.append(lastName(chosen[i].url));
        if (count >= 6)
            names.append(QStringLiteral("…"));
        plat::Alert alert;
        alert.messageText = QStringLiteral("Move %1 original %2?")
                                .arg(count)
                                .arg(count == 1 ? QStringLiteral("movie") : QStringLiteral("movies"));
        alert.informativeText = QStringLiteral("The files will leave their current folders and go to ") +
                                QVFiles::path::of(*folder) + QStringLiteral(".\n\n") + names.join(QLatin1Char('\n'));
        // Return is bound to Cancel, so pressing it by habit does not move the originals. Only
        // button 0 goes ahead.
        alert.buttons = {{QStringLiteral("Move Originals"), QString()},
                         {QStringLiteral("Cancel"), QStringLiteral("\r")}};
        if (plat::Dialogs::runAlert(alert) != 0)
            return;
    }
    begin(moving ? QStringLiteral("Moving picks…") : QStringLiteral("Copying picks…"));
    const plat::Cancellation cancellation = plat::Cancellation::make();
    m_operation = cancellation;
    QPointer<MediaReview> self = this;
    QThreadPool::globalInstance()->start([self, chosen, folder = *folder, moving, cancellation] {
        const ReviewEngine::Transfer transfer = ReviewEngine::transfer(chosen, folder, moving, cancellation);
        // A transfer can succeed in part, so the targets reached and the message travel together
        // instead of a plain success or error.
        plat::post(nullptr, [self, transfer, chosen, folder, moving] {
            if (self)
                self->applyTransfer(transfer, chosen, folder, moving);
        });
    });
}

// Brings the review in line with a finished transfer and reports it. Copying leaves the review as
// it is; moving removes just the movies found among the targets, so picks that failed to move stay
// with their ratings and ranges.
void MediaReview::applyTransfer(const ReviewEngine::Transfer& transfer, const QList<ReviewMovie>& picks,
                                const QUrl& folder, bool moving)
{
    if (moving && !transfer.targets.isEmpty()) {
        const auto left = [&](const QUrl& url) { return transfer.targets.contains(url); };
        // The comparison is ended before the lists shrink, because the reference's file has left
        // its old place.
        if (m_reference && left(m_reference->movie().url)) {
            if (m_current)
                m_current->setOther(nullptr);
            setReference(nullptr);
        }
        m_movies.removeIf([&](const ReviewMovie& movie) { return left(movie.url); });
        m_ranges.removeIf([&](const auto& entry) { return left(entry.key().url); });
        m_ratings.removeIf([&](const auto& entry) { return left(entry.key()); });
        Q_EMIT moviesChanged();
        Q_EMIT rangesChanged();
        Q_EMIT ratingsChanged();
        if (m_current && left(m_current->movie().url)) {
            // Moving every pick while the pick filter is on leaves nothing visible. The filter is
            // then lifted so that the remaining movies can take the stage.
            if (visible().isEmpty())
                setFilter(ReviewMark::all);
            const QList<ReviewMovie> shown = visible();
            select(shown.isEmpty() ? std::nullopt : std::optional<ReviewMovie>(shown.front()));
        }
    }
    // With 2 of 3 picks moved to a folder Trip this reads "Moved 2 of 3 to Trip.", followed by the
    // transfer's message if it has one.
    QString text = (moving ? QStringLiteral("Moved ") : QStringLiteral("Copied ")) +
                   QString::number(transfer.targets.size()) + QStringLiteral(" of ") + QString::number(picks.size()) +
                   QStringLiteral(" to ") + lastName(folder) + QLatin1Char('.');
    if (transfer.message)
        text += QLatin1Char(' ') + *transfer.message;
    // A message marks the outcome as failed even when some files got through; the folder is still
    // offered as the result as long as at least one did.
    finish(text, transfer.message.has_value(), transfer.targets.isEmpty() ? std::nullopt : std::optional<QUrl>(folder));
}
