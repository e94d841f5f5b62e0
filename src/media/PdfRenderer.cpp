// PDF pages, on Poppler's Qt 6 binding and its Splash renderer.

#include "media/MediaFunctions.h"

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace media {

namespace {

// A damaged document is an ordinary input here: Poppler's complaints about it go nowhere.
void quiet()
{
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant()); });
}

constexpr double pointsPerInch = 72;

} // namespace

bool pdfFirstPage(const QByteArray& bytes, int longEdge, QImage* into)
{
    quiet();
    if (longEdge <= 0)
        return false;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document || document->isLocked() || document->numPages() < 1)
        return false;
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return false;
    // The crop box in points, turned as the page asks to be shown.
    const QSizeF box = page->pageSizeF();
    if (!std::isfinite(box.width()) || !std::isfinite(box.height()))
        return false;
    const double scale = longEdge / std::max({1.0, box.width(), box.height()});
    const auto side = [&](double points) { return int(std::clamp(std::floor(points * scale), 1.0, double(longEdge))); };
    const QSize size(side(box.width()), side(box.height()));
    document->setPaperColor(Qt::white);
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const double resolution = pointsPerInch * scale;
    QImage drawn = page->renderToImage(resolution, resolution, 0, 0, size.width(), size.height());
    if (drawn.isNull())
        return false;
    *into = std::move(drawn);
    return true;
}

} // namespace media
