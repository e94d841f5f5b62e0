// The floor of the start-up benchmark: the bare window with one line of text in each weight of
// the app's font. Any first frame that shows text pays for reading the font configuration,
// loading the fonts and shaping, which the bare window never does.

#include "AnchorWindow.h"
#include "shell/kit/Fonts.h"

#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    return runAnchorWindow(argc, argv, QStringLiteral("textWindow"), [](QWidget& window) {
        auto* column = new QVBoxLayout(&window);
        for (Fonts::Weight weight :
             {Fonts::Weight::regular, Fonts::Weight::medium, Fonts::Weight::semibold, Fonts::Weight::bold}) {
            auto* line = new QLabel(QStringLiteral("Quorvantelis"), &window);
            line->setFont(Fonts::system(13, weight));
            column->addWidget(line);
        }
    });
}
