/*
 * Paints a two-state button as a capsule with a round knob at one end, reading the checked and
 * enabled state afresh at each paint.
 */
#include "shell/kit/Switch.h"

#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"

#include <QPainter>

Switch::Switch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    followAppearance(this);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF track(0, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    painter.fillPath(ContinuousRect::capsule(track),
                     isChecked() ? Color::ember() : Color::ink().resolved(offTrackOpacity));
    const double knob = trackHeight - 2 * knobInset;
    // Both ends leave the same inset: the knob is 18 - 2 * 1.5 = 15 wide, so its left edge sits at
    // 32 - 1.5 - 15 = 15.5 when on and at 1.5 when off.
    const double x = isChecked() ? track.right() - knobInset - knob : track.left() + knobInset;
    const QRectF knobRect(x, track.top() + knobInset, knob, knob);
    painter.setPen(QPen(QColor(0, 0, 0, 30), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
}
