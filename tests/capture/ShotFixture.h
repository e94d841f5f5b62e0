#pragma once

#include "platform/FileMeta.h"
#include "platform/Paths.h"
#include "support/FileFixtures.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>

// Real screenshots on disk for the screenshot folder tests: small PNGs carrying the mark the
// screen-capture tool sets, in a folder of the simulated user's home.
namespace shotfx {

inline QByteArray png(QColor color = Qt::red)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QString folder()
{
    const QString path = plat::Paths::home() + QStringLiteral("/Pictures/Shots");
    QDir().mkpath(path);
    return path;
}

// A screenshot as the Mac's tool saves it.
inline QString shot(const QString& path, const QByteArray& bytes = png())
{
    testsupport::files::write(path, bytes);
    plat::FileMeta::setMark(path, plat::FileMeta::Mark::screenCapture, QByteArray("1"));
    return path;
}

} // namespace shotfx
