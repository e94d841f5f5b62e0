#pragma once

#include "workflows/ActionGroup.h"

#include <QWidget>

#include <vector>

class Center;
class PlainButton;
class SoftButton;
class Switch;
class QVBoxLayout;

// The "Context Actions" page: how to reach the studio's selection actions, the shortcut of the
// action menu, the switch of Finder's Option-right-click menu and one switch per action group.
// Keeps nothing of its own: every value it shows is read from the settings, the catalogue and the
// shortcuts whenever Center announces a change.
class ContextActionsView : public QWidget {
    Q_OBJECT

public:
    explicit ContextActionsView(Center& center, QWidget* parent = nullptr);

    static inline const QString title = QStringLiteral("Context Actions");
    static inline const QString finderMenuId = QStringLiteral("finder.menu");
    static inline const QString shortcutName = QStringLiteral("contextShortcut");
    static inline const QString finderRowName = QStringLiteral("contextFinderRow");
    static inline const QString finderSwitchName = QStringLiteral("contextFinderSwitch");
    static inline const QString setUpName = QStringLiteral("contextSetUp");
    // A group's switch is named after its settings key.
    static QString groupTitle(ActionGroup group);

    static constexpr int spacing = 18;
    static constexpr int padding = 18;

private:
    QWidget* introCard();
    QWidget* accessCard();
    QWidget* groupsCard();
    // Shows the stored values: the shortcut's title, the Finder row and the group switches.
    void refresh();

    Center& m_center;
    SoftButton* m_shortcut = nullptr;
    QWidget* m_finderRow = nullptr;
    PlainButton* m_setUp = nullptr;
    Switch* m_finder = nullptr;
    std::vector<std::pair<ActionGroup, Switch*>> m_groups;
};
