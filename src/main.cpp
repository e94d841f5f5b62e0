#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvantelis"));
    QApplication::setQuitOnLastWindowClosed(false); // a menu-bar app lives on without windows
    return app.exec();
}
