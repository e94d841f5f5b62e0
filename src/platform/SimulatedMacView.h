#pragma once

#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <tuple>
#include <vector>

namespace plat {

// The simulated Mac as its user sees it: the main display as screencapture takes it (desktop, menu
// bar, every simulated window at its frame with what it shows) and a Dock of the running apps.
// The user's mouse and keys reach the system as input (event taps see them first); what the window
// server does on its own is done here: a click brings its window and application forward and
// selects a Finder item, a title bar drags its window, a Dock tile brings its application back.
class SimulatedMacView : public QWidget {
    Q_OBJECT

public:
    explicit SimulatedMacView(QWidget* parent = nullptr);

    // Shows the one window, creating it on first use.
    static void present();

    // The Dock tiles, in global top-left points of the main display.
    struct Tile {
        RunningApp app;
        QRectF frame;
    };
    static std::vector<Tile> dockTiles();

    // A point of the view in global top-left points, and back (the display drawn to fit).
    QPointF toScreen(const QPointF& viewPoint) const;
    QPointF fromScreen(const QPointF& screenPoint) const;
    // Where a point of the simulated display shows on the desktop while the window is open, so
    // that what the app opens at a point (a menu) opens where the user sees it; else the point.
    static QPoint onDesktop(const QPointF& screenPoint);
    QRectF displayRect() const;

    // Redraws from the simulated Mac when something a user could see changed since the last look.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // What the drawing depends on: the accessibility tree, window contents, the frontmost and
    // hidden applications.
    using Signature = std::tuple<quint64, quint64, qint64, QList<qint64>, QList<qint64>>;
    static Signature signature();
    void click(const QPointF& point, QMouseEvent* event);
    bool injectMouse(QMouseEvent* event, bool down);

    QImage m_frame;
    std::optional<Signature> m_drawn;
    Timer m_look;
    // A window being dragged by its title bar: the window and the grab offset from its corner.
    quint64 m_dragged = 0;
    QPointF m_grab;
};

} // namespace plat
