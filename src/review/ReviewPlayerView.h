#pragma once

#include "platform/MoviePlayer.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

// The movie view of a clip's player: the frame on screen, whole and letterboxed on black. While it
// shows a player it has that player decode pictures; a player it lets go (another one given, or the
// view gone) stops decoding them. Takes no clicks: they reach the screen under it.
class ReviewPlayerView : public QWidget {
    Q_OBJECT

public:
    explicit ReviewPlayerView(plat::MoviePlayer* player, QWidget* parent = nullptr);
    ~ReviewPlayerView() override;

    plat::MoviePlayer* player() const { return m_player; }
    // Shows another player; the same one changes nothing.
    void setPlayer(plat::MoviePlayer* player);
    const QImage& picture() const { return m_picture; }
    // The square the player's pictures fit inside now, in pixels; 0 while it decodes none.
    int decodedSize() const { return m_decodedSize; }

    // Pictures fit inside the view's size in device pixels, never more than this many pixels
    // square: the largest screen at twice the point size.
    static constexpr int pictureSize = 960;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int wantedSize() const;
    void decode();

    QPointer<plat::MoviePlayer> m_player;
    QImage m_picture;
    int m_decodedSize = 0;
};
