/*
 * Paints the latest picture of a movie player and controls how large that player decodes. Setting
 * a player stops the old one's pictures, requests new ones at the view's pixel size and subscribes
 * to changes; each new picture is stored and triggers a repaint. Resizing can only raise the
 * requested size.
 */
#include "review/ReviewPlayerView.h"

#include <QPainter>

#include <algorithm>

ReviewPlayerView::ReviewPlayerView(plat::MoviePlayer* player, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // paintEvent fills the whole rectangle with black first, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPlayer(player);
}

ReviewPlayerView::~ReviewPlayerView()
{
    setPlayer(nullptr);
}

void ReviewPlayerView::setPlayer(plat::MoviePlayer* player)
{
    if (m_player == player)
        return;
    if (m_player) {
        disconnect(m_player, nullptr, this, nullptr);
        m_player->setPictures(false);
    }
    m_player = player;
    m_picture = QImage();
    // Zero makes decode() ask the new player for pictures even though the view's size has not
    // changed.
    m_decodedSize = 0;
    if (player) {
        decode();
        m_picture = player->picture();
        connect(player, &plat::MoviePlayer::pictureChanged, this, [this](const QImage& picture) {
            m_picture = picture;
            update();
        });
    }
    update();
}

int ReviewPlayerView::wantedSize() const
{
    const QSize pixels = size() * devicePixelRatioF();
    // The longer side in device pixels decides: 400 × 225 at ratio 2 gives 800, while 640 × 360
    // gives 1280 and is capped at 960. The lower bound of 1 covers an empty view.
    return std::clamp(std::max(pixels.width(), pixels.height()), 1, pictureSize);
}

// A smaller view keeps the pictures it has; a larger one has the player decode larger ones. A view
// not laid out yet waits for its size rather than decode twice.
void ReviewPlayerView::decode()
{
    if (!m_player || !testAttribute(Qt::WA_Resized))
        return;
    const int wanted = wantedSize();
    if (wanted <= m_decodedSize)
        return;
    m_decodedSize = wanted;
    m_player->setPictures(true, wanted);
}

void ReviewPlayerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    decode();
}

void ReviewPlayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 960 × 540 picture in a 400 × 300 view is drawn at 400 × 225, with black bars of 37.5 above
    // and below.
    const QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, m_picture);
}
