/*
 * Lays out a sidebar row as icon, title, stretch, badge and count, and paints a card behind it
 * while it is selected. The badge and the count start hidden; setBadge and setCount show or hide
 * them independently, and trailingText reports the one that matters. Selection changes the icon's
 * colour, the title's weight and the background, but not the row's fixed height.
 */
#include "shell/NavRowView.h"

#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Shadow.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

// The capsule badge of outstanding permissions.
class Badge : public TextBlock {
public:
    Badge() : TextBlock(QString(), Fonts::system(11, Fonts::Weight::semibold), Color::soft()) { setWrapping(false); }
    // Adds 7 points on each side of the text for the round ends: text 12 wide gives a badge of 26
    // × 19.
    QSize sizeHint() const override { return QSize(TextBlock::sizeHint().width() + 14, 19); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Replaces the base painting altogether, so the text is drawn here too, centred over the
    // capsule.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Color::ink().resolved(0.06));
        const QRectF box(rect());
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setPen(color());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

NavRowView::NavRowView(const QString& title, const QString& symbol, QWidget* parent)
    : TileButton(TileButton::Size::compact, parent), m_title(title)
{
    setObjectName(nameFor(title));
    setAccessibleName(title);
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(11, 0, 11, 0);
    row->setSpacing(10);
    m_icon = new SymbolIcon(symbol, 14, Color::soft(), content);
    m_icon->setFrame(QSize(19, 19));
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_label = new TextBlock(title, Fonts::system(13), Color::ink(), content);
    m_label->setWrapping(false);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // Made without a parent; adding it to the row's layout gives it to the content widget, which
    // then owns it.
    m_badge = new Badge();
    m_badge->setObjectName(badgeName);
    m_badge->hide();
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    m_count = new TextBlock(QString(), Fonts::system(11, Fonts::Weight::medium), Color::soft(), content);
    m_count->setObjectName(countName);
    m_count->setWrapping(false);
    m_count->hide();
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    setContent(content);
    setFixedHeight(height);
    setCursor(Qt::PointingHandCursor);
}

void NavRowView::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_icon->setColor(selected ? Color::tint() : Color::soft());
    m_label->setFont(Fonts::system(13, selected ? Fonts::Weight::semibold : Fonts::Weight::regular));
    update();
}

// Zero is a number like any other and shows as "0"; just an absent value hides the label.
void NavRowView::setCount(std::optional<int> count)
{
    m_count->setVisible(count.has_value());
    m_count->setText(count ? QString::number(*count) : QString());
}

void NavRowView::setBadge(std::optional<int> count, const QString& help)
{
    m_badge->setVisible(count.has_value());
    m_badge->setText(count ? QString::number(*count) : QString());
    m_badge->setToolTip(help);
    m_badge->setAccessibleName(help);
}

QString NavRowView::trailingText() const
{
    // Asks isHidden, not isVisible, so the answer is right even before the window is shown. The
    // badge wins when both are set.
    if (!m_badge->isHidden())
        return m_badge->text();
    return m_count->isHidden() ? QString() : m_count->text();
}

void NavRowView::paintEvent(QPaintEvent* event)
{
    if (m_selected) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // In a row 200 × 31 the card spans x 2 to 198 and y 1 to 28. The 3 points below leave room
        // for the shadow, which is drawn one point lower.
        shape.addRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -3), radius, radius);
        Shadow::paint(painter, shape, Color::withOpacity(Color::shade(), 0.045), 2, QPointF(0, 1));
        painter.fillPath(shape, Color::card().resolved());
    }
    // Comes after the card, so the base painting lies on top, and after the block above has ended
    // its painter on this widget.
    TileButton::paintEvent(event);
}
