/*
 * Covers each simulated display with a window and turns mouse and key events into one answer: a
 * region, a window, a point or a cancellation. The views convert their positions to global points
 * and pass them to the overlay they share, which keeps the one drag that all of them paint. Which
 * of the two callbacks is set decides how a release and Esc are answered. Each answer goes through
 * `finish`, which hides the views, arranges the deletion and then calls back.
 */
#include "platform/ScreenOverlay.h"

#include "platform/Screens.h"
#include "platform/Sim.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <vector>

namespace plat::ScreenOverlay {

namespace {

// A drag shorter than this on both sides is a click.
constexpr double dragThreshold = 3;

class Overlay;

// One display's part of the overlay, over the real screen in the same place.
class DisplayView final : public QWidget {
public:
    DisplayView(Overlay& overlay, const Screen& screen);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // On a display whose top-left corner is (1440, 0), the local point (10, 20) becomes (1450,
    // 20).
    QPointF global(const QPointF& local) const { return local + m_display.topLeft(); }

    Overlay& m_overlay;
    QRectF m_display;
    // Taken once when the view is made, so the picture stands still while the person selects.
    QImage m_pixels;
};

class Overlay final : public QObject {
public:
    using Selected = std::function<void(const SimTools::Selection&)>;
    using Picked = std::function<void(std::optional<QPointF>)>;

    // Exactly one of the two callbacks is expected to be set; `picking` tells the modes apart by
    // it.
    Overlay(Selected selected, Picked picked) : m_selected(std::move(selected)), m_picked(std::move(picked))
    {
        for (const Screen& screen : Screens::shared().screens())
            m_views.push_back(new DisplayView(*this, screen));
        for (QWidget* view : m_views) {
            view->show();
            view->raise();
        }
        // Key events go to the focused window, so one view needs the focus for Esc to arrive.
        if (!m_views.empty()) {
            m_views.front()->activateWindow();
            m_views.front()->setFocus();
        }
    }
    ~Overlay() override
    {
        // The views have no parent widget, so nothing else deletes them.
        for (QWidget* view : m_views)
            delete view;
    }

    bool picking() const { return bool(m_picked); }
    // The drag in global top-left points, while one goes on.
    std::optional<QRectF> drag() const
    {
        if (!m_start)
            return std::nullopt;
        // Normalized, so a drag up or to the left also gives a positive width and height.
        return QRectF(*m_start, m_current).normalized();
    }

    void press(const QPointF& point)
    {
        m_start = point;
        m_current = point;
        update();
    }
    void move(const QPointF& point)
    {
        // Mouse tracking reports moves without a button too; those need no repaint.
        m_current = point;
        if (m_start)
            update();
    }
    void release(const QPointF& point)
    {
        // The point of the release counts, not that of the press.
        if (picking()) {
            finish([&] { m_picked(point); });
            return;
        }
        if (!m_start)
            return;
        m_current = point;
        // Read before the reset, since `drag` is empty without a start.
        const QRectF region = *drag();
        m_start.reset();
        // Both sides must reach the threshold: 200 by 2 points is still treated as a click.
        if (region.width() >= dragThreshold && region.height() >= dragThreshold) {
            // Rounded outwards to whole points, so nothing touched is lost: 10.4 to 20.2 becomes
            // 10 to 21.
            const QRectF whole(QPointF(std::floor(region.left()), std::floor(region.top())),
                               QPointF(std::ceil(region.right()), std::ceil(region.bottom())));
            finish([&] { m_selected(SimTools::Selection::dragged(whole)); });
            return;
        }
        if (const auto window = Sim::instance().screens().windowAt(point)) {
            finish([&] { m_selected(SimTools::Selection::clicked(window)); });
            return;
        }
        update(); // a click on the desktop: keep waiting
    }
    void escape()
    {
        finish([&] {
            if (picking())
                m_picked(std::nullopt);
            else
                m_selected(SimTools::Selection::cancelled());
        });
    }

private:
    void update()
    {
        for (QWidget* view : m_views)
            view->update();
    }
    // The views go before the callback runs, so they no longer cover the screen. Deletion has to
    // wait for the event loop: a view's event handler is still on the stack, and the callback
    // being called is a member of this object.
    template <typename Call> void finish(Call call)
    {
        for (QWidget* view : m_views)
            view->hide();
        deleteLater();
        call();
    }

    Selected m_selected;
    Picked m_picked;
    std::vector<QWidget*> m_views;
    // Empty while no drag goes on.
    std::optional<QPointF> m_start;
    QPointF m_current;
};

DisplayView::DisplayView(Overlay& overlay, const Screen& screen)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), m_overlay(overlay),
      m_display(Screens::flipped(screen.frame)), m_pixels(Screens::shared().pixels(screen.displayId))
{
    setObjectName(overlayName);
    // The overlay deletes its views itself; a window that deleted itself on closing would leave it
    // a dangling pointer.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setGeometry(m_display.toRect());
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void DisplayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_pixels);
    // Dims the whole picture; the dragged part is then drawn again on top at full brightness.
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
    const auto drag = m_overlay.drag();
    if (!drag)
        return;
    // Each view draws the same global drag in its own coordinates, so a drag across two displays
    // shows on both.
    const QRectF local = drag->translated(-m_display.topLeft());
    // Source coordinates are pixels: an image 2880 wide on a display of 1440 points gives a factor
    // of 2, so a drag at (100, 50) reads from (200, 100). The lower bound of 1 avoids a division
    // by zero.
    painter.drawImage(local, m_pixels,
                      QRectF(local.topLeft() * (m_pixels.width() / std::max(1.0, m_display.width())),
                             local.size() * (m_pixels.width() / std::max(1.0, m_display.width()))));
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(local);
}

void DisplayView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_overlay.press(global(event->position()));
}

void DisplayView::mouseMoveEvent(QMouseEvent* event)
{
    m_overlay.move(global(event->position()));
}

void DisplayView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_overlay.release(global(event->position()));
}

void DisplayView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        m_overlay.escape();
    else
        QWidget::keyPressEvent(event);
}

} // namespace

QObject* select(std::function<void(const SimTools::Selection& selection)> done)
{
    // The empty second callback makes this a selection rather than a pick. The object has no
    // parent and deletes itself after the answer.
    return new Overlay(std::move(done), {});
}

QObject* pick(std::function<void(std::optional<QPointF> point)> done)
{
    return new Overlay({}, std::move(done));
}

} // namespace plat::ScreenOverlay
