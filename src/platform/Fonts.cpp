#include "platform/Fonts.h"

#include <QTransform>

#include <cmath>

namespace plat::Fonts {

namespace {

struct Face {
    const char* name;
    const char* family;
    QFont::Weight weight;
};

// Liberation Sans (fonts-liberation2) is drawn to Helvetica's metrics: a line takes the width and
// height it takes on the Mac.
constexpr Face faces[] = {
    {"Helvetica", "Liberation Sans", QFont::Normal},
    {"Helvetica-Bold", "Liberation Sans", QFont::Bold},
    {"HelveticaNeue-Bold", "Liberation Sans", QFont::Bold},
    {"Menlo", "Liberation Mono", QFont::Normal},
};

// Text is laid out at this em size and its outlines scaled: QFont takes whole pixels only, and at
// this size the rounding of advances is far below what any drawing shows.
constexpr int layoutPixels = 512;

} // namespace

QFont font(const QString& name, int pixels)
{
    const Face* chosen = &faces[0];
    for (const Face& face : faces)
        if (name == QLatin1String(face.name))
            chosen = &face;
    QFont font(QString::fromLatin1(chosen->family));
    font.setWeight(chosen->weight);
    font.setPixelSize(std::max(1, pixels));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
}

QPainterPath outline(const QString& name, double pixels, const QString& text)
{
    if (!(pixels > 0) || std::isinf(pixels))
        return {};
    QPainterPath path;
    path.addText(0, 0, font(name, layoutPixels), text);
    const double scale = pixels / layoutPixels;
    return QTransform::fromScale(scale, scale).map(path);
}

} // namespace plat::Fonts
