#pragma once

#include <QString>

// The Finder module's tool ids and setting keys (Finder behaviours and file actions), declared
// once. A toggle's or choice's id is also the key its value is stored under.
namespace FinderKeys {

inline const QString menu = QStringLiteral("finder.menu");
inline const QString cut = QStringLiteral("finder.cut");
inline const QString open = QStringLiteral("finder.open");
inline const QString reopen = QStringLiteral("finder.reopen");
inline const QString newText = QStringLiteral("finder.new");
inline const QString deleteKey = QStringLiteral("finder.delete");
inline const QString pasteFile = QStringLiteral("finder.pasteFile");
inline const QString escape = QStringLiteral("finder.escape");
inline const QString quit = QStringLiteral("finder.quit");
inline const QString ext = QStringLiteral("finder.ext");
inline const QString autoOpen = QStringLiteral("finder.autoOpen");
inline const QString editor = QStringLiteral("finder.editor");
inline const QString pasteFormat = QStringLiteral("finder.pasteFormat");
inline const QString templates = QStringLiteral("finder.templates");
inline const QString favorites = QStringLiteral("finder.favorites");
inline const QString terminal = QStringLiteral("finder.terminal");
inline const QString middle = QStringLiteral("finder.middle");
inline const QString autoWidth = QStringLiteral("finder.autoWidth");
inline const QString newOnFocus = QStringLiteral("finder.newOnFocus");
inline const QString show = QStringLiteral("finder.show");
inline const QString spacer = QStringLiteral("finder.spacer");

// The file tasks' ids ("files." + the task's case name, see FinderTask) that other modules name.

// The user data of the Services entries that open or copy the web links in sent text.
inline const QString filesOpenURLs = QStringLiteral("files.openURLs");
inline const QString filesCopyURLs = QStringLiteral("files.copyURLs");

inline const QString filesNewFile = QStringLiteral("files.newFile");
inline const QString filesNewFolder = QStringLiteral("files.newFolder");
inline const QString filesFromTemplate = QStringLiteral("files.fromTemplate");
inline const QString filesPasteFile = QStringLiteral("files.pasteFile");
inline const QString filesNewWindow = QStringLiteral("files.newWindow");
inline const QString filesTerminal = QStringLiteral("files.terminal");
inline const QString filesInvert = QStringLiteral("files.invert");
inline const QString filesHidden = QStringLiteral("files.hidden");
inline const QString filesPaste = QStringLiteral("files.paste");
inline const QString filesMove = QStringLiteral("files.move");
inline const QString filesMoveHere = QStringLiteral("files.moveHere");
inline const QString filesCopyHere = QStringLiteral("files.copyHere");
inline const QString filesPath = QStringLiteral("files.path");
inline const QString filesNames = QStringLiteral("files.names");
inline const QString filesShare = QStringLiteral("files.share");
inline const QString filesPrintFiles = QStringLiteral("files.printFiles");
inline const QString filesTrash = QStringLiteral("files.trash");
inline const QString filesDelete = QStringLiteral("files.delete");

} // namespace FinderKeys
