#pragma once

#include "platform/MenuModel.h"

#include <QIcon>
#include <QObject>
#include <QRectF>

#include <memory>

namespace plat {

class StatusBarView;

// The application's item in the menu bar: an image (a template image is tinted by the bar), a
// title of marks after it, a tool tip, left and right clicks, and a menu shown for one click.
// On screen it sits in a simulated menu bar at the top of the main screen, right of the notch,
// and in the desktop's system tray where there is one.
class StatusItem : public QObject {
    Q_OBJECT

public:
    enum class Click { left, right };

    // The system status bar's thickness, whatever the display's menu bar (a notch makes it taller).
    static constexpr double systemThickness = 24;

    StatusItem();
    ~StatusItem() override;

    void setImage(const QIcon& image, bool isTemplate);
    const QIcon& image() const { return m_image; }
    bool isTemplate() const { return m_template; }
    void setAccessibilityText(const QString& text) { m_accessibilityText = text; }
    void setTitle(const QString& title);
    const QString& title() const { return m_title; }
    void setToolTip(const QString& toolTip);
    const QString& toolTip() const { return m_toolTip; }

    // The button's rectangle in the Mac's bottom-left screen coordinates.
    QRectF buttonRect() const;
    // Whether a global point in Qt's top-left coordinates lies on the button.
    bool isButtonAt(const QPoint& global) const;
    // Clicks the button as the left mouse button does.
    void performClick() { Q_EMIT clicked(Click::left); }
    // Shows a menu from the button and waits for it to close.
    void popUpMenu(const MenuModel& menu);

    // The simulated Mac's side: the user clicks the item.
    void simulateClick(Click click) { Q_EMIT clicked(click); }

Q_SIGNALS:
    void clicked(plat::StatusItem::Click click);
    void appearanceChanged();

private:
    QIcon m_image;
    bool m_template = false;
    QString m_accessibilityText;
    QString m_title;
    QString m_toolTip;
    std::unique_ptr<StatusBarView> m_view;
};

} // namespace plat
