/*
 * Shows one card per folder rule and remakes them all when the rules, their status or the stored
 * recipes change. A card reads its status and its drift from the library only while it is being
 * made, so these signals are what keep it current. Remaking would close any steps the user has
 * opened, so rebuild() notes the open groups first and opens their successors, matching them by
 * the card's object name. The buttons pass the workshop the copy of the job their card was made
 * from.
 */
#include "workflows/WorkshopRulesView.h"

#include "shell/kit/Color.h"
#include "shell/kit/DisclosureGroupView.h"
#include "shell/kit/Divider.h"
#include "shell/kit/ElidedText.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "workflows/Workshop.h"
#include "workflows/WorkshopPage.h"
#include "workflows/WorkshopView.h"

#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int spacing = 12;
constexpr int cardPadding = 15;
constexpr int cardSpacing = 10;
constexpr int titleSpacing = 5;
constexpr double stepsSize = 12;
constexpr double stepsLineSpacing = 4;
constexpr int stepsPadding = 5;

// fileName() is empty for a URL that ends in a slash, so the slash goes first: "/Users/me/Inbox/"
// gives "Inbox". The root folder has no name and gives an empty string.
QString folderName(const QUrl& url)
{
    return url.adjusted(QUrl::StripTrailingSlash).fileName();
}

// Builds the card for one rule from top to bottom: names and buttons, a divider, the saved steps,
// then a line on drift if there is any.
QWidget* card(Workshop& model, const FolderJob& job, QWidget* parent)
{
    auto* content = new QWidget(parent);
    // The rule's id makes this name unique and the same after each remake. rebuild() relies on it
    // to tell which card had its steps open.
    content->setObjectName(QStringLiteral("rule:") + job.id.toString(QUuid::WithoutBraces));
    content->setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    column->setSpacing(cardSpacing);

    auto* header = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    titles->setSpacing(titleSpacing);
    auto* name = new ElidedText(job.recipe.name, Fonts::headline(), Color::ink(), Qt::ElideMiddle, content);
    titles->addWidget(name);
    // Shows just the folder names, such as "Inbox → Sorted". Different folders can share a name,
    // so the tooltip gives both full paths, source first.
    auto* route = new ElidedText(folderName(job.source) + QStringLiteral("  \u2192  ") + folderName(job.output),
                                 Fonts::system(13), Color::ink(), Qt::ElideMiddle, content);
    route->setObjectName(QStringLiteral("route"));
    route->setToolTip(job.source.toLocalFile() + QLatin1Char('\n') + job.output.toLocalFile());
    titles->addWidget(route);
    auto* status = WorkshopView::hint(WorkshopPage::ruleStatus(model, job), content);
    status->setObjectName(QStringLiteral("status"));
    titles->addWidget(status);
    header->addLayout(titles, 1);
    auto* toggle = new SoftButton(job.enabled ? QStringLiteral("Pause") : QStringLiteral("Resume"),
                                  SoftButton::Emphasis::plain, content);
    toggle->setObjectName(QStringLiteral("toggleRule"));
    // Pause, Resume and Remove share one call: the second argument is false to switch the rule and
    // true to remove it. The job is captured by value, so the handler does not depend on the list
    // it came from.
    QObject::connect(toggle, &SoftButton::clicked, content, [&model, job] { model.toggle(job, false); });
    header->addWidget(toggle, 0, Qt::AlignVCenter);
    auto* remove = new SoftButton(QStringLiteral("Remove"), SoftButton::Emphasis::plain, content);
    remove->setObjectName(QStringLiteral("removeRule"));
    QObject::connect(remove, &SoftButton::clicked, content, [&model, job] { model.toggle(job, true); });
    header->addWidget(remove, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(new Divider(0, content));

    auto* stepsHolder = new QWidget(content);
    stepsHolder->setSizePolicy(TextBlock::fillingWidth());
    auto* stepsColumn = new QVBoxLayout(stepsHolder);
    stepsColumn->setContentsMargins(0, stepsPadding, 0, 0);
    // The steps come from the recipe held in the job, one per line, not from the library, whose
    // recipe may have changed since.
    auto* steps = TextBlock::filling(job.recipe.stepDescriptions().join(QLatin1Char('\n')), Fonts::system(stepsSize),
                                     Color::ink(), stepsHolder);
    steps->setLineSpacing(stepsLineSpacing);
    stepsColumn->addWidget(steps);
    // The group must be a direct child of the content widget, because rebuild() reads the rule's
    // name from the group's parent.
    auto* saved = new DisclosureGroupView(QStringLiteral("View saved steps"), stepsHolder, content);
    saved->toggle()->setFont(Fonts::system(stepsSize));
    column->addWidget(saved);

    // There is no default case, so a compiler can warn when a new kind of drift is added without
    // being handled.
    switch (WorkshopPage::drift(model, job)) {
    // Here the card only explains the situation and offers no update button.
    case WorkshopPage::Drift::independent: {
        auto* hint = WorkshopView::hint(WorkshopPage::independentHint, content);
        hint->setObjectName(QStringLiteral("drift"));
        column->addWidget(hint);
        break;
    }
    // The name shown is that of the current library recipe, not the job's copy. The arrow needs
    // current() to find a recipe, so drift() may report changed only for a job that has one.
    case WorkshopPage::Drift::changed: {
        auto* row = new QHBoxLayout();
        auto* hint = WorkshopView::hint(
            QStringLiteral("\u201C") + WorkshopPage::current(model, job)->name + WorkshopPage::changedTail, content);
        hint->setObjectName(QStringLiteral("drift"));
        row->addWidget(hint, 1, Qt::AlignVCenter);
        auto* update = new SoftButton(WorkshopPage::updateTitle, SoftButton::Emphasis::plain, content);
        update->setObjectName(QStringLiteral("updateRule"));
        QObject::connect(update, &SoftButton::clicked, content, [&model, job] { model.updateJob(job); });
        row->addWidget(update, 0, Qt::AlignVCenter);
        column->addLayout(row);
        break;
    }
    // The saved steps match, so the card ends after them.
    case WorkshopPage::Drift::inStep:
        break;
    }
    return sheetCard(content, SheetCard::standardRadius);
}

} // namespace

