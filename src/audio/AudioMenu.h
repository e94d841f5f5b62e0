#pragma once

#include "platform/AXElement.h"
#include "platform/Event.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

// The Sound menu with its input devices: the system lists inputs beside the outputs when its
// menu-bar item is Option-clicked, so while "audio.showInputs" is on a plain left click on that
// item becomes an Option-click. The press is recognised through Accessibility (Control Center's
// or the SystemUIServer's item under the pointer); the event is changed, never swallowed. Runs
// inside the event tap on the main thread.
class AudioMenu {
public:
    AudioMenu() = delete;

    // The owners of the Sound item, searched in this order.
    static const QStringList owners;
    // Every Accessibility query here gives up after this long, so an unresponsive owner cannot
    // hold up the event stream.
    static constexpr double timeout = 0.025;
    // A release this close to an armed press gets the Option flag too.
    static constexpr double releaseTolerance = 6;

    // Adds the Option flag to a press on the Sound item and to its release; never swallows.
    static bool showInputs(plat::Event& event);
    // Whether an identifier or a label names the Sound item.
    static bool matches(const QString& identifier, const QString& label);

private:
    // Whether the element, its parent or its grandparent is the owner's Sound menu-bar item.
    static bool isSoundItem(const plat::AXElement& element, qint64 owner);
    // Whether the point lies in the menu-bar band of some screen.
    static bool inMenuBar(const QPointF& point);

    // Where the armed press was (a mouse-down turned into an Option-click).
    static std::optional<QPointF> soundClick;
};
