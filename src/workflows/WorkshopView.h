#pragma once

#include "platform/MenuModel.h"

#include <QWidget>

class Center;
class DisclosureGroupView;
class QVBoxLayout;
class SoftButton;
class SpinnerView;
class TextBlock;
class Workshop;
class WorkshopPreviewView;
class WorkshopRecipeView;
class WorkshopResultsView;
class WorkshopRulesView;
class SegmentedControl;
class WorkshopSelectionView;
class WorkshopStepsView;

// The "Workflows" page: the section tabs with the progress line or the "Manage workflows" menu,
// the notice line, and the section the workshop's `panel` names: the workflow card with the
// selection, the preview and the steps ("Build") or with the folder rules, or the results. A view
// over the workshop that keeps nothing of its own; each part redraws on what it shows.
class WorkshopView : public QWidget {
    Q_OBJECT

public:
    WorkshopView(Workshop& model, Center* center, QWidget* parent = nullptr);

    // The small explanatory text of the page: 11.5 pt in `Color.soft`, wrapping.
    static TextBlock* hint(const QString& text, QWidget* parent);

    // The "Manage workflows" menu as it is now.
    plat::MenuModel manageMenu() const;

    SegmentedControl* tabs() const { return m_tabs; }
    WorkshopRecipeView* recipe() const { return m_recipe; }
    WorkshopSelectionView* selection() const { return m_selection; }
    WorkshopStepsView* steps() const { return m_steps; }
    DisclosureGroupView* stepsGroup() const { return m_stepsGroup; }
    // The preview pane; null while there is no plan.
    WorkshopPreviewView* preview() const { return m_preview; }
    WorkshopRulesView* rules() const { return m_rules; }
    WorkshopResultsView* results() const { return m_results; }

    static inline const QString manageName = QStringLiteral("manageWorkflows");
    static inline const QString cancelName = QStringLiteral("workflowCancel");
    static inline const QString progressName = QStringLiteral("workflowProgress");
    static inline const QString noticeName = QStringLiteral("workflowNotice");
    static inline const QString builderName = QStringLiteral("workflowBuilder");
    static constexpr double hintSize = 11.5;

private:
    void refreshPanel();
    void refreshBusy();
    void refreshNotice();
    void refreshPlan();
    void refreshStepCount();
    void popUpManage();

    Workshop& m_model;
    Center* m_center;
    SegmentedControl* m_tabs;
    SpinnerView* m_spinner;
    TextBlock* m_progress;
    SoftButton* m_cancel;
    SoftButton* m_manage;
    QWidget* m_notice;
    TextBlock* m_noticeText;
    QVBoxLayout* m_noticeLines;
    QWidget* m_builder;
    WorkshopRecipeView* m_recipe;
    QWidget* m_build;
    WorkshopSelectionView* m_selection;
    QVBoxLayout* m_previewSlot;
    WorkshopPreviewView* m_preview = nullptr;
    DisclosureGroupView* m_stepsGroup;
    TextBlock* m_stepsLabel;
    WorkshopStepsView* m_steps;
    WorkshopRulesView* m_rules;
    WorkshopResultsView* m_results;
};
