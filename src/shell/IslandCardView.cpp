/*
 * Draws the HUD card and lays out its labels and button, reporting hover and clicks through two
 * callbacks. `configure` sets the texts, icon and button look, `prepare` sets the docked and
 * expanded state, and both end in `place` and a repaint. `paintEvent` fills the outline from
 * `shape`, then adds the icon and, while collapsed, four bars whose heights come from `barScale`.
 * One looping animation serves as the clock for those bars.
 */
#include "shell/IslandCardView.h"

#include "platform/Symbols.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

// The round control button: acts on the first click and never takes the focus.
class IslandCardView::Control : public QAbstractButton {
public:
    explicit Control(QWidget* parent) : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }
    // Plain fields that `configure` writes, followed by its own `update` call, since setting them
    // doesn't repaint the button.
    QString symbol;
    bool stop = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor accent = Color::islandEmber();
        painter.setBrush(stop ? Color::withOpacity(accent, 0.19) : Color::withOpacity(Qt::white, 0.12));
        painter.drawRoundedRect(QRectF(rect()), 13, 13);
        const QColor tint = stop ? accent : Color::withOpacity(Qt::white, 0.91);
        const double side = stop ? 10 : 11;
        if (plat::Symbols::has(symbol))
            plat::Symbols::paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), symbol,
                                 tint);
    }
};

namespace {

// Six keyframes make five segments. The first and last are equal, so a bar starts its next period
// without a jump.
constexpr double pulseValues[] = {0.4, 0.76, 0.48, 0.95, 0.56, 0.4};
constexpr double barWidth = 2.5;
constexpr double barHeight = 14;

} // namespace

