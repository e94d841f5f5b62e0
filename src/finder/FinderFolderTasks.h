#pragma once

#include "finder/FinderContext.h"
#include "finder/FinderTask.h"

#include <QUrl>

// The folder tasks: new text files and folders, templates, moving or copying chosen items here,
// the clipboard saved as a file, and the folder in a new Finder window or a terminal. Each works
// in the folder it is given and never elsewhere. Throws FileActionError or the file system's error.
class FinderFolderTasks {
public:
    explicit FinderFolderTasks(const FinderContext& context) : m_context(context) {}

    // `newFile` and `newFolder`: a name is asked for, then the item is made.
    void createItem(FinderTask task, const QUrl& folder);
    // `fromTemplate`, `moveHere` and `copyHere`: chosen items are brought into the folder.
    void bringIn(FinderTask task, const QUrl& folder, const finder::Done& done);
    void pasteClipboard(const QUrl& folder);
    void openInNewWindow(const QUrl& folder);
    void openInTerminal(const QUrl& folder);

private:
    FinderContext m_context;
};
