#pragma once

#include "app/PermissionKey.h"

#include <QStringList>
#include <QWidget>

class Center;
class QVBoxLayout;

// The instructions for one permission, inside the access prompt and the guided setup: what to do
// next and the buttons that do it, or the recovery steps for a grant that does not take effect.
// It keeps no state: it follows Center's permissions, request and help flag, and is rebuilt only
// when what it shows differs.
class AccessInstructionsView : public QWidget {
    Q_OBJECT

public:
    AccessInstructionsView(Center& center, PermissionKey key, QWidget* parent = nullptr);

    const PermissionKey& key() const { return m_key; }

    // Numbered rows, one per step.
    static QWidget* steps(const QStringList& steps, QWidget* parent = nullptr);

    static inline const QString verifiedName = QStringLiteral("instructionsVerified");
    static inline const QString manageName = QStringLiteral("instructionsManage");
    static inline const QString notInstalledName = QStringLiteral("instructionsNotInstalled");
    static inline const QString deniedName = QStringLiteral("instructionsDenied");
    static inline const QString stepsName = QStringLiteral("instructionsSteps");
    static inline const QString stepName = QStringLiteral("instructionsStep");
    static inline const QString requestName = QStringLiteral("instructionsRequest");
    static inline const QString spinnerName = QStringLiteral("instructionsSpinner");
    static inline const QString recheckName = QStringLiteral("instructionsRecheck");
    static inline const QString waitingName = QStringLiteral("instructionsWaiting");
    static inline const QString helpName = QStringLiteral("instructionsHelp");
    static inline const QString recoveryName = QStringLiteral("instructionsRecovery");
    static inline const QString recoveryTitleName = QStringLiteral("recoveryTitle");
    static inline const QString recoveryNoteName = QStringLiteral("recoveryNote");
    static inline const QString reopenName = QStringLiteral("recoveryReopen");
    static inline const QString revealName = QStringLiteral("recoveryReveal");
    static inline const QString pathName = QStringLiteral("recoveryPath");
    static inline const QString openSettingsName = QStringLiteral("recoveryOpenSettings");
    static inline const QString backName = QStringLiteral("recoveryBack");

    static constexpr int spacing = 13;
    static constexpr double textSize = 13;
    static constexpr double helpDisabledOpacity = 0.45;

private:
    QStringList signature() const;
    void refresh();
    QWidget* build();
    QWidget* verified();
    QWidget* notInstalled();
    QWidget* instructions();
    QWidget* recovery();
    QWidget* recheck(QWidget* parent);

    Center& m_center;
    PermissionKey m_key;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    QStringList m_shown;
};
