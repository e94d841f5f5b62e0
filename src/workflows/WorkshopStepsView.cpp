/*
 * Shows the steps of the workshop's edited recipe as rows and writes what the user does in them
 * back to it. A control's handler calls `change()`, which hands an edited copy of the recipe to
 * the model; when the model reports `editChanged`, `refresh()` runs. It compares the recipe's
 * `Shape` with the last one, calls `rebuild()` only if they differ, and then lets `sync()` write
 * the values into the controls that show. The editors record their controls in members as they are
 * built, and `sync()` and the lookups work from those records, so they must be emptied whenever
 * the rows are.
 */
#include "workflows/WorkshopStepsView.h"

#include "app/Group.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "workflows/WholeNumberFieldView.h"
#include "workflows/Workshop.h"
#include "workflows/WorkshopPage.h"
#include "workflows/WorkshopView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using Op = Recipe::Operation;

constexpr int spacing = 9;
constexpr double headerSize = 16;
constexpr int separatorInset = 58;
constexpr int rowSpacing = 12;
constexpr int rowSides = 14;
constexpr int rowEnds = 11;
constexpr double iconSide = 31;
constexpr double titleSize = 13;
constexpr int titleWidth = 146;
constexpr int removeSide = 24;
constexpr double removeSize = 15;
constexpr int filterSpacing = 7;
constexpr int kindWidth = 115;
constexpr int renameSpacing = 3;
constexpr int bucketWidth = 155;
constexpr int inlineSpacing = 6;

// With a holder, the row becomes that widget's layout. Without one it has no owner yet, and the
// caller must add it to another layout, as the select editor does with its two rows.
QHBoxLayout* line(QWidget* holder = nullptr)
{
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(inlineSpacing);
    return row;
}

TextBlock* caption(const QString& text, QWidget* parent)
{
    auto* block = new TextBlock(text, Fonts::caption(), Color::soft(), parent);
    block->setWrapping(false);
    return block;
}

// Each item carries the enum value as its data. `sync()` finds an item by that value and the
// handlers read it back, so the order of the list can change without touching either.
template <class Value> void fill(PopUpButton* picker, const std::vector<Value>& values)
{
    for (Value value : values)
        picker->addItem(Recipe::title(value), int(value));
}

} // namespace

