#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace plat {

// A display as the Mac's window server reports it. Frames use the Mac's global coordinates:
// origin at the bottom-left of the main screen, y growing upwards.
struct Screen {
    quint32 displayId = 0; // "NSScreenNumber"
    QString uuid;
    QString name;
    QRectF frame;
    QRectF visibleFrame;            // without the menu bar (and Dock)
    double safeAreaTop = 0;         // the notch's height; 0 without a notch
    std::vector<QRectF> notchAreas; // the areas left and right of the notch that the menu bar can use
    double scale = 2;
    double menuBarHeight = 24;
    bool isMain = false;

    bool hasNotch() const { return safeAreaTop > 0; }
};

// The displays in order, and the one place where coordinates change origin: top-left
// (accessibility, events, capture rectangles, Qt widgets) versus bottom-left (screen frames).
class Screens : public QObject {
    Q_OBJECT

public:
    static Screens& shared();

    const std::vector<Screen>& screens() const;
    const Screen& main() const; // the screen with the menu bar
    std::optional<Screen> withId(quint32 displayId) const;
    // The screen containing a point in bottom-left coordinates; none when off every screen.
    std::optional<Screen> containing(const QPointF& bottomLeftPoint) const;
    // The screen holding the mouse pointer; none when it lies on no screen.
    std::optional<Screen> withPointer() const;
    // Whether the display is still connected (its id is among the screens).
    bool isConnected(const Screen& screen) const { return withId(screen.displayId).has_value(); }

    // What the display shows now: its frame at its scale, opaque sRGB pixels; null for an unknown
    // display. Main thread.
    QImage pixels(quint32 displayId) const;
    // The pixels of a rectangle in global top-left points, as the screen-capture tool takes them:
    // at the scale of the display holding its top-left corner (else the main one's), what lies on
    // no display black. A rectangle of whole points on one display is exactly that display's
    // pixels. Main thread.
    QImage capture(const QRectF& topLeftRect) const;
    // The colour of the pixel under a point in global top-left points; invalid on no display.
    QColor colorAt(const QPointF& topLeftPoint) const;

    // y′ = H_main − y − h, for rectangles and points, both ways.
    static QRectF flipped(const QRectF& rect);
    static QPointF flipped(const QPointF& point);

Q_SIGNALS:
    // Displays were added, removed or changed.
    void parametersChanged();
};

} // namespace plat
