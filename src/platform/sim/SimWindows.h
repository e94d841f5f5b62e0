#pragma once

#include "platform/Event.h"
#include "platform/Workspace.h"
#include "platform/sim/SimAX.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <vector>

namespace plat {

// Other applications' windows as the window server and their applications keep them, built on
// the accessibility tree: each window is an "AXWindow" node with its subrole, title, frame
// (top-left coordinates), "AXMinimized", "AXFullScreen", "AXMain", "AXFocused" and its title-bar
// buttons ("AXCloseButton", "AXMinimizeButton", "AXFullScreenButton" or "AXZoomButton", each
// pressable, with "AXEnabled" and "AXWindow", and named by the window under the same
// attribute names); the application answers "AXWindows" (front first,
// minimized ones included), "AXFocusedWindow" and "AXMainWindow". Writes behave as an
// application's do: sizes stay within the window's limits, the title bar stays below the menu
// bar, a full-screen window ignores moves, minimizing takes the window off screen and the next
// one gets the focus. Key presses that reach the system act on the frontmost application: ⌘W
// closes its front window, ⌘M minimizes it, ⌘Q quits the application. Main thread only.
class SimWindows {
public:
    using NodeId = SimAX::NodeId;

    // The title bar's height in points; the content lies below it.
    static constexpr double titleBarHeight = 28;

    enum class Button { close, minimize, green };
    // What the green title-bar button does: full screen (today's default), or zoom.
    enum class Green { fullScreen, zoom };

    // What a window shows below its title bar, drawn into the displays' pixels: lines of text from
    // its top-left corner, then QR codes and pictures, each in a frame in points from the top-left
    // corner of the area below the title bar.
    struct Content {
        QStringList lines;
        double textSize = 20; // points
        struct Code {
            QString text;
            QRectF frame;
        };
        struct Picture {
            QImage image;
            QRectF frame;
        };
        std::vector<Code> codes;
        std::vector<Picture> pictures;
        // A scrollable page filling the area below the title bar, drawn behind the rest: its
        // pixels at the image's device pixel ratio per point, scrolled `pageOffset` points down.
        QImage page;
        double pageOffset = 0;
    };

    struct Description {
        QString title;
        QRectF frame{100, 100, 800, 600}; // top-left coordinates
        // "AXStandardWindow", "AXDialog", "AXFloatingWindow"…; empty: the window has no subrole.
        QString subrole = QStringLiteral("AXStandardWindow");
        bool minimized = false;
        QSizeF minSize{120, 80};
        QSizeF maxSize{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        bool movable = true;
        bool resizable = true;
        bool closable = true;
        bool minimizable = true;
        bool hasButtons = true;
        Green green = Green::fullScreen;
        int layer = SimAX::windowLayer;
        Content content = {};
    };

    // The window opens in front of the application's others and takes its focus.
    NodeId open(const RunningApp& app, const Description& description);
    void close(NodeId window);
    // In front of the application's other windows (and of every window of its layer), focused.
    void raise(NodeId window);
    void setMinimized(NodeId window, bool minimized);
    void setFullScreen(NodeId window, bool fullScreen);
    // The user moves or resizes the window: the same limits as a write apply.
    void setFrame(NodeId window, const QRectF& frame);
    // The application shows something else in the window.
    void setContent(NodeId window, Content content);
    // The page in the window scrolls to `offset` points from its top (kept between the top and
    // the last screenful); the new offset, 0 for a window without a page.
    double scrollPage(NodeId window, double offset);

    bool isOpen(NodeId window) const { return find(window) != nullptr; }
    // The application's windows, front first, minimized ones included.
    std::vector<NodeId> windows(const RunningApp& app) const;
    // The application's focused window: its front window that is not minimized.
    std::optional<NodeId> focused(const RunningApp& app) const;
    QRectF frame(NodeId window) const;
    bool isMinimized(NodeId window) const;
    bool isFullScreen(NodeId window) const;
    // What the window shows; none for a window this model does not keep.
    const Content* content(NodeId window) const;
    // Moves on with every change of a window's content.
    quint64 contentRevision() const { return m_contentRevision; }
    // The window's title-bar button; 0 when it has none.
    NodeId button(NodeId window, Button which) const;
    // Where a window's top-left corner may lie: the title bar stays below the menu bar of the
    // screen it is on (or the screen below when it lies above every screen).
    static QPointF placed(const QPointF& topLeft);

    void reset();

    // Used by the platform layer: a key event reached the system.
    void reach(const Event& event);

private:
    struct State {
        NodeId node = 0;
        RunningApp app;
        Description description;
        QRectF frame;
        QRectF savedFrame; // before full screen or zoom
        bool minimized = false;
        bool fullScreen = false;
        bool zoomed = false;
        NodeId buttons[3] = {0, 0, 0};
        quint64 stamp = 0; // higher: nearer the front of its application
    };

    State* find(NodeId window);
    const State* find(NodeId window) const;
    int write(NodeId window, const QString& name, const QVariant& value);
    void place(State& state, const QRectF& frame);
    void toggleZoom(NodeId window);
    // Rewrites the window's attributes and the buttons' frames from its state.
    void show(const State& state);
    // Rewrites the application's window list and focus.
    void sync(const RunningApp& app);

    std::vector<State> m_windows;
    quint64 m_stamp = 0;
    quint64 m_contentRevision = 0;
};

} // namespace plat
