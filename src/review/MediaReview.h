#pragma once

#include <QObject>

// The media review's model: movies opened, played, marked and trimmed.
class MediaReview : public QObject {
    Q_OBJECT

public:
    // Stops playback of the current and reference clips; what is loaded and marked stays.
    void stop() { Q_EMIT playbackStopped(); }

Q_SIGNALS:
    void playbackStopped();
};
