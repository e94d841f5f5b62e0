#pragma once

// The anchors of the start-up benchmark: a window of the main window's size, started and ended the
// way the app is when it measures its first frame, with what `fill` puts in it.

#include "platform/FirstFrame.h"

#include <QApplication>
#include <QWidget>

template <typename Fill> int runAnchorWindow(int argc, char** argv, const QString& name, Fill fill)
{
    QApplication app(argc, argv);
    plat::exitAtFirstFrame(name);
    QWidget window;
    window.setObjectName(name);
    window.resize(1030, 776);
    fill(window);
    window.show();
    return app.exec();
}
