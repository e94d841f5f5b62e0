// The floor of the start-up benchmark: the bare window with one line of text in each weight of
// the app's font, started and ended the same way. Any first frame that shows text pays for
// reading the font configuration, loading the fonts and shaping, which the bare window never does.

#include "platform/FirstFrame.h"
#include "shell/kit/Fonts.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    plat::exitAtFirstFrame(QStringLiteral("textWindow"));
    QWidget window;
    window.setObjectName(QStringLiteral("textWindow"));
    window.resize(1030, 776);
    auto* column = new QVBoxLayout(&window);
    for (Fonts::Weight weight :
         {Fonts::Weight::regular, Fonts::Weight::medium, Fonts::Weight::semibold, Fonts::Weight::bold}) {
        auto* line = new QLabel(QStringLiteral("Quorvantelis"), &window);
        line->setFont(Fonts::system(13, weight));
        column->addWidget(line);
    }
    window.show();
    return app.exec();
}
