#include "platform/Process.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(Process, TheRunningExecutableIsFoundWithoutTheApplicationObject)
{
    // The relaunch helper asks before any application object exists; it must find the same file.
    const QString known = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    ASSERT_FALSE(known.isEmpty());
    EXPECT_EQ(plat::Process::runningExecutable(), known);
}
