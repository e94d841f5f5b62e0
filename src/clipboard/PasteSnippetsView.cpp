/*
 * Builds the snippets card: a name field and a save button above a list of the saved snippets,
 * then the standard ones. The field sends typing to the PasteKit, and the model's change signals
 * bring the name, the button's state and the list back to the widgets. Row buttons and menus hold
 * a copy of their snippet or its id, so they don't depend on its place in the list. Snippets are
 * told apart by id, both for deletion and for deciding which rows get a delete button.
 */
#include "clipboard/PasteSnippetsView.h"

#include "clipboard/PasteEditing.h"
#include "clipboard/PasteKit.h"
#include "clipboard/PasteMenuRowView.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/ControlPalette.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

SoftButton* plainButton(const QString& title, const QString& name, QWidget* parent)
{
    auto* made = new SoftButton(title, SoftButton::Emphasis::plain, parent);
    made->setObjectName(name);
    return made;
}

} // namespace

PasteSnippetsView::PasteSnippetsView(PasteKit& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("snippetsCard"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* head = new QHBoxLayout();
    head->setSpacing(spacing);
    head->addWidget(new AccentIcon(QStringLiteral("text.badge.plus"), Groups::color(Group::capture), iconSide, this), 0,
                    Qt::AlignVCenter);
    auto* title =
        new TextBlock(QStringLiteral("Snippets"), Fonts::system(headSize, Fonts::Weight::semibold), Color::ink(), this);
    title->setWrapping(false);
    head->addWidget(title, 0, Qt::AlignVCenter);
    head->addStretch(1);
    m_name = new QLineEdit(this);
    m_name->setObjectName(nameFieldName);
    m_name->setPlaceholderText(QStringLiteral("Snippet name"));
    m_name->setAccessibleName(QStringLiteral("Snippet name"));
    m_name->setMaximumWidth(nameWidth);
    m_name->setFont(Fonts::system(nameSize));
    applyControlPalette(m_name);
    // textEdited fires for the user's typing but not for setText, so a name written by refreshName
    // isn't sent back to the model.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.setName(text); });
    head->addWidget(m_name, 1, Qt::AlignVCenter);
    m_save = plainButton(QStringLiteral("Save editor text"), saveName, this);
    connect(m_save, &SoftButton::clicked, this, [this] { m_model.save(); });
    head->addWidget(m_save, 0, Qt::AlignVCenter);
    column->addLayout(head);

    column->addWidget(TextBlock::filling(note, Fonts::system(noteSize), Color::soft(), this));

    m_rows = new QVBoxLayout();
    m_rows->setSpacing(spacing);
    column->addLayout(m_rows);

    connect(&model, &PasteKit::nameChanged, this, &PasteSnippetsView::refreshName);
    connect(&model, &PasteKit::textChanged, this, &PasteSnippetsView::refreshSave);
    connect(&model, &PasteKit::savedChanged, this, &PasteSnippetsView::rebuildRows);
    // refreshName sets the save button too, so refreshSave needs no call of its own here.
    refreshName();
    rebuildRows();
}

void PasteSnippetsView::refreshName()
{
    // Only a name set from elsewhere is written into the field, so typing keeps its place.
    if (m_name->text() != m_model.name())
        m_name->setText(m_model.name());
    refreshSave();
}

// Saving needs both a name and editor text. Either one can change alone, so nameChanged gets here
// through refreshName and textChanged directly.
void PasteSnippetsView::refreshSave()
{
    m_save->setEnabled(!m_model.name().isEmpty() && !m_model.text().isEmpty());
}

// Erases by id from a copy, then hands the copy back. An id that isn't in the list removes
// nothing, but the list is still set and persisted. persist() comes last so that it works on the
// shortened list.
void PasteSnippetsView::remove(const QUuid& id)
{
    std::vector<PasteSnippet> saved = m_model.saved();
    std::erase_if(saved, [&](const PasteSnippet& snippet) { return snippet.id == id; });
    m_model.setSaved(saved);
    m_model.persist();
}

// The actions capture the snippet by value and a guarded pointer to the model, not the view, so
// they still work when the rows have been rebuilt or the view is gone, and do nothing once the
// model is gone.
plat::MenuModel PasteSnippetsView::rowMenu(const PasteSnippet& snippet)
{
    const QPointer<PasteKit> model(&m_model);
    plat::MenuModel menu;
    // Expansion runs when the entry is chosen, not when the menu is built.
    menu.add(plat::MenuItem::make(copyExpanded, [model, snippet] {
        if (model)
            model->copy(PasteEditing::expanded(snippet));
    }));
    menu.add(plat::MenuItem::make(copyTemplate, [model, snippet] {
        if (model)
            model->copy(snippet.text);
    }));
    menu.add(plat::MenuItem::make(addToQueue, [model, snippet] {
        if (!model)
            return;
        model->setTab(PasteKit::queueTab);
        model->enqueue(false, PasteEditing::expanded(snippet));
    }));
    // Loads the editor and the name field; nothing here saves them. A snippet titled "Greeting"
    // comes up as "Greeting copy".
    menu.add(plat::MenuItem::make(duplicate, [model, snippet] {
        if (!model)
            return;
        model->setText(snippet.text);
        model->setName(snippet.title + QStringLiteral(" copy"));
    }));
    return menu;
}

void PasteSnippetsView::rebuildRows()
{
    clearLayout(m_rows);
    std::vector<PasteSnippet> listed = m_model.saved();
    // saved() and standard() must return references: begin and end come from separate calls and
    // have to belong to the same container.
    listed.insert(listed.end(), m_model.standard().begin(), m_model.standard().end());
    for (const PasteSnippet& snippet : listed) {
        // Only saved snippets can be deleted. With 2 saved and 3 standard snippets, all of
        // different ids, the first 2 of the 5 rows get the delete button.
        const bool own = std::any_of(m_model.saved().begin(), m_model.saved().end(),
                                     [&](const PasteSnippet& saved) { return saved.id == snippet.id; });
        m_rows->addWidget(new Divider(0, this));
        auto* row = new PasteMenuRowView([this, snippet] { return rowMenu(snippet); }, this);
        row->setObjectName(rowName);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(spacing);
        auto* title = new TextBlock(snippet.title, Fonts::system(titleSize, Fonts::Weight::medium), Color::ink(), row);
        title->setObjectName(titleName);
        title->setMaximumLines(1);
        title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        line->addWidget(title, 1, Qt::AlignVCenter);
        auto* edit = plainButton(QStringLiteral("Edit copy"), editName, row);
        // Keeps the title as it is, where the menu's duplicate entry adds " copy".
        connect(edit, &SoftButton::clicked, this, [this, snippet] {
            m_model.setText(snippet.text);
            m_model.setName(snippet.title);
            m_model.setStatus(loaded);
        });
        line->addWidget(edit, 0, Qt::AlignVCenter);
        auto* copy = plainButton(QStringLiteral("Copy"), copyName, row);
        connect(copy, &SoftButton::clicked, this, [this, snippet] { m_model.copy(PasteEditing::expanded(snippet)); });
        line->addWidget(copy, 0, Qt::AlignVCenter);
        if (own) {
            auto* trash = new PlainButton(row);
            trash->setObjectName(deleteName);
            trash->setSymbol(QStringLiteral("trash"), trashSize);
            trash->setToolTip(QStringLiteral("Delete snippet"));
            trash->setAccessibleName(QStringLiteral("Delete snippet"));
            const QUuid id = snippet.id;
            connect(trash, &PlainButton::clicked, this, [this, id] { remove(id); });
            line->addWidget(trash, 0, Qt::AlignVCenter);
        }
        m_rows->addWidget(row);
    }
}
