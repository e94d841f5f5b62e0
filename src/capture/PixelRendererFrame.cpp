// Framing: a screenshot on its theme's gradient, rounded and lifted by a shadow, with its marks and
// caption.

#include "capture/PixelRenderer.h"
#include "capture/PixelRendererParts.h"

#include "app/FileActionError.h"
#include "platform/AlphaBlur.h"
#include "platform/Fonts.h"
#include "platform/Text.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace PixelRenderer {

namespace {

const QString fontName = QStringLiteral("Helvetica-Bold");
const QColor badgeColor(0xE7, 0x41, 0x18);
const QColor outlineColor(0xFD, 0x51, 0x28);
const QColor redactionColor(0x10, 0x10, 0x14);
const QColor paperCaptionColor(0x1E, 0x20, 0x28);
const QString paperTheme = QStringLiteral("Paper");

// Sizes in parts of the screenshot's shorter side, with their least values in canvas units. The
// shadow's are in output pixels, so that a reduced preview shows a reduced copy of the export.
constexpr double shadowDrop = 0.016;
constexpr double shadowBlur = 0.046;
constexpr double outlineShare = 0.006;
constexpr double leastOutline = 2;
constexpr double badgeShare = 0.027;
constexpr double leastBadge = 6;
constexpr double captionShare = 0.032;
constexpr double leastCaption = 12;

// A badge's number fits in one and a half of its radius, a caption in this part of the screenshot's
// width; neither is ever enlarged.
constexpr double badgeTextSpan = 1.5;
constexpr double captionSpan = 0.92;
constexpr int captionCharacters = 96;

// Mark geometry far outside the screenshot is held near it: the clip hides it all the same, and
// the painter takes only numbers it can hold.
double held(double value)
{
    return std::clamp(value, -1.0, 2.0);
}

std::optional<QPointF> onCanvas(QPointF point, const QRectF& inside)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    return QPointF(inside.left() + held(point.x()) * inside.width(), inside.top() + held(point.y()) * inside.height());
}

std::optional<QRectF> onCanvas(const QRectF& rect, const QRectF& inside)
{
    const auto from = onCanvas(rect.topLeft(), inside), to = onCanvas(rect.bottomRight(), inside);
    if (!from || !to)
        return std::nullopt;
    return QRectF(*from, *to).normalized();
}

