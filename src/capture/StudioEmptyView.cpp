/*
 * Builds the card shown when there is nothing to edit: a painted picture over two centred texts.
 * The picture is drawn entirely in code from the constants below, each part placed relative to the
 * backdrop or the card, so moving one carries its dependants along. An accessibility factory,
 * installed when the first picture is constructed, gives the picture an interface that reports it
 * as invisible and without text.
 */
#include "capture/StudioEmptyView.h"

#include "capture/ScreenshotStudioPage.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Shadow.h"
#include "shell/kit/TextBlock.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double titleSize = 19;
constexpr double textSize = 13;
constexpr double textLineSpacing = 2;

// The picture's parts.
constexpr double backdropRadius = 19;
const QColor backdropStart(59, 24, 67);
const QColor backdropEnd(252, 108, 51);
constexpr double cardPadding = 16;
constexpr double cardSpacing = 11;
constexpr double cardRadius = 12;
constexpr double dot = 7;
constexpr double dotSpacing = 5;
constexpr double dotOpacity = 0.3;
const QSizeF longBar(105, 7);
const QSizeF shortBar(66, 7);
constexpr double barOpacity = 0.22;
constexpr double shadowOpacity = 0.28;
constexpr double shadowRadius = 10;
const QPointF shadowOffset(0, 8);
constexpr double badge = 30;
constexpr double badgeRing = 2;
constexpr double badgeFont = 15;
const QPointF badgeOffset(4, -6);

// Accessibility tools pass over the picture: it only decorates the texts under it.
class Hidden : public QAccessibleWidget {
public:
    // NoRole, the invisible state and the empty text work together, so a screen reader has neither
    // a kind nor a name to announce.
    explicit Hidden(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    // Qt asks factories by class name, so this string must match the class's name exactly;
    // renaming the class without it would bring back the default interface. For other classes the
    // null result lets Qt go on looking.
    if (className == QLatin1String("StudioEmptyPicture") && object && object->isWidgetType())
        return new Hidden(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

StudioEmptyPicture::StudioEmptyPicture(QWidget* parent) : QWidget(parent)
{
    // A function-local static runs its initialiser once per process, so further pictures don't
    // install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // The size is 214 by 138 + 8 = 146; the painting fills the upper 138, and the 8 rows left
    // below add to the column's spacing.
    setFixedSize(sizeHint());
    followAppearance(this);
}

void StudioEmptyPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF backdrop(0, 0, pictureWidth, pictureHeight);
    QLinearGradient gradient(backdrop.topLeft(), backdrop.bottomRight());
    gradient.setColorAt(0, backdropStart);
    gradient.setColorAt(1, backdropEnd);
    painter.fillPath(ContinuousRect::path(backdrop, backdropRadius), gradient);

    // Three rows of content: the dots and two bars. The height counts each row as one dot, which
    // holds because the bars are also 7 high. That gives 105 + 32 = 137 by 21 + 22 + 32 = 75.
    const QSizeF cardSize(longBar.width() + 2 * cardPadding, 3 * dot + 2 * cardSpacing + 2 * cardPadding);
    QRectF card(QPointF(), cardSize);
    card.moveCenter(backdrop.center());
    const QPainterPath cardShape = ContinuousRect::path(card, cardRadius);
    // Painted before the card so that it lies beneath it.
    Shadow::paint(painter, cardShape, QColor(0, 0, 0, int(255 * shadowOpacity)), shadowRadius, shadowOffset);
    SheetCard::paint(painter, card, cardRadius);

    double y = card.top() + cardPadding;
    for (int i = 0; i < 3; ++i)
        painter.fillPath(
            [&] {
                QPainterPath circle;
                circle.addEllipse(QRectF(card.left() + cardPadding + i * (dot + dotSpacing), y, dot, dot));
                return circle;
            }(),
            Color::soft().resolved(dotOpacity));
    // From here y is the top of the next row. The card's top is at 31.5, so the dots start at 47.5
    // and the bars at 65.5 and 83.5; the last ends at 90.5, leaving the 16 of padding above the
    // card's bottom at 106.5.
    y += dot + cardSpacing;
    for (const QSizeF& bar : {longBar, shortBar}) {
        painter.fillPath(ContinuousRect::capsule(QRectF(QPointF(card.left() + cardPadding, y), bar)),
                         Color::soft().resolved(barOpacity));
        y += bar.height() + cardSpacing;
    }

    QRectF circle(0, 0, badge, badge);
    // The offset puts the badge 4 past the card's right edge and 6 above its bottom, so it
    // overlaps the corner.
    circle.moveBottomRight(card.bottomRight() + badgeOffset);
    painter.setPen(QPen(Qt::white, badgeRing));
    painter.setBrush(Color::ember());
    // A pen is centred on its outline, so the circle shrinks by half the ring's width on each side
    // to keep the ring within the 30 point badge.
    painter.drawEllipse(circle.adjusted(badgeRing / 2, badgeRing / 2, -badgeRing / 2, -badgeRing / 2));
    painter.setPen(Qt::white);
    painter.setFont(Fonts::system(badgeFont, Fonts::Weight::bold));
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("1"));
}

StudioEmptyView::StudioEmptyView(QWidget* parent) : SheetCard(SheetCard::standardRadius, parent)
{
    setObjectName(QStringLiteral("studioEmpty"));
    setSizePolicy(TextBlock::fillingWidth());
    setMinimumHeight(minimumHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(spacing);
    // Paired with the equal stretch at the end, this keeps the picture and texts centred in height
    // when the card is taller than its contents.
    column->addStretch(1);
    m_picture = new StudioEmptyPicture(this);
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    auto* title = new TextBlock(ScreenshotStudioPage::emptyTitle, Fonts::system(titleSize, Fonts::Weight::semibold),
                                Color::ink(), this);
    title->setObjectName(titleName);
    title->setCentred(true);
    title->setSizePolicy(TextBlock::fillingWidth());
    title->setMaximumWidth(textWidth);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* text = new TextBlock(ScreenshotStudioPage::emptyText, Fonts::system(textSize), Color::soft(), this);
    text->setObjectName(textName);
    text->setCentred(true);
    text->setLineSpacing(textLineSpacing);
    text->setSizePolicy(TextBlock::fillingWidth());
    text->setMaximumWidth(textWidth);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
}
