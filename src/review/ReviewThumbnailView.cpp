/*
 * Shows one movie of the gallery as a tile: the poster picture, the file name and, while a range
 * is set, a row with its text. The nested Picture keeps no copy of what it shows: it paints from
 * the tile's m_thumbnail and m_poster, so whatever changes those has to make it repaint. State
 * arrives through setThumbnail() and the poster's signals. Pointer moves go the other way: the
 * tile turns them into a slot for the poster, whose slotChanged signal repaints the picture with
 * the matching time. The poster is held by reference and must outlive the tile.
 */
#include "review/ReviewThumbnailView.h"

#include "platform/Symbols.h"
#include "review/ReviewPoster.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/ElidedText.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor field(25, 25, 30);
constexpr double pictureRadius = 9;
constexpr double ringWidth = 2;
constexpr double placeholderPoints = 18;
constexpr double placeholderOpacity = 0.55;
constexpr double badgeInset = 6;
constexpr double timeSize = 10;
constexpr double timePaddingX = 5;
constexpr double timePaddingY = 3;
constexpr double timeRadius = 5;
constexpr double timeOpacity = 0.72;
constexpr double markSize = 11;
constexpr double markPadding = 5;
constexpr double markSpacing = 4;
constexpr int rangeSpacing = 4;
constexpr double rangeScale = 0.75;

QFont nameFont(bool selected)
{
    return Fonts::system(ReviewThumbnailView::nameSize, selected ? Fonts::Weight::semibold : Fonts::Weight::medium);
}

// Shared by the row's text and heightFor(), so the height measured is that of the font shown.
QFont rangeFont()
{
    return Fonts::monospaced(ReviewThumbnailView::rangeSize, Fonts::Weight::medium);
}

} // namespace

// The poster on its dark 16:9 field, with the badges and the ring; the tile above it takes the pointer.
class ReviewThumbnailView::Picture : public QWidget {
public:
    Picture(ReviewThumbnailView* tile, QWidget* parent) : QWidget(parent), m_tile(tile)
    {
        setObjectName(pictureName);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        followAppearance(this);
    }

