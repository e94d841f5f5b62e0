/*
 * Draws a row of checkable buttons on a rounded track and reports clicks by string value.
 * addSegment() puts each button in both the layout and m_segments and wires its click to the
 * chosen signal. m_current alone decides which button shows as checked: showCurrent() copies it
 * onto the buttons after a click, after setCurrent() and after each addition. A click therefore
 * does not move the selection by itself; the holder moves it by calling setCurrent(), for instance
 * while handling chosen.
 */
#include "shell/kit/SegmentedControl.h"

#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr double capsuleInset = 2;
constexpr double disabledOpacity = 0.43;

class Segment : public QAbstractButton {
public:
    Segment(const QString& title, QWidget* parent) : QAbstractButton(parent)
    {
        setText(title);
        // setChecked() has no effect on a button that is not checkable, so showCurrent() depends
        // on this.
        setCheckable(true);
        setFont(Fonts::system(SegmentedControl::fontSize));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(SegmentedControl::segmentHeight);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const double title = QFontMetricsF(font()).horizontalAdvance(text());
        // Rounded up so that a fractional title width is not clipped: 30.2 for the title plus 24
        // of padding gives 55.
        return QSize(int(std::ceil(title + 2 * SegmentedControl::segmentPadding)), SegmentedControl::segmentHeight);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(disabledOpacity);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Color::card().resolved());
            // Taking the inset off the radius as well (7 - 2 = 5) keeps the capsule's corners
            // parallel to the track's.
            painter.drawPath(
                ContinuousRect::path(QRectF(rect()).adjusted(capsuleInset, capsuleInset, -capsuleInset, -capsuleInset),
                                     SegmentedControl::radius - capsuleInset));
        }
        painter.setPen(Color::ink().resolved());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    followAppearance(this);
}

SegmentedControl::SegmentedControl(const QStringList& titles, QWidget* parent) : SegmentedControl(parent)
{
    for (const QString& title : titles)
        addSegment(title, title);
}

QAbstractButton* SegmentedControl::addSegment(const QString& title, const QString& value)
{
    auto* segment = new Segment(title, this);
    segment->setObjectName(value);
    m_row->addWidget(segment, 1);
    m_segments.emplace_back(value, segment);
    connect(segment, &QAbstractButton::clicked, this, [this, value] {
        Q_EMIT chosen(value);
        // A click toggles the segment itself; what shows is what the holder chose.
        showCurrent();
    });
    // A value passed to setCurrent() before its segment existed is checked here, once the segment
    // is added.
    showCurrent();
    return segment;
}

void SegmentedControl::setTitle(const QString& value, const QString& title)
{
    if (QAbstractButton* found = segment(value); found && found->text() != title) {
        found->setText(title);
        found->updateGeometry();
    }
}

QAbstractButton* SegmentedControl::segment(const QString& value) const
{
    // With duplicate values the first one added is returned, whereas showCurrent() checks every
    // match.
    for (const auto& [shown, button] : m_segments)
        if (shown == value)
            return button;
    return nullptr;
}

void SegmentedControl::setCurrent(const QString& value)
{
    m_current = value;
    showCurrent();
}

void SegmentedControl::showCurrent()
{
    for (const auto& [value, button] : m_segments)
        button->setChecked(value == m_current);
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Opacity belongs to one painter and does not reach child widgets, so each segment dims itself
    // separately.
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::line().resolved());
    painter.drawPath(ContinuousRect::path(QRectF(rect()), radius));
}
