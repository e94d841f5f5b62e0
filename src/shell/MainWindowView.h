#pragma once

#include <QMainWindow>

#include <optional>
#include <vector>

class Center;
class DashboardView;

// The main window: 1030 × 776 at first, never smaller than 910 × 640, its frame kept across
// launches and fitted to the screens when it comes back. Its content is the Dashboard.
class MainWindowView : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindowView(Center& center);

    // Sends an editing command ("Undo", "Copy", "SelectAll"…) to the control that has the focus.
    static void sendToFocusedControl(const QString& command);

    DashboardView* dashboard() const { return m_dashboard; }

    // The frame stored by an earlier run (x, y, width, height); none unless four numbers that a
    // window can have.
    static std::optional<QRect> storedFrame(const QVariant& value);
    // A stored frame fitted to the screens (their available areas): on the screen it overlaps
    // most, else the first; no larger than that screen unless `minimum` asks for more, and moved
    // inside it as far as it fits. None without a screen.
    static std::optional<QRect> fitted(const QRect& frame, const std::vector<QRect>& screens, QSize minimum);

    static constexpr QSize initialSize{1030, 776};
    static constexpr QSize minimumSize{910, 640};

Q_SIGNALS:
    void closing();
    void miniaturized();
    void deminiaturized();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void installMainMenu();
    void saveFrame();

    Center& m_center;
    DashboardView* m_dashboard;
};
