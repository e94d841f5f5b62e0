// The main window's frame is saved at every close, but only written to disk when it moved.

#include "app/Pref.h"
#include "shell/MainWindowView.h"
#include "shell/ShellFixture.h"

#include <QFile>

using namespace shelltest;

namespace {

class MainWindowFrameSave : public ShellFixture {};

TEST_F(MainWindowFrameSave, ClosingWithTheSameFrameAgainWritesNothing)
{
    startCenter();
    MainWindowView window(*center);
    window.show();
    window.setGeometry(QRect(120, 90, 1100, 800));
    QApplication::processEvents();
    window.close();
    ASSERT_TRUE(Pref::defaults().synchronize());
    // With the settings flushed and their file deleted, the file's existence tells whether a later
    // close wrote anything.
    ASSERT_TRUE(QFile::remove(Pref::defaults().filePath()));

    window.show();
    QApplication::processEvents();
    window.close();
    plat::Clock::advance(0);
    EXPECT_FALSE(QFile::exists(Pref::defaults().filePath()));

    window.show();
    // Only x changes, from 120 to 140. This counterpart shows that a moved frame does reach the
    // disk, so the missing file above means a skipped write and not a broken save.
    window.setGeometry(QRect(140, 90, 1100, 800));
    QApplication::processEvents();
    window.close();
    plat::Clock::advance(0);
    EXPECT_TRUE(QFile::exists(Pref::defaults().filePath()));
}

} // namespace
