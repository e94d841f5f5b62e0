// Test main: one offscreen QApplication for the process, with the application's look, and for
// every test a fresh app home, a bare simulated Mac with scripted alerts, virtual time and a
// reopened settings domain.

#include "shell/kit/ApplicationLook.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLocale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    ApplicationLook::install(); // every test sees the application's own style and palette
    // A caret that does not blink, so that renders of a page compare pixel for pixel.
    QApplication::setCursorFlashTime(0);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::FreshWorld);
    return RUN_ALL_TESTS();
}
