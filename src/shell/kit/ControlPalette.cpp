/*
 * Colours a standard control in two ways: a palette for what the style draws and, for line edits
 * only, a style sheet that draws the rounded field. Both hold plain colours resolved at the moment
 * they are built, so the callback given to the appearance follower builds them anew each time it
 * runs.
 */
#include "shell/kit/ControlPalette.h"

#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"

#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace {

// The fill of a field or pop-up over a card, and how strongly placeholders are drawn.
constexpr double fieldWash = 0.06;
constexpr double placeholderOpacity = 0.55;
constexpr int cornerRadius = 6;
constexpr int verticalPadding = 2;
constexpr int horizontalPadding = 7;

// Starts from the control's own palette, so roles not set here keep their values. Running it again
// on its own result does not build up, because the colours come from the adaptive pairs and not
// from the base.
QPalette current(const QPalette& base)
{
    QPalette palette = base;
    const QColor card = Color::card().resolved();
    const QColor ink = Color::ink().resolved();
    // In dark, the red channel is 0.06 of 245 plus 0.94 of 38, about 50; in light, 0.06 of 28 plus
    // 0.94 of 255, about 241.
    const QColor field = Color::over(ink, fieldWash, card);
    // Both groups get the same colours, so a control looks the same when its window is not the
    // active one.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, card);
        palette.setColor(group, QPalette::WindowText, ink);
        palette.setColor(group, QPalette::Base, field);
        palette.setColor(group, QPalette::AlternateBase, field);
        palette.setColor(group, QPalette::Text, ink);
        palette.setColor(group, QPalette::Button, field);
        palette.setColor(group, QPalette::ButtonText, ink);
        palette.setColor(group, QPalette::PlaceholderText, Color::soft().resolved(placeholderOpacity));
        palette.setColor(group, QPalette::Highlight, Color::ember());
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Light, Color::line().resolved());
        palette.setColor(group, QPalette::Midlight, Color::line().resolved());
        palette.setColor(group, QPalette::Mid, Color::line().resolved());
        palette.setColor(group, QPalette::Dark, Color::line().resolved());
        palette.setColor(group, QPalette::Shadow, Color::line().resolved());
    }
    // The loop leaves the disabled group alone; here only its two text roles change.
    palette.setColor(QPalette::Disabled, QPalette::Text, Color::soft().resolved());
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Color::soft().resolved());
    return palette;
}

// A rounded field or pop-up with a hairline border, as the platform draws them.
QString look(const QWidget* control)
{
    // The name is #rrggbb and drops alpha, which loses nothing here because these colours are
    // resolved at full opacity.
    const QString border = Color::line().resolved().name();
    const QString fill = fieldFill().resolved().name();
    const QString ink = Color::ink().resolved().name();
    // Each arg call fills the lowest-numbered places still open, so the calls must keep the order
    // of the numbers; the call with two strings fills %3 and %4 together. The padding comes out as
    // 2px 7px.
    const QString rule = QStringLiteral(" { border: 1px solid %1; border-radius: %2px; background: %3; color: %4;"
                                        " padding: %5px %6px; selection-background-color: %7; }")
                             .arg(border)
                             .arg(cornerRadius)
                             .arg(fill, ink)
                             .arg(verticalPadding)
                             .arg(horizontalPadding)
                             .arg(Color::ember().name());
    // A disabled field (a page busy with its work) shows its text softer, as every control does.
    if (qobject_cast<const QLineEdit*>(control))
        return QStringLiteral("QLineEdit") + rule +
               QStringLiteral(" QLineEdit:disabled { color: %1; }").arg(Color::soft().resolved().name());
    // Other controls get no rules and take their look from the palette and the style.
    return {};
}

} // namespace

const Color::Adaptive& fieldFill()
{
    static const Color::Adaptive color = Color::surface(0x303036, 0xFFFFFF);
    return color;
}

void applyControlPalette(QWidget* control)
{
    followAppearance(control, [control] {
        control->setPalette(current(control->palette()));
        control->setStyleSheet(look(control));
    });
}
