// The anchor of the start-up benchmark: a bare Qt window.

#include "AnchorWindow.h"

int main(int argc, char** argv)
{
    return runAnchorWindow(argc, argv, QStringLiteral("bareWindow"), [](QWidget&) {});
}
