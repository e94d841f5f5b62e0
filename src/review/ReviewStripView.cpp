/*
 * Draws one clip's filmstrip and turns pointer and accessibility input into seeks on that clip.
 * Input stops the clip and seeks it; the clip's signals bring the result back as repaints, so no
 * handler moves the playhead itself. Painting has two layers: the frames, kept in m_filmstrip
 * until the frames, the size or the pixel ratio change, and the shading, outline and playhead
 * drawn over them each time. paintEvent() leaves the playhead's area in m_playhead for
 * positionChanged() to erase. The clip may be destroyed before the view, which sets m_clip to
 * null, so the methods that read it test it first.
 */
#include "review/ReviewStripView.h"

#include "review/ReviewClip.h"
#include "review/ReviewEngine.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Shadow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Accessibility sees one adjustable element whose value is the playhead's time.
class Accessible : public QAccessibleWidget {
public:
    explicit Accessible(ReviewStripView* view) : QAccessibleWidget(view, QAccessible::Slider) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return ReviewStripView::accessibleLabel;
        if (kind == QAccessible::Value)
            return strip()->positionText();
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
    }
    void doAction(const QString& name) override
    {
        if (name == QAccessibleActionInterface::increaseAction())
            strip()->adjust(1);
        else if (name == QAccessibleActionInterface::decreaseAction())
            strip()->adjust(-1);
    }

private:
    ReviewStripView* strip() const { return static_cast<ReviewStripView*>(widget()); }
};

// Qt tries an object's class name and then those of its base classes, so the cast holds for
// subclasses as well. Null leaves other objects to the other factories.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("ReviewStripView") && object && object->isWidgetType())
        return new Accessible(static_cast<ReviewStripView*>(object));
    return nullptr;
}

// The part of `image` that fills `box` with its aspect kept, centred.
QRectF filling(const QSizeF& image, const QSizeF& box)
{
    // Scales the box to the largest size that fits in the image, which gives the part to cut out.
    // An image of 160 by 90 in a tile of 50 by 38 shows about 118 by 90, starting about 21 from
    // the left.
    const QSizeF shown = box.scaled(image, Qt::KeepAspectRatio);
    return QRectF(QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown);
}

} // namespace

