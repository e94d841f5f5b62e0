/*
 * Passes a trim to the media module's function table and turns its failures into exceptions.
 */
#include "platform/TrimExporter.h"

#include "platform/MediaModule.h"

namespace plat::TrimExporter {

void write(const QString& source, double start, double end, const QString& target, const Cancellation& cancellation)
{
    const QuorvaMediaTable* media = MediaModule::table();
    if (!media)
        throw MovieError(QStringLiteral("Movies cannot be written on this system."));
    QString failure;
    const bool written = media->movieTrim(source, start, end, target, cancellation.flag(), &failure);
    // Checked before the result, so a cancelled export throws Cancelled rather than a MovieError.
    cancellation.check();
    if (!written)
        throw MovieError(failure);
}

} // namespace plat::TrimExporter
