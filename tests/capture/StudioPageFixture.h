#pragma once

// The "Screenshot Studio" page on a started Center and its studio model, in a window of a chosen
// width, with images the tests draw and a step that lets previews render.

#include "capture/CreativeKit.h"
#include "capture/ScreenshotStudioView.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "shell/ShellFixture.h"
#include "support/Settle.h"
#include "workflows/StudioModule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QPainter>

namespace studiotest {

// An image whose rows can be told apart: row y is grey level y % 256 in red, the column in green,
// with a few dark blocks for texture.
inline QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(y % 256, x % 256, (x / 37 + y / 23) % 2 ? 40 : 200));
    return image;
}

class StudioPage : public shelltest::ShellFixture {
protected:
    void SetUp() override { startCenter(); }

    CreativeKit& kit() { return center->studio().creative; }

    ScreenshotStudioView* open(int width = hostWidth)
    {
        m_width = width;
        page = new ScreenshotStudioView(*center, kit());
        show(page, width);
        flush();
        return page;
    }

    // Lets posted work and deferred deletions run, and lays the window out at the height its
    // content asks for now.
    void flush()
    {
        testsupport::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!window)
            return;
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window->layout()->activate();
        const int height = window->heightForWidth(m_width);
        window->resize(m_width, std::max(height, 1));
        QApplication::processEvents();
    }

    // Every requested preview renders and lands.
    void render()
    {
        testsupport::settle();
        plat::Clock::advance(CreativeKit::redrawDelay);
        testsupport::settle();
        flush();
    }

    // The working image as if opened from a file: nothing unsaved yet.
    void load(const QImage& image)
    {
        kit().load(image, QStringLiteral("Screenshot.png"), false);
        render();
    }

    // The shown widget of that name and type, or null.
    template <class T> T* shown(const QString& name) const
    {
        for (T* found : window->findChildren<T*>(name))
            if (found->isVisible())
                return found;
        return nullptr;
    }

    void click(const QString& name)
    {
        auto* button = shown<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        button->click();
        flush();
    }

    // Right-clicks `widget` at `point` (its own coordinates), choosing the item at `path` from the
    // menu that opens (an empty path closes it); the menu shown, or none.
    std::optional<plat::MenuModel> rightClick(QWidget* widget, QPoint point, const std::vector<QString>& path = {})
    {
        if (!path.empty())
            sim.dialogs().chooseNextMenuItem(path);
        const size_t before = sim.dialogs().menus().size();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, widget->mapToGlobal(point));
        QApplication::sendEvent(widget, &event);
        flush();
        if (sim.dialogs().menus().size() == before)
            return std::nullopt;
        return sim.dialogs().menus().back().menu;
    }

    plat::Sim& sim = plat::Sim::instance();
    ScreenshotStudioView* page = nullptr;

private:
    int m_width = hostWidth;
};

} // namespace studiotest
