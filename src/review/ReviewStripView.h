#pragma once

#include "review/ReviewStrip.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class ReviewClip;

// The stage's filmstrip: the clip's sampled frames with the parts outside In and Out shaded, the
// ember outline of an active trim and the playhead. A click seeks to the point clicked and a drag
// scrubs, pausing playback; past either end the playhead stays at that end. For accessibility it
// is one adjustable element, "Movie position", stepping a second at a time. A right-click asks the
// stage for its In/Out menu.
class ReviewStripView : public QWidget {
    Q_OBJECT

public:
    explicit ReviewStripView(ReviewClip& clip, QWidget* parent = nullptr);

    ReviewClip* clip() const { return m_clip; }
    // What is drawn at the present width.
    ReviewStrip::Geometry geometry() const;
    // The accessibility value: the playhead's time.
    QString positionText() const;
    // The accessibility adjustment: pauses and moves the playhead a second either way.
    void adjust(int direction);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static inline const QString accessibleLabel = QStringLiteral("Movie position");

Q_SIGNALS:
    void menuRequested(const QPoint& global);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void scrub(double x);
    void positionChanged();
    void framesChanged();
    // The background and frame tiles at the present size, drawn once for every playhead position.
    const QPixmap& filmstrip();

    QPointer<ReviewClip> m_clip;
    bool m_scrubbing = false;
    QPixmap m_filmstrip;
    QRect m_playhead; // where the bar and its shadow were drawn last
};
