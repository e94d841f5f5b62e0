#include "shell/kit/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace Fonts {

namespace {

// A family with the system's weights (medium and semibold included); the platform's general
// font when it is not installed.
const QString preferredFamily = QStringLiteral("Inter");

QFont::Weight qtWeight(Weight weight)
{
    switch (weight) {
    case Weight::regular:
        return QFont::Normal;
    case Weight::medium:
        return QFont::Medium;
    case Weight::semibold:
        return QFont::DemiBold;
    case Weight::bold:
        return QFont::Bold;
    case Weight::heavy:
        return QFont::ExtraBold;
    }
    return QFont::Normal;
}

double logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace

QString family()
{
    static const QString chosen = [] {
        if (QFontDatabase::families().contains(preferredFamily))
            return preferredFamily;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return chosen;
}

QFont system(double points, Weight weight, double tracking)
{
    QFont font(family());
    // Qt sizes fonts in typographic points of the screen; ours are logical pixels.
    font.setPointSizeF(points * 72.0 / logicalDpi());
    font.setWeight(qtWeight(weight));
    if (tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont monospaced(double points, Weight weight)
{
    QFont font = system(points, weight);
    font.setFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::Monospace);
    return font;
}

QFont caption()
{
    return system(captionSize);
}

QFont headline()
{
    return system(headlineSize, Weight::semibold);
}

} // namespace Fonts
