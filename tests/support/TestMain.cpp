// Test main: one offscreen QApplication for the process, with the application's look, and for
// every test a fresh app home, a bare simulated Mac with scripted alerts, virtual time and a
// reopened settings domain.

#include "platform/Process.h"
#include "shell/kit/ApplicationLook.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // One screen of the simulated Mac's size (written beside the tests by CMake), not Qt's 800 × 800.
    const QString screens = QFileInfo(plat::Process::executablePath()).absolutePath() + "/offscreen-screen.json";
    // A test of the real desktop names its platform instead (under Xvfb).
    const QByteArray platform = qgetenv("QUORVA_TEST_PLATFORM");
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    else
        qputenv("QT_QPA_PLATFORM",
                QFileInfo::exists(screens) ? "offscreen:configfile=" + QFile::encodeName(screens) : "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    ApplicationLook::install(); // every test sees the application's own style and palette
    // A caret that does not blink, so that renders of a page compare pixel for pixel.
    QApplication::setCursorFlashTime(0);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::FreshWorld);
    return RUN_ALL_TESTS();
}
