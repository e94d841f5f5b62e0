#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <stdexcept>

// Text recognition on Tesseract 5 (its LSTM engine and the English data of tesseract-ocr-eng), in
// the media module. Any thread; every call starts an engine of its own.
namespace plat::TextRecognizer {

struct Line {
    QString text;          // the engine's best reading of the line
    QRectF box;            // normalised to the image: 0 to 1 across and up, origin bottom-left
    double confidence = 0; // 0 to 1
};

// Whether the reading is corrected towards the words of the language's dictionary.
enum class Correction { off, on };

// The engine could not run: no media module, no English data, or it would not start.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The text lines of `image` in the engine's reading order, lines without text left out. Transparent
// parts read as white; a small image is scaled up first, as the engine reads text a few dozen
// pixels high best. Throws Error when the engine cannot run.
QList<Line> recognize(const QImage& image, Correction correction = Correction::on);

// The folder holding the English data ("eng.traineddata"): $TESSDATA_PREFIX (that folder or its
// "tessdata" child), else where Debian installs it; empty when none holds it.
QString dataFolder();

} // namespace plat::TextRecognizer
