#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace plat {

// A floating panel that never takes the focus from the active application: HUDs, overlays and
// cards above other windows. Its frame is in the Mac's bottom-left screen coordinates.
class Panel : public QWidget {
    Q_OBJECT

public:
    // Window levels the panels use, lowest first; `hud` lies above the Dock and below the menu bar.
    enum class Level { floating, hud, statusBar, popUpMenu, screenSaver };

    explicit Panel(Level level = Level::floating, QWidget* parent = nullptr);
    ~Panel() override;

    Level level() const { return m_level; }
    void setLevel(Level level) { m_level = level; }
    // Clicks pass through to whatever lies below.
    void setIgnoresMouseEvents(bool ignores);
    bool ignoresMouseEvents() const { return testAttribute(Qt::WA_TransparentForMouseEvents); }

    void setFrame(const QRectF& bottomLeftFrame);
    QRectF frame() const { return m_frame; }

    // Shows the panel above other windows without activating this application.
    void orderFront();
    void orderOut();
    bool isOnScreen() const { return isVisible(); }
    // Whether the panel is on the active space; the simulated window server can move it off.
    bool isOnActiveSpace() const { return m_onActiveSpace; }
    void setOnActiveSpace(bool onActiveSpace) { m_onActiveSpace = onActiveSpace; }
    // Whether the panel's frame lies on a display (its centre is on one).
    bool hasScreen() const;

    // Key status: a panel that may become key takes the keyboard without activating this
    // application. Only one window is key at a time; a panel loses key status when it leaves
    // the screen or another window of this application takes the focus.
    void setCanBecomeKey(bool can);
    bool canBecomeKey() const { return m_canBecomeKey; }
    // Shows the panel in front as the key window; false when it may not become key.
    bool orderFrontAsKey();
    bool isKeyWindow() const;
    // The panel leaves the screen when another application becomes active.
    void setHidesOnDeactivate(bool hides) { m_hidesOnDeactivate = hides; }
    bool hidesOnDeactivate() const { return m_hidesOnDeactivate; }
    // A drag on the panel's background (where no control takes the mouse) moves the panel.
    void setMovableByBackground(bool movable) { m_movableByBackground = movable; }
    bool isMovableByBackground() const { return m_movableByBackground; }
    // The panel follows the user to every space (desktop). On X the window manager is asked to keep
    // it on every desktop; that is read when the panel is shown, so a change takes effect from its
    // next showing.
    void setJoinsAllSpaces(bool joins) { m_joinsAllSpaces = joins; }
    bool joinsAllSpaces() const { return m_joinsAllSpaces; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // On a panel movable by its background, a move or resize by the person keeps `frame` true.
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void resignKey();
    void applicationActivated();
    void followGeometry();

    Level m_level;
    QRectF m_frame;
    bool m_onActiveSpace = true;
    bool m_canBecomeKey = false;
    bool m_hidesOnDeactivate = false;
    bool m_movableByBackground = false;
    bool m_joinsAllSpaces = false;
    bool m_joinedAllSpaces = false; // as the window was last shown
    // Where a background drag grabbed the panel, in global top-left points from its corner.
    std::optional<QPointF> m_grab;
};

} // namespace plat
