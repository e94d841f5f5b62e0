#pragma once

// Small movies for the review's tests, made by the tests with FFmpeg: 25 fps, one distinct colour
// per frame, so a frame's colour tells its time.

#include "app/FileActionError.h"
#include "platform/Cancellation.h"
#include "platform/FileError.h"
#include "platform/MovieError.h"
#include "support/FileFixtures.h"
#include "support/MovieFixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace reviewtest {

constexpr int fps = 25;
inline const QList<QColor> colours = testsupport::movies::distinctColours(50); // two seconds

// The colour of the frame on screen at `seconds`.
inline QColor colourAt(double seconds)
{
    const int frame = std::clamp(int(std::floor(seconds * fps + 1e-9)), 0, int(colours.size()) - 1);
    return colours[frame];
}

inline QString movie(const QString& name, testsupport::movies::Coloured fixture = {})
{
    if (fixture.colours.isEmpty())
        fixture.colours = colours;
    const QString path = testsupport::files::root() + QLatin1Char('/') + name;
    EXPECT_TRUE(testsupport::movies::writeColoured(path, fixture)) << path.toStdString();
    return path;
}

// Whether `shown` is the colour of a frame on screen within `tolerance` of `seconds`.
inline bool shownNear(QColor shown, double seconds, double tolerance)
{
    for (double t = seconds - tolerance; t <= seconds + tolerance + 1e-9; t += 0.04 / 4)
        if (testsupport::movies::near(shown, colourAt(t)))
            return true;
    return false;
}

// The colour in the middle of the picture.
inline QColor middle(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The message of what `action` throws; "cancelled" for a cancellation, empty when nothing is thrown.
inline QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    } catch (const plat::Cancelled&) {
        return QStringLiteral("cancelled");
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace reviewtest
