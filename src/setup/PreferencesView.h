#pragma once

#include <QWidget>

#include <vector>

class Center;
class PlainButton;
class PopUpButton;
class QAbstractButton;
class SegmentedControl;
class Switch;
class TextBlock;

// The "Settings" page: the app's own general settings (login item, Dock icon, status island,
// primary click, appearance, menu-bar symbol), the settings backup card, the way to the
// permissions page, About and Quit. Every control reads the settings or the system when it is
// drawn and writes with Pref::set; the page keeps no state of its own.
class PreferencesView : public QWidget {
    Q_OBJECT

public:
    explicit PreferencesView(Center& model, QWidget* parent = nullptr);

    // A row: the title and its detail on the leading side, the control on the trailing side.
    static QWidget* setting(const QString& title, const QString& detail, QWidget* control, QWidget* parent = nullptr);

    static inline const QString loginSwitchName = QStringLiteral("settingsLogin");
    static inline const QString approveName = QStringLiteral("settingsApprove");
    static inline const QString loginDetailName = QStringLiteral("settingsLoginDetail");
    static inline const QString dockSwitchName = QStringLiteral("settingsDock");
    static inline const QString islandSwitchName = QStringLiteral("settingsIsland");
    static inline const QString primaryClickName = QStringLiteral("settingsPrimaryClick");
    static inline const QString appearanceName = QStringLiteral("settingsAppearance");
    static inline const QString symbolName = QStringLiteral("settingsSymbol");
    static inline const QString aboutName = QStringLiteral("settingsAbout");
    static inline const QString quitName = QStringLiteral("settingsQuit");
    static inline const QString permissionsName = QStringLiteral("settingsPermissions");

    static inline const QString loginDetail = QStringLiteral("Start Quorvantelis without opening this window.");
    static inline const QString approvalDetail =
        QStringLiteral("Approve Quorvantelis in General → Login Items & Extensions.");

private:
    void refresh();
    void toggleLogin(bool on);
    void toggleDock(bool on);
    QWidget* aboutCard();
    QWidget* generalCard();
    QWidget* permissionsCard();

    Center& m_model;
    Switch* m_login = nullptr;
    PlainButton* m_approve = nullptr;
    TextBlock* m_loginDetail = nullptr;
    Switch* m_dock = nullptr;
    Switch* m_island = nullptr;
    PopUpButton* m_primaryClick = nullptr;
    SegmentedControl* m_appearance = nullptr;
    std::vector<QAbstractButton*> m_symbols;
};
