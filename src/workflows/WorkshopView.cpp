/*
 * Lays out the workflows page once and then keeps it in step with the workshop. The constructor
 * creates the parts, connects the model's signals to the refresh methods and runs each of these
 * once for the starting state. A refresh method reads the present state from the model and does
 * not rely on what the signal carried, so it can be called at any time. User actions go the other
 * way, as calls on the model. The preview pane is the exception to the fixed layout: it is created
 * and dropped as the plan comes and goes.
 */
#include "workflows/WorkshopView.h"

#include "platform/MenuPresenter.h"
#include "shell/kit/Color.h"
#include "shell/kit/ColumnLayout.h"
#include "shell/kit/DisclosureGroupView.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SpinnerView.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "workflows/Workshop.h"
#include "workflows/WorkshopPage.h"
#include "workflows/WorkshopPreviewView.h"
#include "workflows/WorkshopRecipeView.h"
#include "workflows/WorkshopResultsView.h"
#include "workflows/WorkshopRulesView.h"
#include "workflows/WorkshopSelectionView.h"
#include "workflows/WorkshopStepsView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int pageSpacing = 17;
constexpr int builderSpacing = 15;
constexpr int tabsWidth = 282;
constexpr int headerSpacing = 8;
constexpr int noticeSpacing = 5;
constexpr double noticeSize = 13;
constexpr double stepsLabelSize = 13;
constexpr int stepsPadding = 10;

} // namespace

