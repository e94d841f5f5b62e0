/*
 * Builds the workflow card once, then keeps it in step with the recipe being edited in the
 * workshop. Data flows in a loop: typing or saving calls the model, and the model's editChanged
 * and recipesChanged signals lead to refresh(), which writes the recipe into the chooser, the name
 * field, the summary and the example. The card stores no recipe of its own, so each handler and
 * each refresh reads the model afresh. Menus come from WorkshopPage and are built when they are
 * opened.
 */
#include "workflows/WorkshopRecipeView.h"

#include "platform/MenuPresenter.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContentButton.h"
#include "shell/kit/ElidedText.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "workflows/ElidedLineView.h"
#include "workflows/Workshop.h"
#include "workflows/WorkshopPage.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int padding = 16;
constexpr int spacing = 12;
constexpr int topSpacing = 11;
constexpr double iconSide = 38;
constexpr int titleSpacing = 4;
constexpr double captionSize = 10;
constexpr double captionTracking = 1.1;
constexpr double nameSize = 18;
constexpr double chevronSize = 12;
constexpr int chooserSpacing = 7;
constexpr double summarySize = 12;
constexpr double summaryLineSpacing = 2;
constexpr double exampleSize = 12;

QFont exampleFont()
{
    // The page's sizes in its own points, in the system's monospaced family.
    QFont font = Fonts::system(exampleSize, Fonts::Weight::medium);
    // Only the family is taken from the system's fixed font, so the size and weight set above stay
    // as they are.
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // If that family cannot be matched, the hint steers Qt towards another monospaced face.
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

// The model is kept by reference and must outlive the card. The center is only passed on to the
// context menu. refresh() has to come last, because it writes to widgets made throughout this
// constructor.
WorkshopRecipeView::WorkshopRecipeView(Workshop& model, Center* center, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_model(model), m_center(center)
{
    setObjectName(QStringLiteral("workflowCard"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* card = new QVBoxLayout(this);
    card->setContentsMargins(padding, padding, padding, padding);
    card->setSpacing(spacing);

    auto* top = new QHBoxLayout();
    top->setSpacing(topSpacing);
    top->addWidget(new AccentIcon(QStringLiteral("square.stack.3d.up.fill"), Color::tint(), iconSide, this), 0,
                   Qt::AlignVCenter);
    auto* title = new QVBoxLayout();
    title->setSpacing(titleSpacing);
    auto* caption =
        new TextBlock(QStringLiteral("CHOOSE WORKFLOW"),
                      Fonts::system(captionSize, Fonts::Weight::bold, captionTracking), Color::soft(), this);
    caption->setWrapping(false);
    title->addWidget(caption);
    // The chooser: the name, cut in the middle when the card is narrow, and its chevron.
    m_chooser = new ContentButton(this);
    m_chooser->setObjectName(chooserName);
    m_chooser->setAccessibleName(QStringLiteral("Choose workflow"));
    // A button will not shrink below its label by default; this one cuts the name instead.
    m_chooser->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The label sits inside the button. The name has stretch 1 and the chevron 0, so the name is
    // what gives way when space is short.
    auto* label = new QWidget(m_chooser);
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(chooserSpacing);
    m_chooserName = new ElidedText(QString(), Fonts::system(nameSize, Fonts::Weight::semibold), Color::ink(),
                                   Qt::ElideMiddle, label);
    labelRow->addWidget(m_chooserName, 1);
    labelRow->addWidget(new SymbolIcon(QStringLiteral("chevron.down"), chevronSize, Color::ink(), label), 0,
                        Qt::AlignVCenter);
    m_chooser->setContent(label);
    // The menu is built at the click, so it reflects the model at that moment. It opens at the
    // button's lower left corner: for a button 30 high, at (0, 30) in the button's own
    // coordinates.
    connect(m_chooser, &ContentButton::clicked, this, [this] {
        plat::MenuPresenter::popUp(WorkshopPage::chooserMenu(m_model),
                                   m_chooser->mapToGlobal(QPoint(0, m_chooser->height())));
    });
    title->addWidget(m_chooser, 0, Qt::AlignLeft);
    // The title takes the free width, so a long name is cut before the row overflows.
    top->addLayout(title, 1);
    m_save = new SoftButton(WorkshopPage::saveTitle, SoftButton::Emphasis::plain, this);
    m_save->setObjectName(saveName);
    connect(m_save, &SoftButton::clicked, this, [this] { m_model.save(); });
    top->addWidget(m_save, 0, Qt::AlignVCenter);
    card->addLayout(top);

    m_name = new QLineEdit(this);
    m_name->setObjectName(nameFieldName);
    m_name->setPlaceholderText(QStringLiteral("Workflow name"));
    // textEdited fires for the user's typing but not for setText(), so refresh() can write the
    // field without coming back here. The whole edit is copied first, so that changing the name
    // keeps the recipe's other values.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        Recipe edited = m_model.edit();
        edited.name = text;
        m_model.setEdit(edited);
    });
    card->addWidget(m_name);

    m_summary = TextBlock::filling(QString(), Fonts::system(summarySize), Color::soft(), this);
    m_summary->setLineSpacing(summaryLineSpacing);
    card->addWidget(m_summary);
    // One line cut in the middle, so both the sample's name and its new extension stay in view.
    m_example = new ElidedLineView(QString(), exampleFont(), Color::ink(), this);
    m_example->setTextInteractionFlags(Qt::TextSelectableByMouse);
    card->addWidget(m_example);

    // Both signals matter, since the workflow can start or stop counting as unsaved through a
    // change to the edit or to the stored recipes.
    connect(&model, &Workshop::editChanged, this, &WorkshopRecipeView::refresh);
    connect(&model, &Workshop::recipesChanged, this, &WorkshopRecipeView::refresh);
    refresh();
}

// Brings every changing part of the card up to date from the model. It can be run at any time
// after construction and does not write to the model.
void WorkshopRecipeView::refresh()
{
    const Recipe& edit = m_model.edit();
    m_chooserName->setText(edit.name.isEmpty() ? WorkshopPage::untitled : edit.name);
    const bool unsaved = !WorkshopPage::storedUnchanged(m_model);
    m_save->setVisible(unsaved);
    m_name->setVisible(unsaved);
    // Typing writes the name back; the field keeps its cursor when it already shows it.
    if (m_name->text() != edit.name)
        m_name->setText(edit.name);
    m_summary->setText(WorkshopPage::summary(edit));
    // Visibility follows the text just set, so an empty summary leaves no gap in the card.
    m_summary->setVisible(!m_summary->text().isEmpty());
    const bool example = WorkshopPage::showsExample(edit);
    m_example->setVisible(example);
    // The example is worked out only when it is shown; a hidden line keeps its earlier text.
    if (example)
        m_example->setFullText(edit.filenameExample());
}

QString WorkshopRecipeView::chooserText() const
{
    // Read from the label, so an unnamed workflow gives the untitled text rather than an empty
    // string.
    return m_chooserName->text();
}

void WorkshopRecipeView::contextMenuEvent(QContextMenuEvent* event)
{
    plat::MenuPresenter::popUp(WorkshopPage::recipeActions(m_model, m_center), event->globalPos());
}
