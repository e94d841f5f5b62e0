// This application's windows as the window server orders them: the main window is the frontmost
// ordinary one (never a panel), the key window takes the keyboard, and a window ordered out comes
// back in front with the keyboard.

#include "platform/Application.h"

#include "platform/Panel.h"
#include "support/Settle.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

plat::Application& application()
{
    return plat::Application::shared();
}

void bringForward(QWidget& window)
{
    window.show();
    window.activateWindow();
    testsupport::settle();
}

TEST(ApplicationWindows, TheMainWindowIsTheFrontmostOrdinaryWindow)
{
    QWidget first, second;
    bringForward(first);
    bringForward(second);
    EXPECT_EQ(application().mainWindow(), second.windowHandle());
    EXPECT_EQ(application().keyWindow(), second.windowHandle());
    bringForward(first);
    EXPECT_EQ(application().mainWindow(), first.windowHandle());

    first.hide();
    testsupport::settle();
    EXPECT_EQ(application().mainWindow(), second.windowHandle()) << "the one that had the keyboard before";
}

TEST(ApplicationWindows, APanelIsNeverTheMainWindow)
{
    QWidget window;
    bringForward(window);
    QWidget tool(nullptr, Qt::Tool);
    bringForward(tool);
    EXPECT_EQ(application().keyWindow(), tool.windowHandle());
    EXPECT_EQ(application().mainWindow(), window.windowHandle());

    window.hide();
    testsupport::settle();
    EXPECT_EQ(application().mainWindow(), nullptr);
    plat::Panel panel(plat::Panel::Level::floating);
    panel.orderFront();
    testsupport::settle();
    EXPECT_EQ(application().mainWindow(), nullptr);
}

TEST(ApplicationWindows, AWindowOrderedOutComesBackInFrontWithTheKeyboard)
{
    QWidget main, other;
    bringForward(main);
    QWindow* window = application().mainWindow();
    ASSERT_EQ(window, main.windowHandle());
    plat::Application::orderOut(window);
    testsupport::settle();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(application().mainWindow(), nullptr);

    bringForward(other);
    plat::Application::makeKeyAndOrderFront(window);
    testsupport::settle();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(application().keyWindow(), main.windowHandle());
    EXPECT_EQ(application().mainWindow(), main.windowHandle());

    plat::Application::orderOut(nullptr); // no window: nothing to do
    plat::Application::makeKeyAndOrderFront(nullptr);
}

} // namespace
