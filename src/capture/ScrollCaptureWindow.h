#pragma once

#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class ScrollCaptureSession;

// A window of a scrolling capture as the session holds it: the region window with its overlay
// during the area selection, then the floating control panel. The view layer makes both
// (`ScrollCaptureControls::install`); dropping the handle takes the window off the screen and
// deletes it on a later turn, so a window may be dropped from inside its own event handler.
// Main thread.
class ScrollCaptureWindow {
public:
    // The overlay's report: the area in its bottom-left coordinates, or nothing (cancelled).
    using Choose = std::function<void(std::optional<QRectF>)>;

    struct Makers {
        // The region window over the display frame (global bottom-left coordinates) holding the
        // overlay, which reports to `choose`, and its cancel button; not shown yet.
        std::function<std::unique_ptr<ScrollCaptureWindow>(const QRectF& displayFrame, Choose choose)> region;
        // The control panel in this frame (global bottom-left coordinates) showing the session's
        // controls; not shown yet.
        std::function<std::unique_ptr<ScrollCaptureWindow>(ScrollCaptureSession& session, const QRectF& frame)>
            controls;
    };
    // Installed once by the view layer; without makers a session shows nothing and ends at once.
    static void install(Makers makers);
    static const Makers& makers();

    virtual ~ScrollCaptureWindow() = default;

    virtual bool isRegionWindow() const = 0;
    // In front without activating this application. The region window becomes the key window with
    // its overlay taking the keyboard: false when the overlay could not.
    virtual bool orderFront() = 0;
    virtual void orderOut() = 0;
    virtual bool isVisible() const = 0;
    virtual bool isOnActiveSpace() const = 0;
    virtual bool isKeyWindow() const = 0;
    // The window stops listening before it goes: it ignores the mouse and the overlay's handler is
    // cleared.
    virtual void stopListening() = 0;
};
