#pragma once

#include <QWidget>

class QVBoxLayout;
class Workshop;

// The folder rules section: "New folder rule…", and one card per rule with its status, its saved
// steps, whether its workflow in the library has changed since, and Pause or Resume and Remove.
class WorkshopRulesView : public QWidget {
    Q_OBJECT

public:
    explicit WorkshopRulesView(Workshop& model, QWidget* parent = nullptr);

    static inline const QString addName = QStringLiteral("newFolderRule");

private:
    void rebuild();

    Workshop& m_model;
    QVBoxLayout* m_cards;
};
