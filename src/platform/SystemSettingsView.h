#pragma once

#include "platform/sim/SimSystemSettings.h"

#include <QWidget>

class QVBoxLayout;

namespace plat {

// The simulated Mac's System Settings window, as the app shows it: the Privacy & Security pane
// with its privacy lists (Accessibility, Screen & System Audio Recording, Input Monitoring,
// Automation), their switches, and the minus and plus buttons that remove a listed copy of the
// application or add one. Everything it changes is the privacy database's; tests drive that
// database directly.
class SystemSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit SystemSettingsView(QWidget* parent = nullptr);

    // Shows the one window on a pane, creating it on first use.
    static void present(const SimSystemSettings::Pane& pane);
    void showPane(const SimSystemSettings::Pane& pane);

    // The titles the lists carry in the window.
    static QString title(const QString& anchor);

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();
    void later();
    QWidget* start();
    QWidget* list(SimPrivacy::Service service);
    QWidget* automation();
    QWidget* loginItems();

    SimSystemSettings::Pane m_pane;
    QVBoxLayout* m_body;
    QWidget* m_content = nullptr;
};

} // namespace plat
