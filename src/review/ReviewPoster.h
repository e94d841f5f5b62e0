#pragma once

#include "platform/Cancellation.h"
#include "platform/FrameGrabber.h"
#include "review/ReviewMovie.h"

#include <QImage>
#include <QObject>

#include <optional>

// What one gallery tile shows of its movie: a poster frame 0.15 into it, and while the pointer
// skims across the tile, the frame under the pointer. The tile is cut into 36 strips from left to
// right; strip n stands for the time duration × n / 36, so a slow sweep asks for at most 36
// frames. Only the newest request counts: each new strip cancels the one before, and a frame that
// arrives for a strip the pointer has left is dropped. Frames are decoded off the main thread;
// everything here runs on it. Nothing fails aloud: a movie that changed on disk, or cannot be read,
// keeps the empty poster.
class ReviewPoster : public QObject {
    Q_OBJECT

public:
    static constexpr int slotCount = 36;
    static constexpr double posterFraction = 0.15;
    static constexpr int skimSize = 360;
    static constexpr double skimTolerance = 0.12;

    explicit ReviewPoster(QObject* parent = nullptr);
    ~ReviewPoster() override;

    // The frame shown now: the poster or a skimmed frame; null while empty.
    const QImage& image() const { return m_image; }
    // The strip under the pointer, 0 … 35; −1 while not skimming.
    int slot() const { return m_slot; }
    // Seconds, once a load found them; kept through a reset.
    double duration() const { return m_duration; }
    // Whether the poster loaded and can be skimmed.
    bool isLoaded() const { return m_generator.has_value(); }
    // The skim frames asked for so far.
    int requests() const { return m_requests; }

    // The largest the tile draws its picture, in device pixels: frames are kept no larger than fits
    // inside it, the decoded one dropped once scaled. Empty (the default) keeps them as decoded.
    void setShownSize(const QSize& pixels) { m_shown = pixels; }
    // Takes the movie's poster frame in the background; a later load or a reset drops this one.
    void load(const ReviewMovie& movie);
    // Skims to a strip (−1 ends skimming, the poster frame coming back at once).
    void move(int slot);
    // Forgets the frames and the movie, keeping the duration: the tile went out of view.
    void reset();

    // The strip under a pointer at `x` across a tile `width` wide: the right edge is strip 35.
    static int slotAt(double x, double width);
    // The time a strip stands for.
    double timeOf(int slot) const { return m_duration * slot / slotCount; }

Q_SIGNALS:
    void imageChanged();
    void slotChanged(int slot);
    void durationChanged(double seconds);

private:
    void setImage(const QImage& image);
    void setDuration(double seconds);
    void setSlot(int slot);

    QImage m_image;
    QSize m_shown;
    int m_slot = -1;
    double m_duration = 0;
    std::optional<plat::FrameGrabber> m_generator;
    QImage m_still;
    plat::Cancellation m_loading;
    plat::Cancellation m_hover;
    int m_requests = 0;
};
