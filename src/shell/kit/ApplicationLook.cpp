#include "shell/kit/ApplicationLook.h"

#include "shell/kit/AlertLook.h"
#include "shell/kit/ApplicationStyle.h"
#include "shell/kit/Color.h"
#include "shell/kit/ControlPalette.h"

#include <QApplication>
#include <QKeySequence>
#include <QToolTip>

// Qt's switch for the mnemonics it makes of "&" in button and label texts (exported, declared
// only in its documentation).
Q_GUI_EXPORT void qt_set_sequence_auto_mnemonic(bool on);

namespace ApplicationLook {

namespace {

// How far the bevel tones of standard controls sit from their fill: lighter towards the ink in
// dark (white in light), darker towards black in dark (the ink in light).
constexpr double bevelRaised = 0.16;
constexpr double bevelSunk = 0.3;
// Disabled text, as a share of the secondary text colour over the window.
constexpr double disabledOpacity = 0.6;

void apply()
{
    const QPalette look = palette(plat::Appearance::shared().effective());
    QApplication::setPalette(look);
    QToolTip::setPalette(look);
}

} // namespace

QPalette palette(plat::Appearance::Mode mode)
{
    const bool dark = mode == plat::Appearance::Mode::dark;
    const QColor canvas = Color::canvas().resolve(mode);
    const QColor card = Color::card().resolve(mode);
    const QColor ink = Color::ink().resolve(mode);
    const QColor soft = Color::soft().resolve(mode);
    const QColor line = Color::line().resolve(mode);
    const QColor field = fieldFill().resolve(mode);
    const QColor tint = Color::tint().resolve(mode);
    const QColor disabled = Color::over(soft, disabledOpacity, canvas);
    const QColor raised = dark ? Color::over(ink, bevelRaised, field) : QColor(Qt::white);
    const QColor sunk = Color::over(dark ? Color::shade() : ink, bevelSunk, field);

    QPalette palette;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, canvas);
        palette.setColor(group, QPalette::WindowText, ink);
        palette.setColor(group, QPalette::Base, card);
        palette.setColor(group, QPalette::AlternateBase, Color::rail().resolve(mode));
        palette.setColor(group, QPalette::Text, ink);
        palette.setColor(group, QPalette::Button, field);
        palette.setColor(group, QPalette::ButtonText, ink);
        palette.setColor(group, QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::black));
        palette.setColor(group, QPalette::PlaceholderText, soft);
        palette.setColor(group, QPalette::ToolTipBase, card);
        palette.setColor(group, QPalette::ToolTipText, ink);
        palette.setColor(group, QPalette::Link, tint);
        palette.setColor(group, QPalette::LinkVisited, tint);
        palette.setColor(group, QPalette::Highlight, Color::ember());
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Light, raised);
        palette.setColor(group, QPalette::Midlight, Color::over(raised, 0.5, field));
        palette.setColor(group, QPalette::Mid, line);
        palette.setColor(group, QPalette::Dark, sunk);
        palette.setColor(group, QPalette::Shadow, Color::shade());
    }
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, line);
    return palette;
}

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The Mac has no mnemonics: an "&" in a title is text, never an Alt shortcut.
    qt_set_sequence_auto_mnemonic(false);
    QApplication::setStyle(new ApplicationStyle);
    // Only Show events are looked at closely, so watching every widget costs a type check.
    qApp->installEventFilter(new AlertLook(qApp));
    QApplication::setWindowIcon(AlertLook::mark());
    apply();
    QObject::connect(&plat::Appearance::shared(), &plat::Appearance::effectiveChanged, qApp, &apply);
}

} // namespace ApplicationLook
