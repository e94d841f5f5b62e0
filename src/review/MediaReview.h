#pragma once

#include "platform/Cancellation.h"
#include "review/ReviewClip.h"
#include "review/ReviewEngine.h"
#include "review/ReviewMark.h"
#include "review/ReviewMovie.h"
#include "review/ReviewOutput.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace plat {
struct OpenPanel;
}

// The media review's model: the movies under review, the clip on the stage and an optional pinned
// reference to compare it with, each movie's In/Out range and rating, the gallery's filter, and
// the one long operation (inspecting, exporting, copying or moving) that may run at a time.
// Nothing is stored: every launch starts empty. Main thread only.
class MediaReview : public QObject {
    Q_OBJECT

public:
    using Range = ReviewClip::Range;

    MediaReview();
    ~MediaReview() override;

    // Hands verified picks to the workflow tools; installed by the studio hub, absent before.
    std::function<void(const QList<QUrl>&)> preparePicks;

    const QList<ReviewMovie>& movies() const { return m_movies; }
    ReviewClip* current() const { return m_current.get(); }
    ReviewClip* reference() const { return m_reference.get(); }
    const QHash<ReviewMovie, Range>& ranges() const { return m_ranges; }
    const QHash<QUrl, ReviewMark>& ratings() const { return m_ratings; }
    ReviewMark filter() const { return m_filter; }
    // The running operation's progress text; none while idle.
    const std::optional<QString>& busy() const { return m_busy; }
    // What the last operation produced, to reveal.
    const std::optional<QUrl>& result() const { return m_result; }
    const QString& notice() const { return m_notice; }
    bool failure() const { return m_failure; }

    // The picked movies, in review order.
    QList<ReviewMovie> picks() const;
    // The movies the filter lets through, in review order (no rating counts as unrated).
    QList<ReviewMovie> visible() const;

    // Pauses both clips; nothing else changes.
    void stop();
    // Adds movies and folders (their direct movies); an empty list asks with an open panel.
    void open(const QList<QUrl>& urls);
    // Puts a movie on the stage; none empties it.
    void select(const std::optional<ReviewMovie>& movie);
    void show(ReviewMark filter);
    // The next (+1) or previous (-1) visible movie, wrapping, never the reference.
    void advance(int offset);
    // Marking the same rating twice removes it. No movie means the current clip's.
    void mark(ReviewMark mark, const std::optional<ReviewMovie>& movie = std::nullopt);
    void clear();

    // Starts comparing the current clip, as reference, with the next visible movie; ends a comparison.
    void compare();
    void pinReference(const ReviewMovie& movie);
    // Takes the movie out of the review; its file is untouched.
    void removeFromReview(const ReviewMovie& movie);
    // Writes a still frame, trim or contact sheet into a folder the user chooses.
    void exportOutput(const ReviewOutput& output, const std::optional<ReviewMovie>& movie = std::nullopt);
    // Verifies the movies (the picks when none are given) and hands them to `preparePicks`.
    void prepare(const std::optional<QList<ReviewMovie>>& movies = std::nullopt);
    // Copies or moves the picks into a folder the user chooses.
    void sort(bool moving);
    // The page's cancel control: the running operation ends through its own outcome.
    void cancelOperation();

    static inline const QString inspecting = QStringLiteral("Inspecting movies…");
    static inline const QString exportCancelled = QStringLiteral("Export cancelled.");
    static inline const QString outOfScope =
        QStringLiteral("This location is outside Quorvantelis’s file access scope.");

Q_SIGNALS:
    void playbackStopped();
    void moviesChanged();
    void currentChanged();
    void referenceChanged();
    void rangesChanged();
    void ratingsChanged();
    void filterChanged(ReviewMark filter);
    void busyChanged();
    // `notice`, `failure` and `result` changed together.
    void outcomeChanged();

private:
    void begin(const QString& progress);
    void finish(const QString& message, bool failed, const std::optional<QUrl>& result);
    void reconcile(const ReviewMovie& movie, qsizetype previous);
    void endComparison();
    void setFilter(ReviewMark filter);
    void setReference(std::unique_ptr<ReviewClip> clip);
    void merge(const ReviewEngine::Collected& collected);
    void applyTransfer(const ReviewEngine::Transfer& transfer, const QList<ReviewMovie>& picks, const QUrl& folder,
                       bool moving);
    static plat::OpenPanel panel(const QString& prompt, const QString& message);
    static std::optional<QUrl> chooseFolder(const QString& prompt, const QString& message);

    QList<ReviewMovie> m_movies;
    std::unique_ptr<ReviewClip> m_current;
    std::unique_ptr<ReviewClip> m_reference;
    QHash<ReviewMovie, Range> m_ranges;
    QHash<QUrl, ReviewMark> m_ratings;
    ReviewMark m_filter = ReviewMark::all;
    std::optional<QString> m_busy;
    std::optional<QUrl> m_result;
    QString m_notice;
    bool m_failure = false;
    // The running operation; cancelling it asks its worker to stop.
    std::optional<plat::Cancellation> m_operation;
    quint64 m_operationNumber = 0;
};
