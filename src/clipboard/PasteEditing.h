#pragma once

#include "clipboard/PasteSnippet.h"
#include "platform/MenuModel.h"

#include <QString>

class PasteKit;

// The text the clipboard studio's editor card edits, and the text actions offered for it: on the
// queue tab the queue draft, on every other tab the editor text.
namespace PasteEditing {

QString edited(const PasteKit& kit);
void setEdited(PasteKit& kit, const QString& text);

// The editor card's title and placeholder for the model's tab.
QString title(const PasteKit& kit);
QString placeholder(const PasteKit& kit);
// "12 characters": user-perceived characters.
QString characterCount(const QString& text);

// The text actions, for the menu button and the card's context menu alike; all but the import
// are disabled while the edited text is empty.
plat::MenuModel textOptions(PasteKit& kit);

// A snippet's text expanded now, with the user's full name.
QString expanded(const PasteSnippet& snippet);

inline const QString importTitle = QStringLiteral("Import clipboard text");
inline const QString copyAsTitle = QStringLiteral("Copy as");
inline const QString addTitle = QStringLiteral("Add to queue");
inline const QString eachLineTitle = QStringLiteral("Queue each line");
inline const QString snippetTitle = QStringLiteral("Create snippet…");

} // namespace PasteEditing
