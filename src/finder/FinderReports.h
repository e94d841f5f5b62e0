#pragma once

#include "finder/FinderContext.h"
#include "finder/FinderTask.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// File information: the "File details" report, the one detail a task copies, and the comparison
// of files by content.
class FinderReports {
public:
    explicit FinderReports(const FinderContext& context) : m_context(context) {}

    // The "File details" text of the files (`info`), or the one detail a task copies. Throws
    // FileActionError or the file system's error.
    static QString details(const QList<QUrl>& urls, FinderTask task);
    // The pixel size of an image or a movie ("4032 × 3024"), upright; none when it cannot be measured.
    static std::optional<QString> dimensions(const QUrl& url);

    // `info`: the details shown in a report.
    void showDetails(const QList<QUrl>& items);
    // `dimensions`, `size`, `created`, `modified`, `added`, `appID` and `version`: the detail copied.
    static void copyDetail(FinderTask task, const QList<QUrl>& items);
    // Compares the files by content and shows the report, adding files while the user asks to.
    void compare(const QList<QUrl>& urls, finder::Done done);

private:
    void compareRound(QList<QUrl> urls, finder::Done done);

    FinderContext m_context;
};
