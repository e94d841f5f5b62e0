// Text lines, on Tesseract 5's C++ API: the LSTM engine alone, the page segmented automatically,
// an engine of its own for every call.

#include "media/MediaFunctions.h"

#include <QFile>

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>
#include <string>
#include <vector>

namespace media {

namespace {

// Screen pixels carry no resolution; the engine is told this one rather than guessing it anew
// (and complaining) for every image.
constexpr int assumedResolution = 300;

} // namespace

bool textRecognize(const QImage& gray, const QString& dataFolder, bool dictionary, QList<QuorvaTextLine>* lines,
                   QString* failure)
{
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8)
        return true;
    // The word lists are what "language correction" means to this engine: the LSTM decoder's beam
    // search follows them when they are loaded.
    const std::string on = dictionary ? "1" : "0";
    const std::vector<std::string> names = {"load_system_dawg", "load_freq_dawg", "debug_file"};
    const std::vector<std::string> values = {on, on, "/dev/null"};
    const QByteArray folder = QFile::encodeName(dataFolder);
    // The engine's OpenMP threads spin while they wait: two readings at once, or one on a busy
    // machine, then take minutes instead of a second. One thread reads a screen's lines in time.
    omp_set_max_active_levels(0);
    tesseract::TessBaseAPI engine;
    if (engine.Init(folder.constData(), "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0) {
        *failure = QStringLiteral("the English data in %1 could not be loaded").arg(dataFolder);
        return false;
    }
    engine.SetPageSegMode(tesseract::PSM_AUTO);
    engine.SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    engine.SetSourceResolution(assumedResolution);
    if (engine.Recognize(nullptr) != 0) {
        *failure = QStringLiteral("the engine could not read the image");
        return false;
    }
    const std::unique_ptr<tesseract::ResultIterator> line(engine.GetIterator());
    if (!line)
        return true;
    constexpr auto level = tesseract::RIL_TEXTLINE;
    do {
        const std::unique_ptr<char[]> text(line->GetUTF8Text(level));
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!text || !line->BoundingBox(level, &left, &top, &right, &bottom))
            continue;
        lines->append({QString::fromUtf8(text.get()).trimmed(), QRect(left, top, right - left, bottom - top),
                       line->Confidence(level)});
    } while (line->Next(level));
    return true;
}

} // namespace media
