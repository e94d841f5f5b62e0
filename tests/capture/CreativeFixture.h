#pragma once

#include "PixelFixture.h"
#include "capture/CreativeKit.h"
#include "capture/PixelRenderer.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "support/FileFixtures.h"
#include "support/ImageFixtures.h"
#include "support/Settle.h"

#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// What the studio model's tests share: a model whose discard question the test answers, image
// files in the test's folder, and a step that lets every pending render and worker land.
namespace creativetest {

namespace files = testsupport::files;
namespace images = testsupport::images;

// A PNG file of `image` in the test's folder.
inline QUrl pngFile(const QString& name, const QImage& image)
{
    const QString path = files::root() + QLatin1Char('/') + name;
    files::write(path, images::encoded(image, "png"));
    return QUrl::fromLocalFile(path);
}

// The same pixels, whatever the two images' formats.
inline bool samePixels(const QImage& a, const QImage& b)
{
    return pixeltest::pixels(a) == pixeltest::pixels(b);
}

// A frame that adds nothing around the screenshot: no padding, corners, shadow or caption, so a
// render is the screenshot with its marks drawn in, pixel for pixel.
inline PixelStyle bare()
{
    PixelStyle style;
    style.gutter = 0;
    style.corners = 0;
    style.shadow = 0;
    return style;
}

class Creative : public ::testing::Test {
public:
    Creative()
    {
        kit.confirmDiscard = [this] {
            ++discardQuestions;
            return discard;
        };
        for (auto signal : {&CreativeKit::previewChanged, &CreativeKit::captionChanged, &CreativeKit::busyChanged,
                            &CreativeKit::sourceChanged}) {
            emitted.push_back({signal, 0});
            QObject::connect(&kit, signal, [this, index = emitted.size() - 1] { ++emitted[index].second; });
        }
    }

    // Workers finish, their results land and a requested preview renders.
    void finish()
    {
        testsupport::settle();
        plat::Clock::advance(CreativeKit::redrawDelay);
        testsupport::settle();
    }
    // Opens the file as the working image and waits for it.
    void open(const QUrl& file, bool append = false)
    {
        kit.openImage(file, append);
        finish();
    }
    // How often the signal (one of those above) was emitted.
    int count(void (CreativeKit::*signal)()) const
    {
        for (const auto& [watched, times] : emitted)
            if (watched == signal)
                return times;
        return -1;
    }

    plat::Sim& sim = plat::Sim::instance();
    CreativeKit kit;
    bool discard = true;
    int discardQuestions = 0;
    std::vector<std::pair<void (CreativeKit::*)(), int>> emitted;
};

} // namespace creativetest