IslandCardView::IslandCardView(QWidget* parent)
    : QWidget(parent), m_title(new QLabel(this)), m_detail(new QLabel(this)), m_control(new Control(this)),
      m_pulse(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    m_title->setObjectName(titleName);
    m_detail->setObjectName(detailName);
    m_control->setObjectName(controlName);
    m_title->setFont(Fonts::system(13, Fonts::Weight::semibold));
    m_detail->setFont(Fonts::system(11.5));
    for (QLabel* label : {m_title, m_detail}) {
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setWordWrap(false);
    }
    QPalette white = m_title->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(white);
    white.setColor(QPalette::WindowText, Color::withOpacity(Qt::white, 0.78));
    m_detail->setPalette(white);
    // The callback is looked up at click time, so the owner can set it after construction or leave
    // it empty.
    connect(m_control, &QAbstractButton::clicked, this, [this] {
        if (onAction)
            onAction();
    });
    // One running clock for the bars; each bar reads its own period and phase from it.
    m_pulse->setStartValue(0.0);
    // Running from 0 to 1000 over 1,000,000 ms makes the current value the elapsed seconds, which
    // `barScale` relies on. Changing one number without the other alters the speed of the bars.
    m_pulse->setEndValue(1000.0);
    m_pulse->setDuration(1000 * 1000);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void IslandCardView::configure(const QString& symbol, const QString& title, const QString& detail, bool stop,
                               bool hasAction)
{
    m_title->setText(title);
    m_detail->setText(detail);
    m_hasDetail = !detail.isEmpty();
    // An icon name that the symbol set doesn't have is replaced here, so `paintEvent` can draw
    // `m_symbol` without checking.
    m_symbol = plat::Symbols::has(symbol) ? symbol : QStringLiteral("bolt.fill");
    // `stop` wins over `hasAction`, so a message with both reads "Stop". With neither, the button
    // just dismisses.
    const QString verb = stop ? QStringLiteral("Stop") : hasAction ? QStringLiteral("Open") : QStringLiteral("Dismiss");
    m_control->setAccessibleName(verb + QLatin1Char(' ') + title);
    m_control->setToolTip(verb);
    m_control->symbol = stop        ? QStringLiteral("stop.fill")
                        : hasAction ? QStringLiteral("arrow.up.right")
                                    : QStringLiteral("xmark");
    m_control->stop = stop;
    m_control->update();
    // Whether there is a detail line shifts the title, so the parts are placed again even at an
    // unchanged size.
    place();
    update();
}

void IslandCardView::prepare(bool docked, bool expanded, bool reduceMotion)
{
    m_docked = docked;
    m_expanded = expanded;
    m_control->setVisible(expanded);
    m_detail->setVisible(expanded && m_hasDetail);
    // The clock is stopped in any case and started again only for a collapsed card, with neither
    // reduced motion nor low power mode. Otherwise the bars stand at their resting heights.
    m_pulse->stop();
    const auto& appearance = plat::Appearance::shared();
    if (!expanded && !reduceMotion && !appearance.lowPowerMode())
        m_pulse->start();
    place();
    update();
}

bool IslandCardView::barsPulsing() const
{
    return m_pulse->state() == QAbstractAnimation::Running;
}

void IslandCardView::stopBars()
{
    m_pulse->stop();
    // The stopped clock no longer triggers repaints, so this one is needed to draw the bars at
    // rest.
    update();
}

// Measures the text itself and not the label's present geometry, so the result doesn't depend on
// how wide the card is now.
double IslandCardView::titleWidth() const
{
    return m_title->fontMetrics().horizontalAdvance(m_title->text());
}

double IslandCardView::detailWidth() const
{
    return m_detail->fontMetrics().horizontalAdvance(m_detail->text());
}

// Returns a bar's height as a share of the full one. For bar 0 at 0.375 s, the phase is 0.375 /
// 1.25 × 5 = 1.5, halfway from 0.76 to 0.48, which gives 0.62.
double IslandCardView::barScale(int index) const
{
    if (!barsPulsing())
        return restingScale[index];
    // Keyframes spread evenly over a period of 1.25 + 0.18 i s, shifted by 0.37 i s, eased.
    const double period = 1.25 + 0.18 * index;
    const double seconds = m_pulse->currentValue().toDouble() + 0.37 * index;
    const double phase = std::fmod(seconds, period) / period * 5;
    // The cap keeps `at + 1` within the six keyframes even if rounding brings the phase up to 5.
    const int at = std::min(int(phase), 4);
    const double t = phase - at;
    // This curve is flat at both ends, so a bar slows down into each keyframe and doesn't turn
    // sharply.
    const double eased = t * t * (3 - 2 * t);
    return pulseValues[at] + (pulseValues[at + 1] - pulseValues[at]) * eased;
}

// Computes the geometry of both labels and the button from the current size and form, so it has to
// run after a change to either.
void IslandCardView::place()
{
    // Bottom-left layout rules turned into widget coordinates: y′ = height − y − h.
    const double e = m_docked ? 8 : 0;
    const double h = height();
    const double m = h / 2;
    // Lifts the title by 8 to make room for the detail below. At a height of 58 the title then
    // covers 12 to 30 from the top and the detail begins at 30.
    const double b = m_expanded && m_hasDetail ? 8 : 0;
    // What is left between the icon on the left and the button or bars on the right. An undocked,
    // expanded card 302 wide leaves 302 − 45 − 42 = 215; a very narrow one gives 0, not a negative
    // width.
    const double w = std::max(0.0, width() - e - (m_expanded ? 45 : 37) - (e + 42));
    auto flip = [h](double x, double y, double width, double height) {
        return QRectF(x, h - y - height, width, height).toRect();
    };
    m_title->setGeometry(flip(e + 42, m - 9 + b, w, 18));
    m_detail->setGeometry(flip(e + 42, m - 17, w, 16));
    m_control->setGeometry(flip(width() - 38 - e, m - 13, 26, 26));
}

// Builds the outline that serves for the fill, the clip and the border. It is empty when the
// widget has no room, and `paintEvent` then draws nothing.
QPainterPath IslandCardView::shape() const
{
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    if (r.isEmpty())
        return path;
    if (!m_docked) {
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        return path;
    }
    // Flush with the housing at the top: the top corners flare out, the bottom corners round.
    const double t = 0; // the widget's top edge
    // The bottom radius is 20 at most and shrinks on a low card, so that the curve never reaches
    // up into the 10-point flare at the top.
    const double q = std::max(0.0, std::min(r.height() - 10, 20.0));
    path.moveTo(r.left(), t);
    path.cubicTo(r.left() + 7, t, r.left() + 10, t + 3, r.left() + 10, t + 10);
    path.lineTo(r.left() + 10, r.bottom() - q);
    // Qt counts arc angles counter-clockwise from three o'clock, so 180 plus 90 runs from the left
    // side down to the bottom edge. The second arc goes on from there to the right side.
    path.arcTo(QRectF(r.left() + 10, r.bottom() - 2 * q, 2 * q, 2 * q), 180, 90);
    path.lineTo(r.right() - 10 - q, r.bottom());
    path.arcTo(QRectF(r.right() - 10 - 2 * q, r.bottom() - 2 * q, 2 * q, 2 * q), 270, 90);
    path.lineTo(r.right() - 10, t + 10);
    path.cubicTo(r.right() - 10, t + 3, r.right() - 7, t, r.right(), t);
    path.closeSubpath();
    return path;
}

void IslandCardView::paintEvent(QPaintEvent*)
{
    const QPainterPath path = shape();
    if (path.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    painter.save();
    // The sheen fills the whole rectangle, so the clip holds it inside the outline. It is lifted
    // before the border is drawn, or the outer half of the pen would be cut off.
    painter.setClipPath(path);
    const double top = m_docked ? 2 : 0;
    QLinearGradient sheen(width() / 2.0, top, width() / 2.0, top + 20);
    sheen.setColorAt(0, Color::withOpacity(Qt::white, 0.105));
    sheen.setColorAt(1, Color::withOpacity(Qt::white, 0));
    painter.fillRect(rect(), sheen);
    painter.restore();
    painter.setPen(QPen(Color::withOpacity(Qt::white, m_docked ? 0.08 : 0.16), 0.7));
    painter.drawPath(path);

    const double e = m_docked ? 8 : 0;
    const double m = height() / 2.0;
    plat::Symbols::paint(painter, QRectF(e + 14, m - 10, 20, 20), m_symbol, Color::islandEmber());

    // The bars take the place of the button, which `prepare` hides while the card is collapsed.
    if (m_expanded)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::islandEmber());
    for (int i = 0; i < 4; ++i) {
        // Each bar grows from the middle line both ways. At rest the second one has its full 14
        // points and the fourth about 5.
        const double h = barHeight * barScale(i);
        // Centres lie 4.5 apart, from 30 to 16.5 points off the right end, so bars 2.5 wide leave
        // gaps of 2.
        const double x = width() - e - 30 + 4.5 * i;
        painter.drawRoundedRect(QRectF(x - barWidth / 2, m - h / 2, barWidth, h), 1.25, 1.25);
    }
}

void IslandCardView::resizeEvent(QResizeEvent*)
{
    // The button hangs on the right edge and all parts on the middle line, so every change of
    // size, including the steps of a sliding resize, places them again.
    place();
}

void IslandCardView::enterEvent(QEnterEvent*)
{
    if (onHover)
        onHover(true);
}

void IslandCardView::leaveEvent(QEvent*)
{
    if (onHover)
        onHover(false);
}