// The nesting of the widgets matters to the refresh methods. `m_builder` holds the recipe card,
// `m_build` and `m_rules`, so hiding or disabling it covers them all; `m_build` holds the
// selection, the preview and the steps. The results sit outside `m_builder` and are switched
// separately.
WorkshopView::WorkshopView(Workshop& model, Center* center, QWidget* parent)
    : QWidget(parent), m_model(model), m_center(center)
{
    setObjectName(QStringLiteral("workflowsPage"));
    setSizePolicy(TextBlock::fillingWidth());
    QVBoxLayout* page = columnLayout(this, pageSpacing);

    // The header: the section tabs, then the progress line while busy or the library's menu.
    auto* header = new QHBoxLayout();
    header->setSpacing(headerSpacing);
    // The panel names serve both as the tab titles and as the model's panel values, so the chosen
    // title can be passed to `setPanel()` as it is.
    m_tabs = new SegmentedControl({Workshop::buildPanel, Workshop::rulesPanel, Workshop::resultsPanel}, this);
    m_tabs->setAccessibleName(QStringLiteral("Workflows"));
    m_tabs->setFixedWidth(tabsWidth);
    connect(m_tabs, &SegmentedControl::chosen, this, [this](const QString& panel) { m_model.setPanel(panel); });
    header->addWidget(m_tabs, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_spinner = new SpinnerView(this);
    header->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_progress = new TextBlock(QString(), Fonts::caption(), Color::soft(), this);
    m_progress->setObjectName(progressName);
    m_progress->setWrapping(false);
    header->addWidget(m_progress, 0, Qt::AlignVCenter);
    m_cancel = new SoftButton(QStringLiteral("Cancel"), SoftButton::Emphasis::plain, this);
    m_cancel->setObjectName(cancelName);
    connect(m_cancel, &SoftButton::clicked, this, [this] { m_model.cancelTask(); });
    header->addWidget(m_cancel, 0, Qt::AlignVCenter);
    m_manage = new SoftButton(WorkshopPage::manageTitle, SoftButton::Emphasis::plain, this);
    m_manage->setObjectName(manageName);
    m_manage->setSymbol(QStringLiteral("books.vertical"));
    connect(m_manage, &SoftButton::clicked, this, &WorkshopView::popUpManage);
    header->addWidget(m_manage, 0, Qt::AlignVCenter);
    page->addLayout(header);

    // The notice line: the last message, then what did not read from the store.
    m_notice = new QWidget(this);
    m_notice->setObjectName(noticeName);
    m_notice->setSizePolicy(TextBlock::fillingWidth());
    QVBoxLayout* notices = columnLayout(m_notice, noticeSpacing);
    auto* line = new QHBoxLayout();
    line->setSpacing(noticeSpacing);
    line->addWidget(
        new SymbolIcon(QStringLiteral("exclamationmark.triangle.fill"), noticeSize, Color::tint(), m_notice), 0,
        Qt::AlignTop);
    m_noticeText = TextBlock::filling(QString(), Fonts::system(noticeSize), Color::tint(), m_notice);
    line->addWidget(m_noticeText, 1);
    notices->addLayout(line);
    // Kept apart from the icon and the message above, so `refreshNotice()` can empty it without
    // removing them.
    m_noticeLines = columnLayout(nullptr, noticeSpacing);
    notices->addLayout(m_noticeLines);
    page->addWidget(m_notice);

    // The workflow card over the builder or the folder rules.
    m_builder = new QWidget(this);
    m_builder->setObjectName(builderName);
    m_builder->setSizePolicy(TextBlock::fillingWidth());
    QVBoxLayout* builder = columnLayout(m_builder, builderSpacing);
    m_recipe = new WorkshopRecipeView(model, center, m_builder);
    builder->addWidget(m_recipe);

    m_build = new QWidget(m_builder);
    m_build->setSizePolicy(TextBlock::fillingWidth());
    QVBoxLayout* build = columnLayout(m_build, builderSpacing);
    m_selection = new WorkshopSelectionView(model, m_build);
    build->addWidget(m_selection);
    // An empty place between the selection and the steps. `refreshPlan()` puts the preview here,
    // so it appears in the right position without moving its neighbours.
    m_previewSlot = columnLayout(nullptr, 0);
    build->addLayout(m_previewSlot);
    auto* label = new QWidget(m_build);
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(6);
    labelRow->addWidget(new SymbolIcon(QStringLiteral("slider.horizontal.3"), stepsLabelSize, Color::ink(), label));
    m_stepsLabel =
        new TextBlock(QString(), Fonts::system(stepsLabelSize, Fonts::Weight::semibold), Color::ink(), label);
    m_stepsLabel->setWrapping(false);
    labelRow->addWidget(m_stepsLabel);
    labelRow->addStretch(1);
    auto* stepsHolder = new QWidget(m_build);
    stepsHolder->setSizePolicy(TextBlock::fillingWidth());
    QVBoxLayout* stepsColumn = columnLayout(stepsHolder, 0);
    // Replaces the column's margins so that the gap above the steps is part of the body the
    // disclosure group shows and hides.
    stepsColumn->setContentsMargins(0, stepsPadding, 0, 0);
    m_steps = new WorkshopStepsView(model, stepsHolder);
    stepsColumn->addWidget(m_steps);
    m_stepsGroup = new DisclosureGroupView(label, stepsHolder, m_build);
    build->addWidget(m_stepsGroup);
    builder->addWidget(m_build);

    m_rules = new WorkshopRulesView(model, m_builder);
    builder->addWidget(m_rules);
    page->addWidget(m_builder);

    m_results = new WorkshopResultsView(model, this);
    page->addWidget(m_results);
    page->addStretch(1);

    connect(&model, &Workshop::panelChanged, this, &WorkshopView::refreshPanel);
    connect(&model, &Workshop::busyChanged, this, &WorkshopView::refreshBusy);
    connect(&model, &Workshop::progressChanged, this, [this] { m_progress->setText(m_model.progress()); });
    // The notice area shows both the error and the model's notices, so these three signals lead to
    // the same method, which reads both again.
    connect(&model, &Workshop::errorChanged, this, &WorkshopView::refreshNotice);
    connect(&model, &Workshop::recipesChanged, this, &WorkshopView::refreshNotice);
    connect(&model, &Workshop::jobsChanged, this, &WorkshopView::refreshNotice);
    connect(&model, &Workshop::planChanged, this, &WorkshopView::refreshPlan);
    connect(&model, &Workshop::editChanged, this, &WorkshopView::refreshStepCount);
    // The signals report only later changes, so the starting state is read here. This must follow
    // the creation of all the widgets, because the refresh methods use them without null checks.
    m_tabs->setCurrent(model.panel());
    m_progress->setText(model.progress());
    refreshPanel();
    refreshBusy();
    refreshNotice();
    refreshPlan();
    refreshStepCount();
}

// Static so that other views of the page, such as the steps, can give their hints the same look.
TextBlock* WorkshopView::hint(const QString& text, QWidget* parent)
{
    return TextBlock::filling(text, Fonts::system(hintSize), Color::soft(), parent);
}

plat::MenuModel WorkshopView::manageMenu() const
{
    return WorkshopPage::manageMenu(m_model, m_center);
}

// Builds the menu at each click, so its items match the workshop's state at that moment, and opens
// it just below the button.
void WorkshopView::popUpManage()
{
    plat::MenuPresenter::popUp(manageMenu(), m_manage->mapToGlobal(QPoint(0, m_manage->height())));
}

// Shows the parts that belong to the model's panel. For the build panel that is the card with
// `m_build`, for the results panel only the results; any other value shows the card with the
// rules. The tab is set as well, because the panel can also be changed by something other than a
// click on it.
void WorkshopView::refreshPanel()
{
    const QString& panel = m_model.panel();
    m_tabs->setCurrent(panel);
    const bool results = panel == Workshop::resultsPanel;
    const bool build = panel == Workshop::buildPanel;
    m_builder->setVisible(!results);
    m_build->setVisible(build);
    m_rules->setVisible(!results && !build);
    m_results->setVisible(results);
}

// Swaps the menu button for the spinner, the progress text and the cancel button while a task
// runs. Disabling `m_builder` also disables the widgets inside it, so the recipe cannot be edited
// there meanwhile, while the tabs and the cancel button, which lie outside it, keep working.
void WorkshopView::refreshBusy()
{
    const bool busy = m_model.busy();
    m_spinner->setVisible(busy);
    m_progress->setVisible(busy);
    m_cancel->setVisible(busy);
    m_manage->setVisible(!busy);
    // The results stay usable; their own "Undo…" follows the task.
    m_builder->setEnabled(!busy);
}

// Builds the notice lines anew each time. With no error and two notices, the icon and the message
// are hidden, two hint lines show and the area stays visible; with neither error nor notices the
// whole area is hidden.
void WorkshopView::refreshNotice()
{
    m_noticeText->setText(m_model.error());
    clearLayout(m_noticeLines);
    for (const QString& line : m_model.notices())
        m_noticeLines->addWidget(hint(line, m_notice));
    const bool message = !m_model.error().isEmpty();
    m_noticeText->setVisible(message);
    // Finds each `SymbolIcon` at any depth below `m_notice`, so another icon placed there would
    // also show and hide with the message.
    for (QWidget* icon : m_notice->findChildren<SymbolIcon*>())
        icon->setVisible(message);
    m_notice->setVisible(message || !m_model.notices().isEmpty());
}

// Replaces the pane instead of updating it: when one plan follows another, the old pane goes and a
// new one is built for the new plan. Without a plan the slot stays empty and `preview()` gives
// null.
void WorkshopView::refreshPlan()
{
    // Not deleted at once: the plan may go from within one of the pane's own buttons.
    if (m_preview) {
        // `deleteLater()` keeps the pane alive until control is back in the event loop. Until then
        // it must be out of the layout and hidden, or it would show beside its successor; clearing
        // `m_preview` keeps `preview()` from returning it.
        m_previewSlot->removeWidget(m_preview);
        m_preview->hide();
        m_preview->deleteLater();
        m_preview = nullptr;
    }
    if (!m_model.plan())
        return;
    // As a child of `m_build`, the pane is hidden with the build section and disabled with the
    // builder while a task runs.
    m_preview = new WorkshopPreviewView(m_model, *m_model.plan(), m_build);
    m_previewSlot->addWidget(m_preview);
}

// Keeps the number of steps readable while the group is closed: a recipe with three ordered steps
// gives "Edit workflow steps (3)".
void WorkshopView::refreshStepCount()
{
    m_stepsLabel->setText(QStringLiteral("Edit workflow steps (") + QString::number(m_model.edit().ordered().size()) +
                          QLatin1Char(')'));
}
