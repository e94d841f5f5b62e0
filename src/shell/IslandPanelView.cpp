/*
 * Hosts the HUD card in a translucent panel and animates the panel's frame and opacity. Content
 * calls pass straight to the card, and its hover and press callbacks come back out through onHover
 * and onAction. During a resize two frames differ: m_target, which frame() reports, and the
 * panel's real one, which valueChanged moves step by step. fadeOut leaves the panel ordered in at
 * zero opacity, so the caller must finish with orderOut.
 */
#include "shell/IslandPanelView.h"

#include "shell/Island.h"
#include "shell/IslandCardView.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QVariantAnimation>

std::unique_ptr<IslandSurface> IslandSurface::make()
{
    return std::make_unique<IslandPanelView>();
}

IslandPanelView::IslandPanelView()
    : plat::Panel(plat::Panel::Level::hud), m_card(new IslandCardView(this)),
      m_fade(new QPropertyAnimation(this, "windowOpacity", this)), m_resize(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("islandPanel"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    // Sets both frames together, so frame() is right before the first resize.
    m_target = QRectF(0, 0, 240, 40);
    plat::Panel::setFrame(m_target);
    // Looks onHover up at each call, so the owner may set it after construction.
    m_card->onHover = [this](bool inside) {
        if (onHover)
            onHover(inside);
    };
    m_card->onAction = [this] {
        if (onAction)
            onAction();
    };
    QEasingCurve slide(QEasingCurve::BezierSpline);
    slide.addCubicBezierSegment(QPointF(0.2, 0.84), QPointF(0.26, 1.0), QPointF(1, 1));
    m_resize->setEasingCurve(slide);
    m_resize->setDuration(int(Island::resizeDuration * 1000));
    connect(m_resize, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { plat::Panel::setFrame(value.toRectF()); });
}

void IslandPanelView::configure(const QString& symbol, const QString& title, const QString& detail, bool stop,
                                bool hasAction)
{
    m_card->configure(symbol, title, detail, stop, hasAction);
}

void IslandPanelView::prepare(bool docked, bool expanded, bool reduceMotion)
{
    m_card->prepare(docked, expanded, reduceMotion);
}

double IslandPanelView::titleWidth() const
{
    return m_card->titleWidth();
}

double IslandPanelView::detailWidth() const
{
    return m_card->detailWidth();
}

void IslandPanelView::setFrame(const QRectF& target, bool animated)
{
    // Stopped before the frame is read: a resize cut off halfway goes on from where the panel is
    // drawn, and no late step overwrites a direct jump.
    m_resize->stop();
    const QRectF from = plat::Panel::frame();
    m_target = target;
    if (!animated || !isOnScreen()) {
        plat::Panel::setFrame(target);
        return;
    }
    // The model reads the final frame at once; only the drawing follows the curve.
    m_resize->setStartValue(from);
    m_resize->setEndValue(target);
    m_resize->start();
}

void IslandPanelView::fadeIn(bool immediately)
{
    m_fade->stop();
    // Opacity is set before ordering front, so the panel doesn't flash at its old opacity.
    setWindowOpacity(immediately ? 1.0 : 0.0);
    orderFront();
    if (immediately)
        return;
    m_fade->setDuration(int(Island::fadeInDuration * 1000));
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->start();
}

void IslandPanelView::fadeOut()
{
    m_fade->stop();
    m_fade->setDuration(int(Island::fadeOutDuration * 1000));
    m_fade->setEasingCurve(QEasingCurve::Linear);
    // Starts from the current opacity: a fade-in cut off at 0.4 fades from 0.4, without a jump to
    // 1.
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(0.0);
    m_fade->start();
}

void IslandPanelView::orderOut()
{
    m_fade->stop();
    m_resize->stop();
    plat::Panel::orderOut();
}

void IslandPanelView::stopBars()
{
    m_card->stopBars();
}
