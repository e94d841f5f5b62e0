// Damaged movies, as a broken copy or a hostile sender may hand them over: their facts, frames and
// trims are read or refused with a message, never taking the reader down or hanging it, and the
// file itself is left as it was.

#include "ReviewMovies.h"

#include "platform/FrameGrabber.h"
#include "platform/TrimExporter.h"
#include "review/ReviewEngine.h"
#include "review/ReviewInfo.h"
#include "support/Mutator.h"

#include <QFile>

namespace fx = testsupport::files;
using namespace reviewtest;

namespace {

std::vector<QByteArray> seeds()
{
    const QList<QColor> few = colours.mid(0, 8);
    testsupport::movies::Coloured plain;
    plain.colours = few;
    plain.keyEvery = 4;
    testsupport::movies::Coloured turned = plain;
    turned.degrees = 90;
    turned.audio = true;
    testsupport::movies::Coloured h264 = plain;
    h264.h264 = true;
    return {fx::read(movie("plain.mp4", plain)), fx::read(movie("turned.mov", turned)),
            fx::read(movie("h264.mp4", h264))};
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

TEST(ReviewMovieFuzz, DamagedMoviesAreReadOrRefusedAndLeftAsTheyWere)
{
    testsupport::Mutator mutator(seeds(), 0x5EE7A9E);
    const QString path = fx::root() + "/damaged.mp4";
    const QString trimmed = fx::root() + "/trim.mp4";
    int round = 0;
    // Each input is probed, decoded and every fourth one trimmed: several hundred keep the run to seconds.
    testsupport::fuzz(mutator, 800, [&](const QByteArray& input) {
        if (!write(path, input))
            return false;
        std::optional<ReviewInfo> info;
        try {
            info = ReviewInfo::load(path);
        } catch (const FileActionError&) {
        }
        try {
            const plat::FrameGrabber::Frame frame = plat::FrameGrabber(path).frame(0.1);
            if (frame.image.isNull() || !(frame.time >= 0))
                return false;
            const QImage poster = ReviewEngine::sample(path, 0.5);
            if (poster.width() > 360 || poster.height() > 360)
                return false;
        } catch (const plat::MovieError&) {
        } catch (const FileActionError&) {
        }
        if (++round % 4 == 0) {
            QFile::remove(trimmed);
            try {
                plat::TrimExporter::write(path, 0.04, 0.2, trimmed);
            } catch (const plat::MovieError&) {
            }
        }
        return fx::read(path) == input && (!info || (info->duration > 0 && info->width >= 0));
    });
}

} // namespace
