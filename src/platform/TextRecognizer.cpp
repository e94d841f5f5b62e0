#include "platform/TextRecognizer.h"

#include "platform/MediaModule.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace plat::TextRecognizer {

namespace {

const QString dataFile = QStringLiteral("eng.traineddata");
// Where Debian's tesseract-ocr-eng puts it (Tesseract 5, then 4), and the plain layout.
const QStringList installedFolders = {QStringLiteral("/usr/share/tesseract-ocr/5/tessdata"),
                                      QStringLiteral("/usr/share/tesseract-ocr/4.00/tessdata"),
                                      QStringLiteral("/usr/share/tessdata")};

// The engine reads letters a few dozen pixels high best; a region whose long side is below
// `smallEdge` (a line or two captured from the screen) is enlarged by a whole factor up to `largestScale`.
constexpr int smallEdge = 1200;
constexpr int largestScale = 4;

bool holdsData(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(dataFile)).isFile();
}

int scaleFor(const QSize& size)
{
    return std::clamp(smallEdge / std::max({1, size.width(), size.height()}), 1, largestScale);
}

// The picture enlarged by `scale`, on white, as 8-bit grey: the form the engine reads.
QImage prepared(const QImage& image, int scale)
{
    QImage canvas(image.size() * scale, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(canvas.rect(), image);
    painter.end();
    return canvas.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

QString dataFolder()
{
    QStringList candidates;
    if (const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX"); !prefix.isEmpty())
        candidates << prefix << QDir(prefix).filePath(QStringLiteral("tessdata"));
    candidates << installedFolders;
    for (const QString& folder : candidates)
        if (holdsData(folder))
            return QDir(folder).absolutePath();
    return {};
}

QList<Line> recognize(const QImage& image, Correction correction)
{
    const QuorvaMediaTable* media = MediaModule::table();
    if (!media)
        throw Error(QStringLiteral("Text recognition is unavailable: its module could not be loaded."));
    const QString folder = dataFolder();
    if (folder.isEmpty())
        throw Error(QStringLiteral("Text recognition needs the English language data (tesseract-ocr-eng)."));
    if (image.isNull())
        return {};
    const QImage gray = prepared(image, scaleFor(image.size()));
    QList<QuorvaTextLine> found;
    QString failure;
    if (!media->textRecognize(gray, folder, correction == Correction::on, &found, &failure))
        throw Error(QStringLiteral("Text recognition could not start: %1.").arg(failure));

    const double width = gray.width(), height = gray.height();
    QList<Line> lines;
    for (const QuorvaTextLine& line : found) {
        if (line.text.isEmpty())
            continue;
        const QRectF box(line.box.x() / width, 1 - (line.box.y() + line.box.height()) / height,
                         line.box.width() / width, line.box.height() / height);
        lines.append({line.text, box, std::clamp(line.confidence / 100.0, 0.0, 1.0)});
    }
    return lines;
}

} // namespace plat::TextRecognizer
