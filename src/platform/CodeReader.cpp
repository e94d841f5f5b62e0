/*
 * Reads and draws codes through the media module's function table; without the module, reading
 * gives no codes and drawing a null image.
 */
#include "platform/CodeReader.h"

#include "platform/MediaModule.h"

#include <algorithm>
#include <tuple>

namespace plat::CodeReader {

QList<Code> read(const QImage& image)
{
    const QuorvaMediaTable* media = MediaModule::table();
    if (image.isNull() || !media)
        return {};
    QList<Code> codes;
    media->codesRead(image, &codes);
    // Corners (top, left) of (10, 80), (40, 0) and (10, 5) come out as (10, 5), (10, 80), (40, 0);
    // text decides between equal corners.
    std::stable_sort(codes.begin(), codes.end(), [](const Code& a, const Code& b) {
        return std::tuple(a.bounds.top(), a.bounds.left(), a.text) <
               std::tuple(b.bounds.top(), b.bounds.left(), b.text);
    });
    return codes;
}

QImage qrCode(const QString& text)
{
    const QuorvaMediaTable* media = MediaModule::table();
    QImage code;
    if (!media || !media->codeDraw(text, &code))
        return {};
    return code;
}

} // namespace plat::CodeReader
