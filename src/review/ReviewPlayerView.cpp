#include "review/ReviewPlayerView.h"

#include <QPainter>

ReviewPlayerView::ReviewPlayerView(plat::MoviePlayer* player, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
    if (player) {
        player->setPictures(true, pictureSize);
        m_picture = player->picture();
        connect(player, &plat::MoviePlayer::pictureChanged, this, [this](const QImage& picture) {
            m_picture = picture;
            update();
        });
    }
    update();
}

void ReviewPlayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, m_picture);
}
