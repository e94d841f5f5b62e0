#pragma once

#include "finder/FinderContext.h"
#include "finder/FinderTask.h"

#include <QList>
#include <QUrl>

// The copy tasks: paths, file URLs, Markdown links, names, text contents, folder trees and
// checksums of the items, put on the pasteboard as one plain text, one line per item.
class FinderCopyTasks {
public:
    explicit FinderCopyTasks(const FinderContext& context) : m_context(context) {}

    // What one line of `copyLines` says about its item.
    enum class Line { path, fileURL, markdown, name };
    void copyLines(Line line, const QList<QUrl>& items, const finder::Done& done);
    // `text` (the files' text) or `tree` (a diagram of the folders), read in the background.
    void copyContents(FinderTask task, const QList<QUrl>& items, const finder::Done& done);
    void copyChecksum(const QList<QUrl>& items, const finder::Done& done);

private:
    FinderContext m_context;
};
