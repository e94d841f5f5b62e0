#pragma once

#include "platform/Event.h"
#include "windows/WindowElement.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>

// Acting on the window under the pointer while Mission Control shows: ⌘W closes it, ⌘M minimizes
// it, ⌘H hides and ⌘Q quits its application, a right-click runs the chosen action (or removes the
// Space under it), Return opens it and the arrow keys move from thumbnail to thumbnail. Mission
// Control is another process's interface: its thumbnails are found through Accessibility and
// matched back to real windows by application and title.
class WindowMission : public QObject {
    Q_OBJECT

public:
    static constexpr std::uint16_t returnKey = 36;

    WindowMission() = default;

    // A key-down (`key` set) or a right mouse-down (`key` none) at `point`, in accessibility
    // coordinates, with the modifiers reduced to Shift, Control, Option and Command; true when the
    // event is consumed. Only keys it acts on reach Accessibility at all.
    bool handle(const QPointF& point, std::optional<std::uint16_t> key, plat::EventFlags flags, bool repeated);

    // The action a ⌘-key stands for ("Close", "Quit", "Hide", "Minimize"); empty for other keys.
    static QString actionFor(std::uint16_t key);

private:
    struct Thumbnail {
        WindowElement element;
        QRectF rect;
        std::optional<QString> bundleID;
    };

    static std::vector<WindowElement> displays();
    static std::vector<Thumbnail> thumbnails(const std::vector<WindowElement>& items);
    static bool removeSpace(const std::vector<WindowElement>& items, const QPointF& point);
    void act(const Thumbnail& thumbnail, const QString& action);
};
