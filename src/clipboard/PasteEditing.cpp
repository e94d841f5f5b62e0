/*
 * Decides which of the model's two texts the current tab edits, and builds the menu of actions on
 * that text. Reading and writing test the tab in the same way, so an edit lands in the text it was
 * read from. Menu actions go back to the model when they run and do not use text saved when the
 * menu was built.
 */
#include "clipboard/PasteEditing.h"

#include "clipboard/PasteKit.h"
#include "platform/Clock.h"
#include "platform/Text.h"

#include <QPointer>

#include <memory>

namespace PasteEditing {

QString edited(const PasteKit& kit)
{
    return kit.tab() == PasteKit::queueTab ? kit.queueDraft() : kit.text();
}

void setEdited(PasteKit& kit, const QString& text)
{
    if (kit.tab() == PasteKit::queueTab)
        kit.setQueueDraft(text);
    else
        kit.setText(text);
}

QString title(const PasteKit& kit)
{
    if (kit.tab() == PasteKit::queueTab)
        return QStringLiteral("Prepare a paste sequence");
    if (kit.tab() == PasteKit::snippetsTab)
        return QStringLiteral("Write a reusable snippet");
    return QStringLiteral("Original");
}

QString placeholder(const PasteKit& kit)
{
    if (kit.tab() == PasteKit::snippetsTab)
        return QStringLiteral("Hi {name}, here are my notes from {date}…");
    if (kit.tab() == PasteKit::queueTab)
        return QStringLiteral("Enter one item per line, then choose Add lines.");
    return QStringLiteral("Paste a list, table or message here. Pick an operation below.");
}

// Counts graphemes, not UTF-16 units: an "e" followed by a combining acute accent counts as 1,
// where text.size() would give 2.
QString characterCount(const QString& text)
{
    return QString::number(plat::Text::graphemeCount(text)) + QStringLiteral(" characters");
}

plat::MenuModel textOptions(PasteKit& kit)
{
    // The menu runs its choice a turn later: by then the model may be gone.
    const QPointer<PasteKit> model(&kit);
    // Fixes the enabled flags for this menu, so a new model has to be built for each opening.
    const bool empty = edited(kit).isEmpty();
    plat::MenuModel menu;
    menu.add(plat::MenuItem::make(importTitle, [model] {
        if (model)
            model->load();
    }));

    auto copyAs = std::make_shared<plat::MenuModel>(copyAsTitle);
    for (const PasteTransform transform : PasteTransforms::allCases) {
        // The transform is captured by value because the loop variable is gone when the choice
        // runs. It is applied to the text edited at that moment.
        plat::MenuItem item = plat::MenuItem::make(PasteTransforms::title(transform), [model, transform] {
            if (model)
                model->copy(PasteTransforms::apply(transform, edited(*model)));
        });
        item.enabled = !empty;
        copyAs->add(item);
    }
    plat::MenuItem copy = plat::MenuItem::make(copyAsTitle);
    copy.submenu = copyAs;
    copy.enabled = !empty;
    menu.add(copy);
    menu.addSeparator();

    // Queues first and switches tab afterwards, since the tab decides which text is being edited.
    // With lines set it serves "Queue each line", otherwise "Add to queue".
    const auto enqueue = [model](bool lines) {
        if (!model)
            return;
        model->enqueue(lines);
        model->setTab(PasteKit::queueTab);
    };
    plat::MenuItem add = plat::MenuItem::make(addTitle, [enqueue] { enqueue(false); });
    add.enabled = !empty;
    menu.add(add);
    plat::MenuItem each = plat::MenuItem::make(eachLineTitle, [enqueue] { enqueue(true); });
    each.enabled = !empty;
    menu.add(each);
    plat::MenuItem snippet = plat::MenuItem::make(snippetTitle, [model] {
        if (!model)
            return;
        // The snippets tab edits the editor text, not the queue draft. Coming from the queue tab,
        // the draft is copied over first, replacing the former editor text; otherwise the snippet
        // would start from other text than the user saw.
        if (model->tab() == PasteKit::queueTab)
            model->setText(model->queueDraft());
        model->setTab(PasteKit::snippetsTab);
    });
    snippet.enabled = !empty;
    menu.add(snippet);
    return menu;
}

QString expanded(const PasteSnippet& snippet)
{
    // The clock is read on each call, so the same snippet can expand differently later.
    return snippet.expand(plat::Clock::now(), plat::Text::fullUserName());
}

} // namespace PasteEditing