// The pixels the screenshot's shape covers whole. Neither the gradient nor the shadow can show
// there, so neither is drawn there. Along the diagonal a corner's curve stays within 0.3 of its
// radius of the corner; one pixel more keeps clear of the edges' antialiasing.
QRect coveredPart(const QRectF& shape, double radiusX, double radiusY)
{
    const double insetX = std::ceil(0.3 * radiusX) + 1, insetY = std::ceil(0.3 * radiusY) + 1;
    const QRectF inner = shape.adjusted(insetX, insetY, -insetX, -insetY);
    const int left = int(std::ceil(inner.left())), top = int(std::ceil(inner.top()));
    const int right = int(std::floor(inner.right())), bottom = int(std::floor(inner.bottom()));
    if (right <= left || bottom <= top)
        return {};
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The shape's shadow in black at `opacity`, blurred by `blur` pixels and moved by `offset`. Three
// box passes of half the blur come close to the Gaussian it names. They run on a mask reduced so
// that each box spans about four pixels: a blur this soft loses nothing there, while at full size
// it would cost more than the rest of the frame.
void paintShadow(QPainter& painter, const QPainterPath& shape, double blur, double opacity, QPointF offset)
{
    const int box = std::max(0, int(std::lround(blur / 2)));
    const int factor = std::max(1, box / 4);
    const double margin = 3.0 * box + 2.0 * factor;
    const QRectF bounds = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    QImage mask(int(std::ceil(bounds.width() / factor)), int(std::ceil(bounds.height() / factor)),
                QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return;
    mask.fill(Qt::transparent);
    {
        QPainter fill(&mask);
        fill.setRenderHint(QPainter::Antialiasing);
        fill.scale(1.0 / factor, 1.0 / factor);
        fill.translate(-bounds.topLeft());
        fill.fillPath(shape, QColor(0, 0, 0, int(std::lround(opacity * 255))));
    }
    plat::AlphaBlur::blur(mask, int(std::lround(double(box) / factor)), 3);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(bounds.topLeft() + offset, QSizeF(mask.width() * factor, mask.height() * factor)), mask);
    painter.restore();
}

// The screenshot into `place` (in pixels), clipped to `shape`. The part the shape covers whole is
// copied without the clip, which would cost as much again. A reduction is made with area sampling:
// drawn straight, it would skip whole rows and columns of text.
void drawScreenshot(QPainter& painter, const QImage& image, const QRect& place, const QPainterPath& shape,
                    const QRect& covered)
{
    const QImage drawn = image.size() == place.size()
                             ? image
                             : image.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.save();
    if (!covered.isEmpty())
        painter.drawImage(covered.topLeft(), drawn, covered.translated(-place.topLeft()));
    painter.setClipPath(shape);
    painter.setClipRegion(QRegion(place).subtracted(QRegion(covered)), Qt::IntersectClip);
    painter.drawImage(place.topLeft(), drawn);
    painter.restore();
}

// `text` filled in the studio's font at `size`, shrunk to fit `span` when wider, the centre of its
// glyph bounds on `centre`.
void drawCentred(QPainter& painter, const QString& text, double size, double span, QPointF centre, const QColor& color)
{
    const QPainterPath path = plat::Fonts::outline(fontName, size, text);
    const QRectF bounds = path.boundingRect();
    const double scale = bounds.width() > 1 ? std::min(span / bounds.width(), 1.0) : std::min(span, 1.0);
    painter.save();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    painter.fillPath(path, color);
    painter.restore();
}

// Badges and outlines in list order, then every redaction over them without antialiasing, each
// grown to whole canvas units and one more on every side. In canvas units.
void drawMarks(QPainter& painter, const QList<PixelMark>& marks, const QRectF& inside)
{
    const double shorter = std::min(inside.width(), inside.height());
    const double lineWidth = std::max(shorter * outlineShare, leastOutline);
    const double radius = std::max(shorter * badgeShare, leastBadge);
    painter.save();
    int steps = 0;
    for (const PixelMark& mark : marks) {
        if (mark.kind == PixelMark::Kind::step) {
            ++steps;
            const auto centre = onCanvas(mark.point, inside);
            if (!centre)
                continue;
            painter.setPen(QPen(Qt::white, 0.1 * radius));
            painter.setBrush(badgeColor);
            painter.drawEllipse(*centre, radius, radius);
            drawCentred(painter, QString::number(steps), radius, badgeTextSpan * radius, *centre, Qt::white);
        } else if (mark.kind == PixelMark::Kind::outline) {
            const auto box = onCanvas(mark.rect, inside);
            if (!box)
                continue;
            painter.setPen(QPen(outlineColor, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(*box);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PixelMark& mark : marks) {
        if (mark.kind != PixelMark::Kind::redact)
            continue;
        const auto box = onCanvas(mark.rect, inside);
        if (!box)
            continue;
        const QRectF whole(QPointF(std::floor(box->left()), std::floor(box->top())),
                           QPointF(std::ceil(box->right()), std::ceil(box->bottom())));
        painter.fillRect(whole.adjusted(-1, -1, 1, 1), redactionColor);
    }
    painter.restore();
}

} // namespace

QImage frame(const QImage& screenshot, const PixelStyle& style, const QList<PixelMark>& marks,
             std::optional<double> maxEdge)
{
    if (screenshot.isNull())
        throw FileActionError(QStringLiteral("Unable to render this screenshot."));
    const QImage pixels = parts::inSRgb(screenshot);
    const QImage image = parts::opaqueView(pixels);
    // The layout's rectangles have their origin at the bottom-left; the painter's at the top-left.
    const auto [output, laid] = style.layout(image.size());
    const double width = output.width(), height = output.height();
    const QRectF inside(laid.x(), height - laid.bottom(), laid.width(), laid.height());

    const double scale =
        maxEdge && !std::isnan(*maxEdge) ? std::clamp(*maxEdge / std::max(width, height), 0.0, 1.0) : 1.0;
    // Every pixel is drawn below: the gradient around the part the screenshot covers whole, the
    // screenshot (or white under a transparent one) in that part.
    QImage canvas = parts::bitmap(std::max<qint64>(1, std::llround(width * scale)),
                                  std::max<qint64>(1, std::llround(height * scale)));
    const double scaleX = canvas.width() / width, scaleY = canvas.height() / height;

    const double shorter = std::min(inside.width(), inside.height());
    const double radius = shorter * style.usedCorners() / 100;
    // Reduced, the screenshot lands on whole pixels, so that its reduced copy is drawn as it is
    // rather than resampled once more; the marks follow it there. At full size it is there already.
    const QRect place(QPoint(int(std::lround(inside.x() * scaleX)), int(std::lround(inside.y() * scaleY))),
                      QSize(std::max(1, int(std::lround(inside.width() * scaleX))),
                            std::max(1, int(std::lround(inside.height() * scaleY)))));
    const QRectF placed(place.x() / scaleX, place.y() / scaleY, place.width() / scaleX, place.height() / scaleY);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(place), radius * scaleX, radius * scaleY);
    const QRect covered = coveredPart(QRectF(place), radius * scaleX, radius * scaleY);

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRegion(QRegion(canvas.rect()).subtracted(QRegion(covered)));
    const PixelStyle::Theme& theme = style.drawnTheme();
    QLinearGradient gradient(0, 0, canvas.width(), canvas.height());
    gradient.setColorAt(0, theme.start);
    gradient.setColorAt(1, theme.end);
    painter.fillRect(canvas.rect(), gradient);
    if (style.shadowOpacity() > 0)
        paintShadow(painter, shape, shadowBlur * shorter * scale, style.shadowOpacity(),
                    QPointF(0, shadowDrop * shorter * scale));
    painter.fillPath(shape, Qt::white);
    painter.setClipping(false);
    if (image.hasAlphaChannel())
        painter.fillRect(covered, Qt::white);

    drawScreenshot(painter, image, place, shape, covered);
    // The marks are clipped to the shape too, and drawn in canvas units.
    painter.setClipPath(shape);
    painter.scale(scaleX, scaleY);
    if (!marks.isEmpty())
        drawMarks(painter, marks, placed);
    painter.setClipping(false);

    if (!style.brand.isEmpty()) {
        const QPointF centre(width / 2, height - (laid.y() - 0.6 * laid.x()) / 2);
        const QColor color = theme.name == paperTheme ? paperCaptionColor : QColor(Qt::white);
        drawCentred(painter, plat::Text::graphemePrefix(style.brand, captionCharacters),
                    std::max(shorter * captionShare, leastCaption), captionSpan * inside.width(), centre, color);
    }
    painter.end();
    return canvas;
}

} // namespace PixelRenderer
