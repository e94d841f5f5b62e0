#pragma once

#include "finder/FinderTask.h"

#include <QList>
#include <QUrl>

// The app, repository and link tasks: App Store pages and links of applications, the root of a
// Git working copy, a file's page on GitHub, symbolic links beside items and the targets of links
// and aliases. They keep no state. Throws FileActionError or the file system's error.
class FinderLinkTasks {
public:
    // `appStore` opens the first app's store page; `appStoreLink` copies every app's link.
    static void appStore(FinderTask task, const QList<QUrl>& items);
    static void openGitRoot(const QList<QUrl>& items);
    static void openOnGitHub(const QList<QUrl>& items);
    static void makeLinks(const QList<QUrl>& items);
    static void revealTargets(const QList<QUrl>& items);
};
