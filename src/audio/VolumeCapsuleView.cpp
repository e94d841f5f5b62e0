/*
 * Draws the volume slider and turns pointer, key and accessibility input into calls on a shared
 * SoundState. The view stores no level of its own, only whether a press is in progress. A change
 * comes back through SoundState's outputChanged and rejectedChanged signals, which run
 * adjustabilityChanged; that updates the focus policy, informs accessibility and schedules a
 * repaint. Painting then reads level, icon and status afresh. The accessibility object works on
 * the same SoundState through its view, and comes from a factory that the first view constructed
 * installs.
 */
#include "audio/VolumeCapsuleView.h"

#include "audio/SoundState.h"
#include "platform/Symbols.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SymbolIcon.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr double iconPoints = 14;
constexpr double restingBorderOpacity = 0.1;
constexpr double restingBorder = 1;
constexpr double focusedBorder = 2;

const Color::Adaptive& track()
{
    static const Color::Adaptive color = Color::surface(0x50505A, 0xD5D6DE);
    return color;
}

// The label colour over the white fill, the same in both appearances.
QColor overFill()
{
    return QColor(53, 53, 61);
}

// Accessibility sees a standard slider over 0...1 whose value reads as the status line.
class Accessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit Accessible(VolumeCapsuleView* view) : QAccessibleWidget(view, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // With two base classes the value interface lies at its own address inside the object. The
        // cast must pick that base before the pointer becomes void*, or Qt would call through the
        // wrong table.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return VolumeCapsuleView::accessibleLabel;
        if (kind == QAccessible::Value)
            return sound().status();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Replaces the flag taken from the widget, because the view is never disabled as a widget
        // here; it only gives up its focus.
        state.disabled = !sound().adjustable();
        return state;
    }
    QVariant currentValue() const override { return double(sound().output().level.value_or(0)); }
    void setCurrentValue(const QVariant& value) override
    {
        // The level goes on unclamped, together with the device that is the output at this moment.
        // A value that cannot be read as a number arrives as 0.
        sound().setLevel(float(value.toDouble()), sound().output().device);
    }
    QVariant maximumValue() const override { return 1.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return VolumeCapsuleView::accessibleStep; }

private:
    SoundState& sound() const { return static_cast<VolumeCapsuleView*>(widget())->sound(); }
};

// Qt passes the class name from the meta object, so the literal must follow a renaming of the
// class. Null leaves other objects to the remaining factories; a returned interface belongs to Qt.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("VolumeCapsuleView") && object && object->isWidgetType())
        return new Accessible(static_cast<VolumeCapsuleView*>(object));
    return nullptr;
}

} // namespace

VolumeCapsuleView::VolumeCapsuleView(SoundState& sound, QWidget* parent) : QWidget(parent), m_sound(sound)
{
    // A local static runs its initialiser once per process, so further views do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setFixedHeight(capsuleHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(accessibleLabel);
    connect(&m_sound, &SoundState::outputChanged, this, &VolumeCapsuleView::adjustabilityChanged);
    connect(&m_sound, &SoundState::rejectedChanged, this, &VolumeCapsuleView::adjustabilityChanged);
    // No signal has arrived yet, so the first focus policy is set by a direct call.
    adjustabilityChanged();
}

void VolumeCapsuleView::adjustabilityChanged()
{
    const bool adjustable = m_sound.adjustable();
    setFocusPolicy(adjustable ? Qt::StrongFocus : Qt::NoFocus);
    // A changed policy does not take away focus already held, and the arrow keys would still
    // arrive here.
    if (!adjustable && hasFocus())
        clearFocus();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent value(this, double(m_sound.output().level.value_or(0)));
        QAccessible::updateAccessibility(&value);
    }
    update();
}

// Paints the labels twice: in ink over the whole track, then dark with the clip narrowed to the
// fill, so a letter crossed by the fill's edge changes colour exactly there. With a width of 200
// and a level of 0.25 the white part is 50 wide.
void VolumeCapsuleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    const QPainterPath capsule = ContinuousRect::capsule(bounds);

    painter.save();
    painter.setClipPath(capsule);
    painter.fillRect(bounds, track().resolved());
    paintLabels(painter, Color::ink().resolved());
    const double fill = bounds.width() * double(m_sound.output().level.value_or(0));
    if (fill > 0) {
        // Intersecting keeps the capsule clip; replacing it would paint white into the rounded
        // corners.
        painter.setClipRect(QRectF(bounds.left(), bounds.top(), fill, bounds.height()), Qt::IntersectClip);
        painter.fillRect(bounds, Qt::white);
        paintLabels(painter, overFill());
    }
    // Drops both clips, so the border is stroked around the whole capsule and not just the filled
    // part.
    painter.restore();

    const bool focused = hasFocus();
    const double line = focused ? focusedBorder : restingBorder;
    const QColor border = focused ? Color::tint().resolved() : Color::ink().resolved(restingBorderOpacity);
    painter.strokePath(ContinuousRect::strokeBorder(bounds, bounds.height() / 2, line), QPen(border, line));
}

void VolumeCapsuleView::paintLabels(QPainter& painter, const QColor& color) const
{
    const QRectF bounds(rect());
    const double side = SymbolIcon::side(iconPoints);
    // Centres the symbol in its frame: a side of 15 in a view 30 high gives left 11 + (19 - 15) /
    // 2 = 13 and top 15 - 7.5 = 7.5.
    const QRectF iconBox(bounds.left() + padding + (iconFrame - side) / 2, bounds.center().y() - side / 2, side, side);
    plat::Symbols::paint(painter, iconBox, m_sound.icon(), color);

    painter.setFont(Fonts::system(11, Fonts::Weight::semibold));
    painter.setPen(color);
    const QRectF textBox = bounds.adjusted(padding + iconFrame, 0, -padding, 0);
    painter.drawText(textBox, Qt::AlignRight | Qt::AlignVCenter, m_sound.status());
}

void VolumeCapsuleView::drag(const QPointF& position)
{
    // Checked on each move, so a drag stops having effect as soon as the output can no longer be
    // adjusted.
    if (!m_sound.adjustable())
        return;
    setFocus(Qt::MouseFocusReason);
    m_sound.dragChanged(position.x(), width());
}

void VolumeCapsuleView::mousePressEvent(QMouseEvent* event)
{
    // The widget is a rectangle; a press in a corner outside the capsule is left to the parent.
    if (event->button() != Qt::LeftButton || !ContinuousRect::capsule(QRectF(rect())).contains(event->position())) {
        event->ignore();
        return;
    }
    // Set even when drag() does nothing, so the release still reaches dragEnded().
    m_dragging = true;
    drag(event->position());
}

void VolumeCapsuleView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        drag(event->position());
}

void VolumeCapsuleView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    m_dragging = false;
    m_sound.dragEnded();
}

void VolumeCapsuleView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        m_sound.step(SoundState::Step::up);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        m_sound.step(SoundState::Step::down);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void VolumeCapsuleView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // paintEvent chooses the border's width and colour by hasFocus().
    update();
}

void VolumeCapsuleView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
