// Contact sheets: the delivered pictures, 20 to a sheet, each with its file name below it.

#include "workflows/Delivery.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/ImageFile.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace Delivery {

namespace {

// The sheet's geometry with the origin at its lower-left corner and y growing upwards, as a Mac
// draws it; `fromBottom` turns it into the painter's top-left coordinates.
constexpr int sheetWidth = 1600;
constexpr int sheetHeight = 2080;
constexpr int columns = 4;
// Four columns by five rows. It must equal sheetPictures in DeliveryPlan.cpp, or run() finds
// another number of sheets than planned.
constexpr int perSheet = 20;
constexpr int boxWidth = 360;
constexpr int boxHeight = 330;
constexpr int firstBoxX = 36;
// Bottom edge of the top row: 1710 + 330 leaves 40 pixels above it. The fifth row sits at 1710 - 4
// × 402 = 102, which leaves room for its caption.
constexpr int firstBoxY = 1710;
constexpr int columnStep = 388;
constexpr int rowStep = 402;
constexpr int captionBelow = 45; // from the box's bottom to the caption clip's bottom
constexpr int captionHeight = 38;
// Lies 14 pixels above the bottom of the caption clip, which leaves space for descenders.
constexpr int baselineBelow = 31;
constexpr int captionPixels = 19;

double fromBottom(double y)
{
    return sheetHeight - y;
}

[[noreturn]] void refuse(const QString& message)
{
    throw FileActionError(message);
}

// Expects an index from 0 to perSheet - 1 and a picture with nonzero sides, since it divides by
// them. Index 6 is column 2, row 1, so its box starts at x 812 with its bottom at y 1308.
void drawCell(QPainter& painter, const QImage& picture, const QString& caption, int index)
{
    const int column = index % columns;
    const int row = index / columns;
    const double boxX = firstBoxX + columnStep * column;
    const double boxY = firstBoxY - rowStep * row; // bottom edge, y up

    // The smaller ratio fits the whole picture: 4000 × 3000 gives 0.09 and is drawn at 360 × 270,
    // centred with 30 pixels above and below. Smaller pictures are enlarged.
    const double scale = std::min(double(boxWidth) / picture.width(), double(boxHeight) / picture.height());
    const QSizeF drawn(picture.width() * scale, picture.height() * scale);
    const QRectF box(boxX, fromBottom(boxY + boxHeight), boxWidth, boxHeight);
    const QRectF target(box.x() + (box.width() - drawn.width()) / 2, box.y() + (box.height() - drawn.height()) / 2,
                        drawn.width(), drawn.height());
    painter.drawImage(target, picture);

    // The clip and pen must not outlive the caption, or the next cell's picture would be clipped
    // to this strip.
    painter.save();
    painter.setClipRect(QRectF(boxX, fromBottom(boxY - captionBelow + captionHeight), boxWidth, captionHeight));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(boxX, fromBottom(boxY - baselineBelow)), caption);
    painter.restore();
}

} // namespace

// Returns the number of sheets written, which run() compares with the plan. Pictures keep the
// order of the given list, and without any no sheet is made.
int proof(const QList<QUrl>& files, const QUrl& folder, const plat::Cancellation& cancellation)
{
    QList<QUrl> pictures;
    for (const QUrl& url : files)
        if (kind(url) == Recipe::Kind::pictures)
            pictures.append(url);

    int sheets = 0;
    for (qsizetype first = 0; first < pictures.size(); first += perSheet) {
        cancellation.check();
        QImage sheet(sheetWidth, sheetHeight, QImage::Format_RGB32);
        if (sheet.isNull())
            refuse(QStringLiteral("Cannot prepare a contact sheet."));
        // A new QImage holds uninitialised pixels, so the gaps and unused cells need this.
        sheet.fill(Qt::white);
        {
            // The inner block ends the painter before the sheet is encoded.
            QPainter painter(&sheet);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setFont(plat::Fonts::font(QStringLiteral("HelveticaNeue"), captionPixels));
            // The last sheet takes what remains: with 41 pictures the third holds one.
            const qsizetype count = std::min<qsizetype>(perSheet, pictures.size() - first);
            for (qsizetype i = 0; i < count; ++i) {
                const QUrl& url = pictures.at(first + i);
                // Decoded one at a time and released before the next.
                const QImage picture = pixels(url, proofEdge, true);
                drawCell(painter, picture, QFileInfo(url.toLocalFile()).fileName(), int(i));
            }
        }
        const int number = sheets + 1;
        const QUrl target = QVFiles::newURL(
            folder, QStringLiteral("Contact sheet ") + QString::number(number) + QStringLiteral(".jpg"), {});
        const QByteArray bytes = plat::ImageFile::encode(sheet, plat::ImageFile::Type::jpeg);
        if (bytes.isEmpty())
            refuse(QStringLiteral("Cannot render the contact sheet."));
        try {
            plat::Files::createFile(target.toLocalFile(), bytes);
        } catch (const plat::FileError&) {
            refuse(QStringLiteral("Couldn’t write the contact sheet."));
        }
        sheets = number;
    }
    return sheets;
}

} // namespace Delivery
