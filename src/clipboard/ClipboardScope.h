#pragma once

#include <QStringList>

// The privacy filter over the type identifiers the general pasteboard announces: whether it holds
// private content (password managers, concealed or transient items), and whether it may be read at
// all as ordinary text or image data. Every reader of pasteboard content asks first and reads
// nothing when the answer forbids it. Pure; any thread may call it.
namespace ClipboardScope {

// True when any type, lower-cased, names private or transient content.
bool isPrivate(const QStringList& types);
// True when the pasteboard may be read as ordinary content: nothing private, and no URL, file URL,
// file-name list or web location among the types (an empty list may be read).
bool mayRead(const QStringList& types);

} // namespace ClipboardScope
