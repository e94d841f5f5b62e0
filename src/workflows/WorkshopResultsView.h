#pragma once

#include <QWidget>

class QVBoxLayout;
class Workshop;

// The results section: the exports made since the app started, newest first, each with "Save
// private lookup…", "Reveal" and "Undo…", and "Back to workflow".
class WorkshopResultsView : public QWidget {
    Q_OBJECT

public:
    explicit WorkshopResultsView(Workshop& model, QWidget* parent = nullptr);

    static inline const QString lookupName = QStringLiteral("saveLookup");
    static inline const QString revealName = QStringLiteral("revealExport");
    static inline const QString undoName = QStringLiteral("undoExport");
    static inline const QString backName = QStringLiteral("backToWorkflow");
    static inline const QString emptyName = QStringLiteral("noExports");
    static inline const QString lockName = QStringLiteral("lookupNote");

private:
    void rebuild();
    void refreshBusy();

    Workshop& m_model;
    QVBoxLayout* m_cards;
};
