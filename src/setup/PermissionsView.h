#pragma once

#include "app/PermissionKey.h"
#include "app/PermissionPlan.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class Center;
class PlainButton;
class QVBoxLayout;
class TileButton;

// The "Permissions" page, also the body of the first-run welcome: the hub (a summary, the three
// system permissions, the app connections entry and a footer), the list of app connections, or
// the guided setup of one permission at a time. Which one shows, and all it shows, follows
// Center; the page keeps only whether "Other access requests" is expanded. A screen is rebuilt
// only when what it shows differs.
class PermissionsView : public QWidget {
    Q_OBJECT

public:
    explicit PermissionsView(Center& center, QWidget* parent = nullptr);

    // The shared vocabulary of the permission screens: the two-line title block, the status
    // badge, a permission's clickable row (which starts a one-permission guided setup) and the
    // back button.
    static QWidget* lines(const QString& title, const QString& detail, QWidget* parent = nullptr);
    static QWidget* status(const QString& label, bool verified, QWidget* parent = nullptr);
    static TileButton* row(Center& center, const PermissionKey& key, QWidget* parent = nullptr);
    static PlainButton* back(const QString& title, std::function<void()> action, QWidget* parent = nullptr);

    static QString rowName(const PermissionKey& key);
    static inline const QString hubName = QStringLiteral("permissionsHub");
    static inline const QString connectionsName = QStringLiteral("permissionsConnections");
    static inline const QString guidedName = QStringLiteral("permissionsGuided");
    static inline const QString summaryName = QStringLiteral("permissionsSummary");
    static inline const QString detailName = QStringLiteral("permissionsDetail");
    static inline const QString guideName = QStringLiteral("permissionsGuide");
    static inline const QString connectionsRowName = QStringLiteral("permissionsConnectionsRow");
    static inline const QString statusName = QStringLiteral("permissionStatus");
    static inline const QString statusTextName = QStringLiteral("permissionStatusText");
    static inline const QString verifiedMarkName = QStringLiteral("permissionVerifiedMark");
    static inline const QString chevronName = QStringLiteral("permissionChevron");
    static inline const QString welcomeFooterName = QStringLiteral("permissionsWelcomeFooter");
    static inline const QString startName = QStringLiteral("permissionsStart");
    static inline const QString affectedName = QStringLiteral("permissionsAffected");
    static inline const QString lastCheckName = QStringLiteral("permissionsLastCheck");
    static inline const QString othersName = QStringLiteral("permissionsOthers");
    static inline const QString mixerName = QStringLiteral("permissionsMixer");
    static inline const QString backName = QStringLiteral("permissionsBack");
    static inline const QString noAppsName = QStringLiteral("permissionsNoApps");
    static inline const QString stepTextName = QStringLiteral("guidedStep");
    static inline const QString progressName = QStringLiteral("guidedProgress");
    static inline const QString headingName = QStringLiteral("guidedHeading");
    static inline const QString skipName = QStringLiteral("guidedSkip");
    static inline const QString nextName = QStringLiteral("guidedNext");
    static inline const QString guidedStartName = QStringLiteral("guidedStart");

    static constexpr double dividerInset = 65;

private:
    QStringList signature() const;
    void refresh();
    QWidget* hub();
    QWidget* hubFooter(QWidget* parent);
    QWidget* connections();
    QWidget* guided(const PermissionPlan& plan);

    Center& m_center;
    QVBoxLayout* m_column;
    QWidget* m_screen = nullptr;
    QStringList m_shown;
    bool m_othersExpanded = false;
};
