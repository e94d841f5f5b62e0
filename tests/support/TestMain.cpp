// Test main: one offscreen QApplication for the process, and for every test a fresh app home,
// a bare simulated Mac with scripted alerts, virtual time and a reopened settings domain.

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
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::FreshWorld);
    return RUN_ALL_TESTS();
}