WorkshopStepsView::WorkshopStepsView(Workshop& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("workflowSteps"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* header = new QHBoxLayout();
    auto* title =
        new TextBlock(QStringLiteral("Steps"), Fonts::system(headerSize, Fonts::Weight::semibold), Color::ink(), this);
    title->setWrapping(false);
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_add = new SoftButton(QStringLiteral("Add step"), SoftButton::Emphasis::plain, this);
    m_add->setObjectName(addName);
    m_add->setSymbol(QStringLiteral("plus"));
    // The menu is built at the click, so it lists the steps that are off at that moment. It opens
    // at the button's lower left corner: for a button 28 high, the point (0, 28) mapped to the
    // screen.
    connect(m_add, &SoftButton::clicked, this,
            [this] { plat::MenuPresenter::popUp(addMenu(), m_add->mapToGlobal(QPoint(0, m_add->height()))); });
    header->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* list = new QWidget(this);
    list->setSizePolicy(TextBlock::fillingWidth());
    // The rows have a layout of their own, so `rebuild()` can empty it without touching the header
    // or the footer.
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addWidget(sheetCard(list, SheetCard::standardRadius));

    column->addWidget(
        TextBlock::filling(QStringLiteral("Steps run in the order shown. Filters run first and packaging runs last."),
                           Fonts::caption(), Color::soft(), this));

    connect(&model, &Workshop::editChanged, this, &WorkshopStepsView::refresh);
    // `m_shape` is still empty here, so this first call builds the rows. It must come after
    // `m_add` and `m_rows` are set, since `rebuild()` uses both.
    refresh();
}

// Reduces a recipe to what decides its widgets. The age bucket adds a days field to the sort row,
// and the limit step replaces the format picker with a hint. Going from month to pixels leaves the
// shape equal, so only values are written; going from month to age changes it and the rows are
// built again. An editor that starts to depend on another value needs that value here too.
WorkshopStepsView::Shape WorkshopStepsView::shapeOf(const Recipe& recipe)
{
    return Shape{recipe.steps, recipe.bucket == Recipe::Bucket::age, recipe.steps.contains(Op::limit)};
}

plat::MenuModel WorkshopStepsView::addMenu() const
{
    plat::MenuModel menu(QStringLiteral("Add step"));
    const Recipe& edit = m_model.edit();
    for (Op operation : Recipe::allOperations()) {
        if (edit.steps.contains(operation))
            continue;
        // The action keeps the operation by value, because it runs after this loop has ended. It
        // goes through `change()`, which reads the recipe afresh, so it adds to the recipe as it
        // is when the item is chosen.
        plat::MenuItem& item = menu.add(plat::MenuItem::make(Recipe::title(operation), [this, operation] {
            change([operation](Recipe& recipe) { recipe.steps.insert(operation); });
        }));
        item.symbol = Recipe::icon(operation);
    }
    return menu;
}

// Searches the number fields recorded since the last rebuild. The text fields are kept in another
// list, so `containsName` and `patternName` give null here.
WholeNumberFieldView* WorkshopStepsView::field(const QString& name) const
{
    for (const auto& [field, member] : m_numbers)
        if (field->objectName() == name)
            return field;
    return nullptr;
}

// Edits a copy and hands the whole recipe to the model in one call, so the model never sees a
// half-made change. It is const because it alters the model and not the view, which lets the const
// `addMenu()` use it.
void WorkshopStepsView::change(const std::function<void(Recipe&)>& edit) const
{
    Recipe recipe = m_model.edit();
    edit(recipe);
    m_model.setEdit(recipe);
}

void WorkshopStepsView::refresh()
{
    const Shape shape = shapeOf(m_model.edit());
    // An empty `m_shape` compares as different from any shape, so the first refresh takes this
    // branch.
    if (shape != m_shape) {
        m_shape = shape;
        rebuild();
    }
    // Needed after a rebuild as well: the editors leave the pickers without a selection and the
    // rename hint without text, and this fills them in.
    sync();
}

// Replaces all the rows with new ones for the present recipe. The records of the old controls are
// dropped together with the rows, so that `sync()`, `field()` and `removeButton()` cannot reach a
// control that is gone; `editor()` fills them again for the steps that show. Pointers taken from
// the lookups therefore hold only until the next rebuild.
void WorkshopStepsView::rebuild()
{
    clearLayout(m_rows);
    m_removes.clear();
    m_numbers.clear();
    m_texts.clear();
    m_kind = nullptr;
    m_bucket = nullptr;
    m_format = nullptr;
    m_renameHint = nullptr;
    auto* list = m_rows->parentWidget();
    const std::vector<Op> ordered = m_model.edit().ordered();
    const Color::Adaptive utilities = Groups::color(Group::utilities);
    for (Op operation : ordered) {
        // A divider goes before each row but the first, so three steps give five items in the
        // layout.
        if (m_rows->count() > 0)
            m_rows->addWidget(new Divider(separatorInset, list));
        auto* row = new QWidget(list);
        row->setObjectName(QStringLiteral("step:") + Recipe::title(operation));
        row->setSizePolicy(TextBlock::fillingWidth());
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(rowSides, rowEnds, rowSides, rowEnds);
        layout->setSpacing(rowSpacing);
        layout->addWidget(new AccentIcon(Recipe::icon(operation), utilities, iconSide, row), 0, Qt::AlignVCenter);
        auto* title = TextBlock::filling(Recipe::title(operation), Fonts::system(titleSize, Fonts::Weight::semibold),
                                         Color::ink(), row);
        // One fixed width for all titles lets the editors start at the same place in each row,
        // however long the title is.
        title->setFixedWidth(titleWidth);
        layout->addWidget(title, 0, Qt::AlignVCenter);
        QWidget* editorWidget = editor(operation);
        // `editor()` makes its widget a child of the whole view. Moving it under the row makes it
        // go away with the row.
        editorWidget->setParent(row);
        layout->addWidget(editorWidget, 1, Qt::AlignVCenter);
        auto* remove = new PlainButton(row);
        remove->setSymbol(QStringLiteral("minus.circle"), removeSize);
        remove->setFrame(QSize(removeSide, removeSide));
        remove->setColor(Color::soft());
        remove->setToolTip(QStringLiteral("Remove ") + Recipe::title(operation));
        remove->setAccessibleName(remove->toolTip());
        // The last remaining step cannot be removed here: with two steps both buttons work, with
        // one its button is disabled.
        remove->setEnabled(ordered.size() > 1);
        connect(remove, &PlainButton::clicked, this,
                [this, operation] { change([operation](Recipe& recipe) { recipe.steps.remove(operation); }); });
        layout->addWidget(remove, 0, Qt::AlignVCenter);
        // Keyed by the operation's integer value, the same key `removeButton()` looks up.
        m_removes.insert(int(operation), remove);
        m_rows->addWidget(row);
    }
    // With each step already on, the menu would have no items, so the button is disabled.
    m_add->setEnabled(ordered.size() < Recipe::allOperations().size());
}

// Writes the recipe's values into the controls that show, without replacing them. The pickers, the
// format control and the rename hint are null when their step is off, or when the limit step takes
// the format control's place, hence the checks.
void WorkshopStepsView::sync()
{
    const Recipe& edit = m_model.edit();
    for (const auto& [field, member] : m_numbers)
        field->setValue(edit.*member);
    // `setText()` moves the cursor to the end, so it is called only on a real difference. While
    // the user types, the recipe already holds the same text and the cursor stays where it is.
    for (const auto& [field, member] : m_texts)
        if (field->text() != edit.*member)
            field->setText(edit.*member);
    if (m_kind)
        m_kind->setCurrentIndex(m_kind->findData(int(edit.kind)));
    if (m_bucket)
        m_bucket->setCurrentIndex(m_bucket->findData(int(edit.bucket)));
    if (m_format)
        m_format->setCurrent(Recipe::title(edit.format));
    // The hint depends on the other steps too. With an image step it ends in "Saved as ." and the
    // recipe's extension, otherwise in "Extension kept".
    if (m_renameHint)
        m_renameHint->setText(QStringLiteral("{name}  {n}  {date}  {kind}  \u00B7  ") +
                              (WorkshopPage::hasImageStep(edit) ? QStringLiteral("Saved as .") + edit.imageExtension()
                                                                : QStringLiteral("Extension kept")));
}

// Ties a number field to one member of the recipe. The member pointer serves three uses: the
// starting value here, the write when a value is committed, and the later updates in `sync()`. For
// `&Recipe::edge`, committing 1200 sets `edge` to 1200 in a copy of the recipe and hands that to
// the model.
WholeNumberFieldView* WorkshopStepsView::number(const QString& name, const QString& placeholder, int width,
                                                qint64 Recipe::*member, QWidget* parent)
{
    auto* field = new WholeNumberFieldView(placeholder, width, parent);
    field->setObjectName(name);
    // Set before the signal is connected, so filling the new field cannot write to the model.
    field->setValue(m_model.edit().*member);
    connect(field, &WholeNumberFieldView::committed, this,
            [this, member](qint64 value) { change([member, value](Recipe& recipe) { recipe.*member = value; }); });
    m_numbers.append({field, member});
    return field;
}

// The counterpart of `number()` for text, but it writes on each edit and does not wait for a
// commit.
QLineEdit* WorkshopStepsView::text(const QString& name, const QString& placeholder, QString Recipe::*member,
                                   QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setText(m_model.edit().*member);
    // `textEdited` comes from the user's typing and not from `setText()`, so the updates from
    // `sync()` do not come back as changes.
    connect(field, &QLineEdit::textEdited, this, [this, member](const QString& typed) {
        change([member, typed](Recipe& recipe) { recipe.*member = typed; });
    });
    m_texts.append({field, member});
    return field;
}

// Builds the controls for one step and, as a side effect, records them: number and text fields are
// appended to their lists, and the pickers, the format control and the rename hint go into their
// members. A step without options gets only a line of explanation.
QWidget* WorkshopStepsView::editor(Recipe::Operation operation)
{
    auto* holder = new QWidget(this);
    holder->setSizePolicy(TextBlock::fillingWidth());
    const Recipe& edit = m_model.edit();
    switch (operation) {
    case Op::select: {
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(filterSpacing);
        // This row has no parent until it is added to the column below; its widgets belong to the
        // holder from the start.
        QHBoxLayout* first = line();
        m_kind = new PopUpButton(holder);
        m_kind->setObjectName(kindName);
        m_kind->setAccessibleName(QStringLiteral("Kind"));
        m_kind->setFieldWidth(kindWidth);
        fill(m_kind, std::vector<Recipe::Kind>{Recipe::Kind::all, Recipe::Kind::pictures, Recipe::Kind::video,
                                               Recipe::Kind::audio, Recipe::Kind::documents, Recipe::Kind::other});
        connect(m_kind, &PopUpButton::activated, this, [this](int index) {
            const auto kind = Recipe::Kind(m_kind->itemData(index).toInt());
            change([kind](Recipe& recipe) { recipe.kind = kind; });
        });
        first->addWidget(m_kind);
        first->addWidget(text(containsName, QStringLiteral("Name contains"), &Recipe::contains, holder), 1);
        column->addLayout(first);
        QHBoxLayout* second = line();
        second->addWidget(caption(QStringLiteral("Min width"), holder));
        second->addWidget(number(minimumWidthName, QStringLiteral("0"), 52, &Recipe::minimumWidth, holder));
        second->addWidget(caption(QStringLiteral("px  \u00B7  At least"), holder));
        second->addWidget(number(olderDaysName, QStringLiteral("0"), 43, &Recipe::olderDays, holder));
        second->addWidget(caption(QStringLiteral("days old"), holder));
        second->addStretch(1);
        column->addLayout(second);
        break;
    }
    case Op::unique:
        line(holder)->addWidget(
            WorkshopView::hint(QStringLiteral("Keep the first copy of each SHA-256 match."), holder));
        break;
    case Op::resize: {
        QHBoxLayout* row = line(holder);
        row->addWidget(number(edgeName, QStringLiteral("1080"), 76, &Recipe::edge, holder));
        row->addWidget(WorkshopView::hint(QStringLiteral("px on the longest edge"), holder), 1, Qt::AlignVCenter);
        break;
    }
    case Op::convert: {
        QHBoxLayout* row = line(holder);
        // With a limit step the output is JPEG, so there is no format to pick and `m_format` stays
        // null. Adding or removing that step changes the shape, which builds this row again.
        if (edit.steps.contains(Op::limit)) {
            row->addWidget(
                WorkshopView::hint(QStringLiteral("JPEG for target size. Remove compression to change."), holder));
            break;
        }
        QStringList titles;
        for (auto format : {Recipe::Format::jpg, Recipe::Format::png, Recipe::Format::heic, Recipe::Format::tiff})
            titles << Recipe::title(format);
        m_format = new SegmentedControl(titles, holder);
        m_format->setObjectName(formatName);
        m_format->setAccessibleName(QStringLiteral("Format"));
        // The control reports the chosen title, not a format, so the title is matched back against
        // the same formats that made the segments. The two lists must stay alike and the titles
        // distinct.
        connect(m_format, &SegmentedControl::chosen, this, [this](const QString& title) {
            for (auto format : {Recipe::Format::jpg, Recipe::Format::png, Recipe::Format::heic, Recipe::Format::tiff})
                if (Recipe::title(format) == title)
                    change([format](Recipe& recipe) { recipe.format = format; });
        });
        row->addWidget(m_format);
        row->addStretch(1);
        break;
    }
    case Op::clean:
        line(holder)->addWidget(
            WorkshopView::hint(QStringLiteral("Re-encode pixels and verify GPS and IPTC are absent."), holder));
        break;
    case Op::limit: {
        QHBoxLayout* row = line(holder);
        row->addWidget(number(targetName, QStringLiteral("800"), 76, &Recipe::targetKB, holder));
        row->addWidget(WorkshopView::hint(QStringLiteral("KB maximum per JPEG"), holder), 1, Qt::AlignVCenter);
        break;
    }
    case Op::rename: {
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(renameSpacing);
        column->addWidget(text(patternName, QStringLiteral("Pattern"), &Recipe::pattern, holder));
        // Left empty because `sync()` writes the text, and writes it again when another step or
        // the format changes.
        m_renameHint = WorkshopView::hint(QString(), holder);
        column->addWidget(m_renameHint);
        break;
    }
    case Op::sort: {
        QHBoxLayout* row = line(holder);
        m_bucket = new PopUpButton(holder);
        m_bucket->setObjectName(bucketName);
        m_bucket->setAccessibleName(QStringLiteral("Group by"));
        m_bucket->setFieldWidth(bucketWidth);
        fill(m_bucket, std::vector<Recipe::Bucket>{Recipe::Bucket::kind, Recipe::Bucket::ext, Recipe::Bucket::month,
                                                   Recipe::Bucket::pixels, Recipe::Bucket::age});
        connect(m_bucket, &PopUpButton::activated, this, [this](int index) {
            const auto bucket = Recipe::Bucket(m_bucket->itemData(index).toInt());
            change([bucket](Recipe& recipe) { recipe.bucket = bucket; });
        });
        row->addWidget(m_bucket);
        // The number of days counts only when grouping by age. `Shape::archive` follows the same
        // condition, so choosing or leaving age builds the row again with or without this field.
        if (edit.bucket == Recipe::Bucket::age) {
            row->addWidget(number(archiveDaysName, QStringLiteral("30"), 50, &Recipe::archiveDays, holder));
            row->addWidget(WorkshopView::hint(QStringLiteral("days"), holder), 1, Qt::AlignVCenter);
        } else {
            row->addStretch(1);
        }
        break;
    }
    case Op::proof:
        line(holder)->addWidget(WorkshopView::hint(QStringLiteral("One sheet for every 20 still images."), holder));
        break;
    case Op::zip:
        line(holder)->addWidget(WorkshopView::hint(QStringLiteral("One archive containing all outputs."), holder));
        break;
    }
    return holder;
}
