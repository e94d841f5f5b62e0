#pragma once

#include <QWidget>

class Center;
class QCheckBox;
class TextBlock;
class TransferPanel;

// The "Settings backup" card: export and import buttons, what travels, whether workflows do, and
// the last outcome in green or red.
class TransferPreferencesView : public QWidget {
    Q_OBJECT

public:
    explicit TransferPreferencesView(Center& model, QWidget* parent = nullptr);

    TransferPanel& panel() { return *m_panel; }

    static inline const QString importName = QStringLiteral("backupImport");
    static inline const QString exportName = QStringLiteral("backupExport");
    static inline const QString workflowsName = QStringLiteral("backupWorkflows");
    static inline const QString outcomeName = QStringLiteral("backupOutcome");
    static inline const QString symbol = QStringLiteral("externaldrive.badge.checkmark");

private:
    void showOutcome();

    Center& m_model;
    TransferPanel* m_panel;
    QCheckBox* m_workflows;
    TextBlock* m_outcome;
};
