// The anchor of the perform-tool round trip: the least a Qt program does, start and end.

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
