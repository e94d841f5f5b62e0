#pragma once

#include "shell/kit/SheetCard.h"

class Center;
class ContentButton;
class ElidedLineView;
class ElidedText;
class QLineEdit;
class SoftButton;
class TextBlock;
class Workshop;

// The workflow card: the chooser with the edited workflow's name, "Save workflow" and the name
// field while it has unsaved edits, its summary and its file-name example. Its context menu holds
// the per-workflow actions.
class WorkshopRecipeView : public SheetCard {
    Q_OBJECT

public:
    WorkshopRecipeView(Workshop& model, Center* center, QWidget* parent = nullptr);

    ContentButton* chooser() const { return m_chooser; }
    // The name the chooser shows.
    QString chooserText() const;
    SoftButton* saveButton() const { return m_save; }
    QLineEdit* nameField() const { return m_name; }
    TextBlock* summary() const { return m_summary; }
    ElidedLineView* example() const { return m_example; }

    static inline const QString chooserName = QStringLiteral("workflowChooser");
    static inline const QString saveName = QStringLiteral("saveWorkflow");
    static inline const QString nameFieldName = QStringLiteral("workflowName");

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void refresh();

    Workshop& m_model;
    Center* m_center;
    ContentButton* m_chooser;
    ElidedText* m_chooserName;
    SoftButton* m_save;
    QLineEdit* m_name;
    TextBlock* m_summary;
    ElidedLineView* m_example;
};
