/*
 * Shows a label beside two arrows and keeps a whole number within a range. Arrow clicks go to
 * step(), the one place that emits stepped; setValue() and setRange() clamp silently. Whichever
 * way the value or range changes, refresh() must follow, because the arrows' enabled state is
 * derived there. The box behind the arrows is painted by the stepper itself, under its child
 * widgets.
 */
#include "shell/kit/Stepper.h"

#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/ControlPalette.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr double arrowSize = 7;
constexpr double cornerRadius = 5;
constexpr double disabledArrow = 0.3;

PlainButton* arrow(const QString& symbol, const QString& name, QWidget* parent)
{
    auto* button = new PlainButton(parent);
    button->setSymbol(symbol, arrowSize);
    button->setColor(Color::ink());
    // Each arrow takes half of the 22, so the two fill the box exactly in a column without
    // spacing.
    button->setFrame(QSize(Stepper::arrowsWidth, Stepper::arrowsHeight / 2));
    button->setAccessibleName(name);
    // Holding an arrow keeps emitting clicked, so the value runs on until refresh() disables the
    // arrow at the limit.
    button->setAutoRepeat(true);
    return button;
}

} // namespace

Stepper::Stepper(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    m_label = new TextBlock(QString(), Fonts::system(fontSize), Color::ink(), this);
    m_label->setWrapping(false);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    m_arrows = new QWidget(this);
    m_arrows->setFixedSize(arrowsWidth, arrowsHeight);
    auto* column = new QVBoxLayout(m_arrows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_up = arrow(QStringLiteral("chevron.up"), QStringLiteral("Increment"), m_arrows);
    m_down = arrow(QStringLiteral("chevron.down"), QStringLiteral("Decrement"), m_arrows);
    column->addWidget(m_up);
    column->addWidget(m_down);
    row->addWidget(m_arrows, 0, Qt::AlignVCenter);
    connect(m_up, &QAbstractButton::clicked, this, [this] { step(1); });
    connect(m_down, &QAbstractButton::clicked, this, [this] { step(-1); });
    followAppearance(this);
    // The range starts as 0 to 0, so both arrows are disabled until setRange() widens it.
    refresh();
}

QAbstractButton* Stepper::up() const
{
    return m_up;
}

QAbstractButton* Stepper::down() const
{
    return m_down;
}

void Stepper::setLabel(const QString& label)
{
    m_label->setText(label);
    updateGeometry();
}

QString Stepper::label() const
{
    return m_label->text();
}

void Stepper::setRange(qint64 minimum, qint64 maximum)
{
    m_minimum = minimum;
    // std::clamp is undefined when the lower bound exceeds the upper, so a reversed range
    // collapses onto its minimum: 5 and 2 become 5 to 5.
    m_maximum = std::max(minimum, maximum);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
    refresh();
}

void Stepper::setValue(qint64 value)
{
    // Set the range first: under the initial 0 to 0, a value of 5 is stored as 0 and a later
    // setRange() does not bring it back.
    m_value = std::clamp(value, m_minimum, m_maximum);
    refresh();
}

void Stepper::step(qint64 by)
{
    const qint64 next = std::clamp(m_value + by, m_minimum, m_maximum);
    if (next == m_value)
        return;
    m_value = next;
    refresh();
    // Emitted last, so a handler finds value() and the arrows already up to date.
    Q_EMIT stepped(next);
}

void Stepper::refresh()
{
    // The arrows draw no disabled look of their own.
    for (auto [button, can] : {std::pair{m_up, m_value < m_maximum}, std::pair{m_down, m_value > m_minimum}}) {
        button->setEnabled(can);
        button->setColor(Color::ink(), can ? 1.0 : disabledArrow);
    }
}

void Stepper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    // m_arrows is a direct child, so its geometry is already in this widget's coordinates.
    const QRectF box = QRectF(m_arrows->geometry());
    painter.fillPath(ContinuousRect::path(box, cornerRadius), fieldFill().resolved());
    painter.strokePath(ContinuousRect::strokeBorder(box, cornerRadius, 1), QPen(Color::line().resolved(), 1));
}
