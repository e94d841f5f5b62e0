/*
 * Builds the backup card once, in the constructor, and afterwards changes only its outcome line. A
 * button click calls the panel with the model, and the checkbox passes its state to the panel.
 * Results come back by a single path: the panel signals outcomeChanged, and showOutcome reads its
 * message and failure flag afresh, so the view keeps no copy of either.
 */
#include "setup/TransferPreferencesView.h"

#include "setup/TransferPanel.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int spacing = 11;
constexpr int inset = 17;
constexpr int headerSpacing = 12;
constexpr double iconSide = 34;
constexpr double textSize = 12;

} // namespace

// The panel is a child of this view and goes with it. The model is only referred to, so it must
// outlive the card, whose buttons pass it on at each click.
TransferPreferencesView::TransferPreferencesView(Center& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_panel(new TransferPanel(this))
{
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(spacing);

    auto* header = new QHBoxLayout();
    header->setSpacing(headerSpacing);
    header->addWidget(new AccentIcon(symbol, Groups::color(Group::windows), iconSide, content));
    auto* title = new TextBlock(QStringLiteral("Settings backup"), Fonts::system(13, Fonts::Weight::semibold),
                                Color::ink(), content);
    title->setWrapping(false);
    header->addWidget(title, 0, Qt::AlignVCenter);
    // Takes the spare width, which keeps the title at the left and both buttons at the right edge.
    header->addStretch(1);
    auto* importButton = new SoftButton(QStringLiteral("Import…"), SoftButton::Emphasis::plain, content);
    importButton->setObjectName(importName);
    auto* exportButton = new SoftButton(QStringLiteral("Export…"), SoftButton::Emphasis::prominent, content);
    exportButton->setObjectName(exportName);
    header->addWidget(importButton);
    header->addWidget(exportButton);
    column->addLayout(header);

    auto* explanation = new TextBlock(
        QStringLiteral("Move appearance, pins, supported shortcuts and selected preferences to another Mac. Access "
                       "grants, file locations, scheduled rules, clipboard data and custom commands stay on this Mac."),
        Fonts::system(textSize), Color::soft(), content);
    explanation->setSizePolicy(TextBlock::fillingWidth());
    column->addWidget(explanation);

    m_workflows = new QCheckBox(QStringLiteral("Include saved workflow definitions and their text filters"), content);
    m_workflows->setObjectName(workflowsName);
    m_workflows->setFont(Fonts::system(11));
    // Set before toggled is connected below, so showing the panel's initial choice does not send
    // it back as a change.
    m_workflows->setChecked(m_panel->includeWorkflows());
    column->addWidget(m_workflows);

    m_outcome = new TextBlock(QString(), Fonts::system(textSize, Fonts::Weight::medium), Color::verified(), content);
    m_outcome->setObjectName(outcomeName);
    m_outcome->setSizePolicy(TextBlock::fillingWidth());
    column->addWidget(m_outcome);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheetCard(content, SheetCard::standardRadius));

    // The view is the context object of both lambdas, so the connections end with it and neither
    // runs on a destroyed view.
    connect(importButton, &SoftButton::clicked, this, [this] { m_panel->review(m_model); });
    connect(exportButton, &SoftButton::clicked, this, [this] { m_panel->save(m_model); });
    connect(m_workflows, &QCheckBox::toggled, m_panel, &TransferPanel::setIncludeWorkflows);
    connect(m_panel, &TransferPanel::outcomeChanged, this, &TransferPreferencesView::showOutcome);
    // No outcome has been signalled yet; this first call hides the still empty line.
    showOutcome();
}

void TransferPreferencesView::showOutcome()
{
    m_outcome->setText(m_panel->message());
    m_outcome->setColor(m_panel->failed() ? Color::locked() : Color::verified());
    // A hidden widget takes no room in the column, so without a message neither the line nor its
    // spacing of 11 leaves a gap.
    m_outcome->setVisible(!m_panel->message().isEmpty());
}
