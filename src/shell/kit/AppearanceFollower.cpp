/*
 * Runs an optional callback at once, then again on each appearance change, with a repaint after
 * it.
 */
#include "shell/kit/AppearanceFollower.h"

#include "platform/Appearance.h"

#include <QWidget>

void followAppearance(QWidget* widget, std::function<void()> apply)
{
    if (apply)
        apply();
    // With the widget as context the connection ends when the widget is destroyed, so the captured
    // pointer is not used afterwards.
    QObject::connect(&plat::Appearance::shared(), &plat::Appearance::effectiveChanged, widget,
                     [widget, apply = std::move(apply)] {
                         if (apply)
                             apply();
                         widget->update();
                     });
}
