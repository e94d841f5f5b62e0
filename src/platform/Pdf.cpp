/*
 * Has the media module's table render a PDF's first page and paints the result over white,
 * returning a null image if the module, the size or the rendering fails.
 */
#include "platform/Pdf.h"

#include "platform/MediaModule.h"

#include <QPainter>

namespace plat::Pdf {

QImage firstPage(const QByteArray& bytes, int longEdge)
{
    const QuorvaMediaTable* media = MediaModule::table();
    QImage page;
    if (!media || longEdge <= 0 || !media->pdfFirstPage(bytes, longEdge, &page) || page.isNull())
        return {};
    // Whatever the renderer left transparent is paper.
    QImage onWhite(page.size(), QImage::Format_ARGB32_Premultiplied);
    onWhite.fill(Qt::white);
    QPainter painter(&onWhite);
    painter.drawImage(0, 0, page);
    painter.end();
    return onWhite;
}

} // namespace plat::Pdf
