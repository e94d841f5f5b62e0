#pragma once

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

    Level level() const { return m_level; }
    void setLevel(Level level) { m_level = level; }
    // Clicks pass through to whatever lies below.
    void setIgnoresMouseEvents(bool ignores);
    bool ignoresMouseEvents() const { return testAttribute(Qt::WA_TransparentForMouseEvents); }

    void setFrame(const QRectF& bottomLeftFrame);
    QRectF frame() const { return m_frame; }

    // Shows the panel above other windows without activating this application.
    void orderFront();
    void orderOut() { hide(); }
    bool isOnScreen() const { return isVisible(); }
    // Whether the panel is on the active space; the simulated window server can move it off.
    bool isOnActiveSpace() const { return m_onActiveSpace; }
    void setOnActiveSpace(bool onActiveSpace) { m_onActiveSpace = onActiveSpace; }
    // Whether the panel's frame lies on a display (its centre is on one).
    bool hasScreen() const;

    // A press on the panel's background (where no control takes it) drags the whole panel.
    void setMovableByWindowBackground(bool movable) { m_movableByBackground = movable; }
    bool isMovableByWindowBackground() const { return m_movableByBackground; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // On a panel movable by its background, a move or resize by the person keeps `frame` true.
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followGeometry();

    Level m_level;
    QRectF m_frame;
    bool m_onActiveSpace = true;
    bool m_movableByBackground = false;
    std::optional<QPointF> m_grab; // the pointer's offset from the top-left corner while dragged
};

} // namespace plat
