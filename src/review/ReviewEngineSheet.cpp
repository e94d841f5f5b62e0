// The contact sheet: twelve frames from the middles of twelve equal parts of the movie, captioned
// with their own times, under the file's name and facts.

#include "review/ReviewEngine.h"

#include "app/FileActionError.h"
#include "platform/Fonts.h"
#include "platform/FrameGrabber.h"
#include "review/ReviewInfo.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace ReviewEngine {

namespace {

// The sheet's fixed numbers depend on each other: columns start at x = 32, 496, 960 and 1424, so
// the last cell ends at 1872 and leaves 32 on the right as on the left. A new cell or canvas size
// needs the steps of 464 and 302 in sheet() changed with it.
constexpr int canvasWidth = 1904;
constexpr int canvasHeight = 1040;
constexpr int cellWidth = 448;
constexpr int cellHeight = 252;

// Layout is given from the bottom left, as the Mac draws; Qt counts from the top.
double fromTop(double y)
{
    return canvasHeight - y;
}

// The origin is the start of the text's baseline, counted from the bottom. Text wider than `width`
// ends in an ellipsis, so a caption can't run into the next cell.
void drawLine(QPainter& painter, const QString& text, const QFont& font, const QColor& colour, QPointF origin,
              double width)
{
    painter.setFont(font);
    painter.setPen(colour);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
    painter.drawText(QPointF(origin.x(), fromTop(origin.y())), shown);
}

} // namespace

QImage sheet(const QString& asset, const ReviewInfo& info, const QString& title, const plat::Cancellation& cancellation)
{
    QImage canvas(canvasWidth, canvasHeight, QImage::Format_RGB32);
    if (canvas.isNull())
        throw FileActionError(QStringLiteral("Couldn’t allocate a contact sheet."));
    canvas.fill(QColor::fromRgbF(0.068F, 0.068F, 0.084F));
    QPainter painter(&canvas);
    if (!painter.isActive())
        throw FileActionError(QStringLiteral("Couldn’t render the contact sheet."));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor grey = QColor::fromRgbF(0.78F, 0.78F, 0.78F);
    drawLine(painter, title, plat::Fonts::font(QStringLiteral("HelveticaNeue-Bold"), 32), Qt::white, {32, 981}, 1790);
    drawLine(painter, clock(info.duration, false) + QStringLiteral("   ·   ") + info.details(),
             plat::Fonts::font(QStringLiteral("Menlo"), 21), grey, {32, 942}, 1790);

    plat::FrameGrabber grabber(asset);
    grabber.setMaximumSize(640);
    grabber.setTolerance(0.12);
    const QFont captionFont = plat::Fonts::font(QStringLiteral("Menlo"), 18);
    QList<double> times;
    // The middle of each part, rounded to 1/60,000 s: a movie of 60 s gives 2.5, 7.5 and so on up
    // to 57.5.
    for (int i = 0; i < 12; ++i)
        times.append(std::round((i + 0.5) * info.duration / 12 * 60'000) / 60'000);
    const QList<plat::FrameGrabber::Frame> frames = grabber.frames(times, cancellation);
    for (int i = 0; i < 12; ++i) {
        cancellation.check();
        const plat::FrameGrabber::Frame& frame = frames[i];
        const int column = i % 4;
        const int row = i / 4;
        const double x = 32 + column * 464;
        // The rows' bottoms lie at 656, 354 and 52, so the first cell's top is 1040 - (656 + 252)
        // = 132 from the canvas top.
        const double y = 656 - row * 302;
        const QRectF cell(x, fromTop(y + cellHeight), cellWidth, cellHeight);
        painter.fillRect(cell, Qt::black);
        // The whole picture is kept and centred, with the black fill showing beside it: 360 × 640
        // becomes 141.75 × 252.
        QSizeF fitted = QSizeF(frame.image.size()).scaled(cell.size(), Qt::KeepAspectRatio);
        const QRectF placed(cell.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(placed, frame.image);
        // The caption takes the time that came with the frame, not the one asked for, since the
        // grabber is given a tolerance.
        drawLine(painter, clock(frame.time, true), captionFont, grey, {x, y - 29}, 440);
    }
    // Painting has to finish before the canvas is handed back, and a failure here is reported
    // rather than returning a partial sheet.
    if (!painter.end())
        throw FileActionError(QStringLiteral("Couldn’t render the contact sheet."));
    return canvas;
}

} // namespace ReviewEngine
