// The anchor of the start-up benchmark: a bare Qt window of the main window's size, started and
// ended the way the app is when it measures its first frame.

#include "platform/FirstFrame.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    plat::exitAtFirstFrame(QStringLiteral("bareWindow"));
    QWidget window;
    window.setObjectName(QStringLiteral("bareWindow"));
    window.resize(1030, 776);
    window.show();
    return app.exec();
}
