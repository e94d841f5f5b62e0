/*
 * Places equal segments by hand on a rounded track and reports clicks by index. The constructor
 * alone fills m_segments, so an index means the same segment for the picker's whole life. A click
 * passes through setCurrentIndex() before chosen is emitted, so a handler already reads the new
 * index from currentIndex(). place() sets the buttons' geometry on each resize, and paintEvent()
 * takes the raised pill from the chosen button's geometry, which keeps the two aligned.
 */
#include "shell/kit/SegmentedPicker.h"

#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double washOpacity = 0.07;
constexpr double disabledOpacity = 0.43;
constexpr double pressedOpacity = 0.65;

// The raised fill of the chosen segment.
const Color::Adaptive& raised()
{
    static const Color::Adaptive color = Color::surface(0x5C5C63, 0xFFFFFF);
    return color;
}

// One segment: its title, centred; the picker draws the track and the raised choice behind it.
class Segment : public QAbstractButton {
public:
    Segment(const QString& title, QWidget* parent) : QAbstractButton(parent)
    {
        setText(title);
        setAccessibleName(title);
        setFont(Fonts::system(SegmentedPicker::fontSize));
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        const double width = QFontMetricsF(font()).horizontalAdvance(text()) + 2 * SegmentedPicker::padding;
        return QSize(int(std::ceil(width)), SegmentedPicker::trackHeight);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Disabled is tested first, so it wins over pressed.
        painter.setOpacity(!isEnabled() ? disabledOpacity : isDown() ? pressedOpacity : 1.0);
        painter.setPen(Color::ink().resolved());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

SegmentedPicker::SegmentedPicker(const QString& title, const QStringList& segments, QWidget* parent) : QWidget(parent)
{
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (int index = 0; index < segments.size(); ++index) {
        auto* button = new Segment(segments[index], this);
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            setCurrentIndex(index);
            // Emitted even when the segment was already the current one, because the early return
            // in setCurrentIndex() leaves only that function.
            Q_EMIT chosen(index);
        });
        m_segments.push_back(button);
    }
    followAppearance(this);
}

void SegmentedPicker::setCurrentIndex(int index)
{
    // Anything out of range becomes -1, so m_current is either a valid index or none. With three
    // segments, 3 and -5 both clear the choice.
    if (index < -1 || index >= count())
        index = -1;
    if (index == m_current)
        return;
    m_current = index;
    update();
}

QAbstractButton* SegmentedPicker::segment(int index) const
{
    return index >= 0 && index < count() ? m_segments[size_t(index)] : nullptr;
}

QSize SegmentedPicker::sizeHint() const
{
    // Equal segments, each as wide as the widest title needs.
    int widest = 0;
    for (const QAbstractButton* button : m_segments)
        widest = std::max(widest, button->sizeHint().width());
    // The inset is added once at each end, not between segments: three segments with a widest of
    // 50 give 150 + 4 = 154.
    return QSize(int(std::ceil(widest * count() + 2 * inset)), trackHeight);
}

QSize SegmentedPicker::minimumSizeHint() const
{
    return sizeHint();
}

void SegmentedPicker::resizeEvent(QResizeEvent*)
{
    // Qt sends a resize event before a widget is first shown, so the segments are placed in time
    // although the constructor does no layout.
    place();
}

void SegmentedPicker::place()
{
    if (m_segments.empty())
        return;
    const double inner = width() - 2 * inset;
    const double each = inner / count();
    const int top = (height() - trackHeight) / 2;
    for (int index = 0; index < count(); ++index) {
        // Both edges are rounded from the same formula, so one segment's right edge is the next
        // one's left and no gap or overlap appears. At width 105 with three segments the edges
        // fall at 2, 36, 69 and 103, giving widths of 34, 33 and 34.
        const int left = int(std::round(inset + each * index));
        const int right = int(std::round(inset + each * (index + 1)));
        m_segments[size_t(index)]->setGeometry(left, top, right - left, trackHeight);
    }
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    const QRectF track(0, (height() - trackHeight) / 2.0, width(), trackHeight);
    painter.fillPath(ContinuousRect::path(track, trackRadius), Color::ink().resolved(washOpacity));
    const QAbstractButton* chosen = segment(m_current);
    if (!chosen)
        return;
    // Only top and bottom are inset here, since place() already keeps the outer segments off the
    // track's ends. The pill is 24 - 4 = 20 high.
    const QRectF pill = QRectF(chosen->geometry()).adjusted(0, inset, 0, -inset);
    const double radius = trackRadius - inset;
    painter.fillPath(ContinuousRect::path(pill, radius), raised().resolved());
    QPen border(Color::line().resolved(), 1);
    painter.strokePath(ContinuousRect::strokeBorder(pill, radius, 1), border);
}