// The heading, the add button and the hint are made once; rebuild() fills only m_cards.
WorkshopRulesView::WorkshopRulesView(Workshop& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("workflowRules"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    auto* header = new QHBoxLayout();
    auto* title = new TextBlock(QStringLiteral("Watch a folder"), Fonts::headline(), Color::ink(), this);
    title->setWrapping(false);
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    auto* add = new SoftButton(QStringLiteral("New folder rule…"), SoftButton::Emphasis::prominent, this);
    add->setObjectName(addName);
    connect(add, &SoftButton::clicked, this, [this] { m_model.addJob(); });
    header->addWidget(add, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(WorkshopView::hint(
        QStringLiteral("A rule uses a snapshot of the workflow above. It processes new, stable files in a dedicated "
                       "folder while the app runs. Output goes to a separate folder."),
        this));
    m_cards = new QVBoxLayout();
    m_cards->setSpacing(spacing);
    column->addLayout(m_cards);

    // Status changes also remake the cards, since the status line is set only in card().
    connect(&model, &Workshop::jobsChanged, this, &WorkshopRulesView::rebuild);
    connect(&model, &Workshop::jobStatusChanged, this, &WorkshopRulesView::rebuild);
    connect(&model, &Workshop::recipesChanged, this, &WorkshopRulesView::rebuild);
    rebuild();
}

void WorkshopRulesView::rebuild()
{
    // A card made again for the same rule keeps its saved steps open.
    QSet<QString> expanded;
    // This must run before the layout is cleared, while the old groups still exist. The set holds
    // names such as "rule:" and an id, not pointers, so it stays valid once the widgets are gone.
    for (auto* group : findChildren<DisclosureGroupView*>())
        if (group->isExpanded() && group->parentWidget())
            expanded.insert(group->parentWidget()->objectName());
    clearLayout(m_cards);
    for (const FolderJob& job : m_model.jobs()) {
        QWidget* made = card(m_model, job, this);
        // The group lies inside the sheet, so it is searched for and its own parent is asked for
        // the name. A new rule is not in the set and starts closed; the name of a removed rule
        // simply goes unused.
        if (auto* group = made->findChild<DisclosureGroupView*>();
            group && expanded.contains(group->parentWidget()->objectName()))
            group->setExpanded(true);
        m_cards->addWidget(made);
    }
}
