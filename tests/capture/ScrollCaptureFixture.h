#pragma once

#include "capture/RegionOverlayView.h"
#include "capture/RegionWindowView.h"
#include "capture/ScrollCaptureControlsView.h"
#include "capture/ScrollCaptureSession.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "platform/sim/WindowScenes.h"
#include "shell/kit/SoftButton.h"
#include "support/Settle.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// What the scrolling capture's session and gallery tests share: a simulated reader window showing
// a tall page at an offset the test scrolls to, the session with its panel, and the gestures that
// drag out an area.
namespace scrolltest {

using Service = plat::SimPrivacy::Service;

const QString tool = QStringLiteral("/usr/sbin/screencapture");

// The reader's window lies at (100, 100) with 800 × 600 points; its page, 800 × 1400 points at
// the display's scale of 2, has rows of random blocks down to 900 points and is plain below.
const QRectF windowFrame(100, 100, 800, 600);
constexpr double scale = 2;
constexpr int pageWidth = 800, pageHeight = 1400, plainFrom = 900;
const QPointF contentOrigin(100, 128);

inline QImage fixturePage()
{
    QImage page(int(pageWidth * scale), int(pageHeight * scale), QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < page.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int block = 0; block < page.width() / 20; ++block) {
            seed = seed * 1664525u + 1013904223u;
            const int grey = y < plainFrom * scale ? int(seed >> 24) : 236;
            for (int x = block * 20; x < block * 20 + 20; ++x)
                line[x] = qRgb(grey, (grey * 7) & 255, 255 - grey);
        }
    }
    page.setDevicePixelRatio(scale);
    return page;
}

// The page's pixels under a capture area (global top-left points) at a scroll offset.
inline QImage pageCrop(const QImage& page, const QRectF& area, double offset, double height)
{
    QImage crop =
        page.copy(int((area.x() - contentOrigin.x()) * scale), int((area.y() - contentOrigin.y() + offset) * scale),
                  int(area.width() * scale), int(height * scale));
    crop.setDevicePixelRatio(1);
    return crop;
}

inline bool samePixels(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (x.size() != y.size())
        return false;
    for (int row = 0; row < x.height(); ++row)
        if (memcmp(x.constScanLine(row), y.constScanLine(row), size_t(x.bytesPerLine())) != 0)
            return false;
    return true;
}

template <typename T> T* visibleTopLevel(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return qobject_cast<T*>(widget);
    return nullptr;
}

inline void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class ScrollCapture : public ::testing::Test {
protected:
    ScrollCapture()
    {
        ScrollCaptureControls::install();
        sim.privacy().grant(Service::screenRecording);
        sim.relaunch();
        plat::SimWindows::Description description;
        description.title = QStringLiteral("Long article");
        description.frame = windowFrame;
        description.content.page = page;
        reader = sim.workspace().launch("com.example.Reader", "Reader");
        window = sim.windows().open(reader, description);
        testsupport::settle();
    }
    ~ScrollCapture() override
    {
        session.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void begin()
    {
        session->begin([this](std::optional<QImage> image) { results.push_back(image); });
    }
    RegionWindow* regionWindow() const { return visibleTopLevel<RegionWindow>(RegionWindow::windowName); }
    // Drags out an area of the main display in global top-left points (the overlay covers it).
    void select(const QRectF& area)
    {
        RegionWindow* window = regionWindow();
        ASSERT_TRUE(window);
        RegionOverlay* overlay = window->overlay();
        ASSERT_EQ(overlay->size(), plat::Screens::shared().main().frame.size().toSize());
        send(overlay, QEvent::MouseButtonPress, area.topLeft(), Qt::LeftButton, Qt::LeftButton);
        send(overlay, QEvent::MouseMove, area.bottomRight(), Qt::NoButton, Qt::LeftButton);
        send(overlay, QEvent::MouseButtonRelease, area.bottomRight(), Qt::LeftButton, Qt::NoButton);
    }
    void scrollTo(double offset) { ASSERT_EQ(sim.windows().scrollPage(window, offset), offset); }
    // Capture and everything it sets off: the pause, the tool, reading, matching, joining.
    void captureSection()
    {
        session->capture();
        plat::Clock::advance(ScrollCaptureSession::launchDelay);
        testsupport::settle();
    }
    ScrollCaptureControls* controls() const
    {
        QWidget* panel = visibleTopLevel<QWidget>(ScrollCaptureControls::panelName);
        return panel ? panel->findChild<ScrollCaptureControls*>() : nullptr;
    }
    QStringList temporaryItems() const
    {
        return QDir(plat::Paths::temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    int toolRuns() const { return int(sim.tools().journal().size()); }
    // The action buttons the panel shows, in their row's order.
    QStringList shownActions() const
    {
        QList<SoftButton*> buttons = controls()->findChildren<SoftButton*>();
        buttons.removeIf([](SoftButton* button) { return button->isHidden(); });
        std::sort(buttons.begin(), buttons.end(), [](SoftButton* a, SoftButton* b) { return a->x() < b->x(); });
        QStringList titles;
        for (SoftButton* button : buttons)
            titles.append(button->text());
        return titles;
    }

    plat::Sim& sim = plat::Sim::instance();
    QImage page = fixturePage();
    plat::RunningApp reader;
    plat::SimWindows::NodeId window = 0;
    std::unique_ptr<ScrollCaptureSession> session = std::make_unique<ScrollCaptureSession>();
    std::vector<std::optional<QImage>> results;
};

} // namespace scrolltest
