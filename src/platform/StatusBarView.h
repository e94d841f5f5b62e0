#pragma once

#include <QSystemTrayIcon>
#include <QWidget>

#include <memory>

namespace plat {

class StatusItem;

// The simulated menu bar: a thin strip along the top of the main screen that shows the status
// item right of the notch, and a tray icon that mirrors it where the desktop has a tray.
class StatusBarView : public QWidget {
    Q_OBJECT

public:
    explicit StatusBarView(StatusItem& item);

    // Where the item's button is drawn, in the strip's own coordinates.
    QRect buttonArea() const;
    void refresh();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    StatusItem& m_item;
    // The button pressed on the button, until its release.
    Qt::MouseButton m_pressed = Qt::NoButton;
    std::unique_ptr<QSystemTrayIcon> m_tray;
};

} // namespace plat