ReviewStripView::ReviewStripView(ReviewClip& clip, QWidget* parent) : QWidget(parent), m_clip(&clip)
{
    // The initialiser of a static runs once, for the first view made, so one factory serves them
    // all.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setAccessibleName(accessibleLabel);
    setFixedHeight(int(ReviewStrip::height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(&clip, &ReviewClip::framesChanged, this, &ReviewStripView::framesChanged);
    // Trim and facts change what is drawn over the frames and not the cached tiles, whose layout
    // depends on the width alone, so a repaint is enough.
    connect(&clip, &ReviewClip::trimChanged, this, qOverload<>(&QWidget::update));
    connect(&clip, &ReviewClip::infoChanged, this, qOverload<>(&QWidget::update));
    connect(&clip, &ReviewClip::positionChanged, this, &ReviewStripView::positionChanged);
}

QSize ReviewStripView::sizeHint() const
{
    return QSize(400, int(ReviewStrip::height));
}

QSize ReviewStripView::minimumSizeHint() const
{
    return QSize(0, int(ReviewStrip::height));
}

ReviewStrip::Geometry ReviewStripView::geometry() const
{
    // With the clip gone the default values give no shading before In, shading over the full width
    // after Out, and a playhead at 0.
    return ReviewStrip::geometry(width(), m_clip ? ReviewStrip::of(*m_clip) : ReviewStrip::Values{});
}

QString ReviewStripView::positionText() const
{
    return ReviewEngine::clock(m_clip ? m_clip->position() : 0, false);
}

void ReviewStripView::adjust(int direction)
{
    if (!m_clip)
        return;
    m_clip->stop();
    m_clip->seek(m_clip->position() + direction * ReviewStrip::accessibilityStep);
}

void ReviewStripView::framesChanged()
{
    m_filmstrip = QPixmap();
    update();
}

void ReviewStripView::positionChanged()
{
    // Only the playhead moves: the old and the new bar, with their shadows, are drawn again.
    const int margin = int(std::ceil(ReviewStrip::playheadShadowRadius * 2 + 2));
    // The margin, ceil(2 * 2 + 2) = 6, must match the one in paintEvent(). m_playhead is where the
    // bar was last painted, not where it was last sent, so several moves between two paints still
    // erase the right spot.
    const QRect now = geometry().playhead.toAlignedRect().adjusted(-margin, -margin, margin, margin);
    update(QRegion(now) + QRegion(m_playhead));
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent value(this, positionText());
        QAccessible::updateAccessibility(&value);
    }
}

const QPixmap& ReviewStripView::filmstrip()
{
    const qreal ratio = devicePixelRatioF();
    // The size is compared in device pixels, so a resize and a move to a screen with another ratio
    // both rebuild the pixmap: 400 by 38 at ratio 2 is 800 by 76.
    if (!m_filmstrip.isNull() && m_filmstrip.size() == size() * ratio)
        return m_filmstrip;
    m_filmstrip = QPixmap(size() * ratio);
    m_filmstrip.setDevicePixelRatio(ratio);
    m_filmstrip.fill(Qt::transparent);
    QPainter painter(&m_filmstrip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    painter.setClipPath(ContinuousRect::path(bounds, ReviewStrip::cornerRadius));
    painter.fillRect(bounds, QColor(255, 255, 255, int(255 * ReviewStrip::backgroundOpacity)));
    if (m_clip) {
        const ReviewStrip::Geometry shape = geometry();
        const QList<QImage>& frames = m_clip->frames();
        for (int i = 0; i < frames.size(); ++i) {
            const QRectF tile = shape.tile(i);
            painter.save();
            // Intersecting keeps the strip's rounded corners. The restore below drops the tile's
            // clip again; without it the next tile would be clipped away.
            painter.setClipRect(tile, Qt::IntersectClip);
            painter.drawImage(tile, frames[i], filling(frames[i].size(), tile.size()));
            painter.restore();
        }
    }
    return m_filmstrip;
}

void ReviewStripView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, filmstrip());
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    painter.setClipPath(ContinuousRect::path(bounds, ReviewStrip::cornerRadius));
    const ReviewStrip::Geometry shape = geometry();
    const QColor shade(0, 0, 0, int(std::round(255 * ReviewStrip::shadeOpacity)));
    painter.fillRect(shape.before, shade);
    painter.fillRect(shape.after, shade);
    if (shape.outline) {
        QPen pen(Color::ember(), ReviewStrip::outlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // The pen straddles its path, so moving the path in by half the pen's width keeps the
        // whole outline inside the trim.
        const double half = ReviewStrip::outlineWidth / 2;
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(shape.outline->adjusted(half, half, -half, -half));
    }
    // The shadow is made for a bar at the origin, so it is blurred once for every position.
    painter.translate(shape.playhead.left(), 0);
    QPainterPath bar;
    bar.addRect(QRectF(0, 0, shape.playhead.width(), shape.playhead.height()));
    Shadow::paint(painter, bar, QColor(0, 0, 0, int(std::round(255 * ReviewStrip::playheadShadowOpacity))),
                  ReviewStrip::playheadShadowRadius, QPointF());
    painter.fillPath(bar, Qt::white);
    const int margin = int(std::ceil(ReviewStrip::playheadShadowRadius * 2 + 2));
    m_playhead = shape.playhead.toAlignedRect().adjusted(-margin, -margin, margin, margin);
}

void ReviewStripView::scrub(double x)
{
    if (!m_clip)
        return;
    m_clip->stop();
    // Missing facts count as a duration of 0, which timeAt() raises to 0.001, so the seek stays
    // practically at the start.
    m_clip->seek(ReviewStrip::timeAt(x, width(), m_clip->info() ? m_clip->info()->duration : 0));
}

void ReviewStripView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_scrubbing = true;
    scrub(event->position().x());
    event->accept();
}

void ReviewStripView::mouseMoveEvent(QMouseEvent* event)
{
    // m_scrubbing stays set after the release, so the held-button test is what ends a scrub.
    if (!m_scrubbing || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    scrub(event->position().x());
    event->accept();
}

void ReviewStripView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    Q_EMIT menuRequested(event->globalPos());
}