    bool hasHeightForWidth() const override { return true; }
    // A width of 160 gives a height of 90. heightFor() repeats this sum, so the two must change
    // together.
    int heightForWidth(int width) const override { return int(std::round(width * 9.0 / 16.0)); }
    QSize sizeHint() const override { return QSize(160, heightForWidth(160)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ReviewThumbnail& thumbnail = m_tile->m_thumbnail;
        const ReviewPoster& poster = m_tile->m_poster;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(rect());
        const QPainterPath shape = ContinuousRect::path(box, pictureRadius);
        // The clip rounds off the field, poster and badges alike. It is lifted before the ring,
        // which runs along that same edge and could be trimmed by it.
        painter.save();
        painter.setClipPath(shape);
        painter.fillRect(box, field);
        const QImage& image = poster.image();
        if (!image.isNull()) {
            // A square poster of 400 in a box of 160 by 90 becomes 90 by 90, with the field
            // showing for 35 on either side.
            QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(box.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted), image);
        } else {
            const double side = SymbolIcon::side(placeholderPoints);
            plat::Symbols::paint(painter, QRectF(box.center() - QPointF(side, side) / 2, QSizeF(side, side)),
                                 QStringLiteral("film"), Color::withOpacity(Qt::white, placeholderOpacity));
        }
        if (const std::optional<QString> time = m_tile->timeBadge())
            paintTime(painter, box, *time);
        if (thumbnail.hasBadge())
            paintBadge(painter, box, thumbnail);
        painter.restore();
        if (thumbnail.selected)
            painter.strokePath(ContinuousRect::strokeBorder(box, pictureRadius, ringWidth),
                               QPen(Color::ember(), ringWidth));
    }

private:
    static void paintTime(QPainter& painter, const QRectF& box, const QString& text)
    {
        const QFont font = Fonts::monospaced(timeSize, Fonts::Weight::medium);
        const QFontMetricsF metrics(font);
        const QSizeF size(metrics.horizontalAdvance(text) + 2 * timePaddingX, metrics.height() + 2 * timePaddingY);
        // Sized from its text and placed back from the lower right corner: text 30 wide makes a
        // badge of 40, which in a box 160 wide starts at 160 - 6 - 40 = 114.
        const QRectF badge(box.right() - badgeInset - size.width(), box.bottom() - badgeInset - size.height(),
                           size.width(), size.height());
        painter.fillPath(ContinuousRect::path(badge, timeRadius), QColor(0, 0, 0, int(255 * timeOpacity)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(badge.left() + timePaddingX, badge.top() + timePaddingY + metrics.ascent()), text);
    }

    // Measures first, then draws in the same order, so both halves must add up the same parts: a
    // letter 8 wide, the gap of 4 and a symbol of 14 make 26, and the padding makes it 36. The
    // caller checks hasBadge(), so the letter, the symbol or both are there.
    static void paintBadge(QPainter& painter, const QRectF& box, const ReviewThumbnail& thumbnail)
    {
        const QFont letter = Fonts::system(markSize, Fonts::Weight::heavy);
        const QFontMetricsF metrics(letter);
        const double side = SymbolIcon::side(markSize);
        const QString symbol = thumbnail.badgeSymbol();
        double width = 0;
        if (thumbnail.reference)
            width += metrics.horizontalAdvance(QStringLiteral("A"));
        if (!symbol.isEmpty())
            width += (width > 0 ? markSpacing : 0) + side;
        const double height = std::max(metrics.height(), symbol.isEmpty() ? 0.0 : side);
        const QRectF badge(box.left() + badgeInset, box.top() + badgeInset, width + 2 * markPadding,
                           height + 2 * markPadding);
        painter.fillPath(ContinuousRect::capsule(badge),
                         thumbnail.badgeIsRed() ? Color::systemRed().resolved() : Color::ember());
        double x = badge.left() + markPadding;
        const double middle = badge.center().y();
        if (thumbnail.reference) {
            painter.setFont(letter);
            painter.setPen(Qt::white);
            painter.drawText(QPointF(x, middle - metrics.height() / 2 + metrics.ascent()), QStringLiteral("A"));
            x += metrics.horizontalAdvance(QStringLiteral("A")) + markSpacing;
        }
        if (!symbol.isEmpty())
            plat::Symbols::paint(painter, QRectF(x, middle - side / 2, side, side), symbol, Qt::white);
    }

    ReviewThumbnailView* m_tile;
};

ReviewThumbnailView::ReviewThumbnailView(const ReviewThumbnail& thumbnail, ReviewPoster& poster, QWidget* parent)
    : TileButton(TileButton::Size::compact, parent), m_thumbnail(thumbnail), m_poster(poster)
{
    // Qt reports moves made with no button held when tracking is on, and skimming depends on
    // those.
    setMouseTracking(true);
    setToolTip(thumbnail.name());
    setAccessibleName(thumbnail.name());

    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    m_picture = new Picture(this, content);
    column->addWidget(m_picture);
    m_name = new ElidedText(thumbnail.name(), nameFont(thumbnail.selected), Color::ink(), Qt::ElideMiddle, content);
    m_name->setObjectName(nameName);
    auto* nameRow = new QHBoxLayout();
    nameRow->setContentsMargins(namePadding, 0, namePadding, 0);
    nameRow->addWidget(m_name);
    column->addLayout(nameRow);
    m_range = new QWidget(content);
    m_range->setObjectName(rangeName);
    auto* rangeRow = new QHBoxLayout(m_range);
    rangeRow->setContentsMargins(0, 0, 0, 0);
    rangeRow->setSpacing(rangeSpacing);
    rangeRow->addWidget(new SymbolIcon(QStringLiteral("scissors"), rangeSize, Color::soft(), m_range), 0,
                        Qt::AlignVCenter);
    m_rangeText = new TextBlock(QString(), rangeFont(), Color::soft(), m_range);
    m_rangeText->setMaximumLines(1);
    m_rangeText->setMinimumScale(rangeScale);
    rangeRow->addWidget(m_rangeText, 1);
    column->addWidget(m_range);
    // Takes up spare height at the bottom, so a tile without a range row keeps its picture and
    // name at the top.
    column->addStretch(1);
    setContent(content);

    // Connected before poster.load() at the end, so a signal sent during the load isn't missed.
    // Slot and duration matter to the picture as much as the image, since they decide the time
    // badge.
    connect(&poster, &ReviewPoster::imageChanged, m_picture, qOverload<>(&QWidget::update));
    connect(&poster, &ReviewPoster::slotChanged, m_picture, qOverload<>(&QWidget::update));
    connect(&poster, &ReviewPoster::durationChanged, m_picture, qOverload<>(&QWidget::update));
    refreshName();
    refreshRange();
    // Appearing loads the poster; the gallery makes a tile only when it comes into view.
    poster.load(thumbnail.movie);
}

ReviewThumbnailView::~ReviewThumbnailView() = default;

// The movie isn't copied: the tooltip, the name and the poster's load were taken from it in the
// constructor, so the thumbnail given here must be of the same movie.
void ReviewThumbnailView::setThumbnail(const ReviewThumbnail& thumbnail)
{
    if (thumbnail == m_thumbnail)
        return;
    // Read before the fields are overwritten. The row's coming or going alters the tile's height,
    // while a new range in place of another keeps the row and asks for no new layout.
    const bool rangeShown = m_thumbnail.range.has_value();
    m_thumbnail.selected = thumbnail.selected;
    m_thumbnail.reference = thumbnail.reference;
    m_thumbnail.mark = thumbnail.mark;
    m_thumbnail.range = thumbnail.range;
    refreshName();
    refreshRange();
    if (rangeShown != m_thumbnail.range.has_value())
        updateGeometry();
    m_picture->update();
}

void ReviewThumbnailView::refreshName()
{
    m_name->setFont(nameFont(m_thumbnail.selected));
    m_name->setColor(m_thumbnail.selected ? Color::tint() : Color::ink());
}

void ReviewThumbnailView::refreshRange()
{
    const std::optional<QString> text = m_thumbnail.rangeText();
    m_range->setVisible(text.has_value());
    m_rangeText->setText(text.value_or(QString()));
}

QRect ReviewThumbnailView::pictureRect() const
{
    return QRect(m_picture->mapTo(this, QPoint()), m_picture->size());
}

std::optional<QString> ReviewThumbnailView::timeBadge() const
{
    // No badge shows until the duration is above zero; written as a negation, the test turns away
    // NaN too.
    if (!(m_poster.duration() > 0))
        return std::nullopt;
    return ReviewThumbnail::timeText(m_poster.duration(), m_poster.slot());
}

// Adds up the constructor's column without building a tile, so the two must be kept in step. The
// name is measured in semibold, the weight of a selected tile, so selecting doesn't change the
// result; with a range, the taller of text and scissors counts.
int ReviewThumbnailView::heightFor(int width, bool withRange)
{
    int height = int(std::round(width * 9.0 / 16.0)) + spacing +
                 int(std::ceil(QFontMetricsF(Fonts::system(nameSize, Fonts::Weight::semibold)).height()));
    if (withRange)
        height += spacing + int(std::ceil(std::max(QFontMetricsF(rangeFont()).height(), SymbolIcon::side(rangeSize))));
    return height;
}

void ReviewThumbnailView::mouseMoveEvent(QMouseEvent* event)
{
    const QRect picture = pictureRect();
    const QPoint at = event->position().toPoint();
    // slotAt() gets x counted from the picture's left edge. Elsewhere on the tile -1 ends the
    // skim, a value timeText() reads as no slot.
    if (picture.contains(at))
        m_poster.move(ReviewPoster::slotAt(event->position().x() - picture.left(), picture.width()));
    else
        m_poster.move(-1);
    TileButton::mouseMoveEvent(event);
}

// The pointer can leave straight from the picture, with no move over the rest of the tile to end
// the skim.
void ReviewThumbnailView::leaveEvent(QEvent* event)
{
    m_poster.move(-1);
    TileButton::leaveEvent(event);
}

void ReviewThumbnailView::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT menuRequested(event->globalPos());
    event->accept();
}
