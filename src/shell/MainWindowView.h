#pragma once

#include <QMainWindow>

#include <optional>

class Center;
class DashboardView;

// The main window: 1030 × 776 at first, never smaller than 910 × 640, its frame kept across
// launches. Its content is the Dashboard.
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
