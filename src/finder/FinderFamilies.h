#pragma once

#include "finder/FinderBehaviours.h"
#include "finder/FinderBridge.h"
#include "finder/FinderColumns.h"
#include "finder/FinderConfiguration.h"
#include "finder/FinderContext.h"
#include "finder/FinderCopyTasks.h"
#include "finder/FinderCutKeys.h"
#include "finder/FinderFolderTasks.h"
#include "finder/FinderImageTasks.h"
#include "finder/FinderManageTasks.h"
#include "finder/FinderOrganizeTasks.h"
#include "finder/FinderPrompts.h"
#include "finder/FinderReports.h"
#include "finder/FinderResults.h"
#include "finder/FinderSharingTasks.h"
#include "finder/FinderTransfer.h"
#include "finder/FinderWindowTasks.h"

#include <QPointF>

#include <functional>

// The task families of the Finder module and what they share, built once by the module and living
// as long as it does. The task table (FinderTaskTable) hands each task to one of them.
struct FinderFamilies {
    // `owner` is the module; `finderAuthorized` its installed gate; `showMenu` and `runInFront`
    // reach back to it for the behaviours that open its menu or run a task on the front window.
    FinderFamilies(QObject& owner, const std::function<bool()>& finderAuthorized,
                   std::function<void(const QPointF& at)> showMenu, std::function<void(FinderTask)> runInFront);
    FinderFamilies(const FinderFamilies&) = delete;
    FinderFamilies& operator=(const FinderFamilies&) = delete;

    // Forgets what the families hold in memory: held files, closed tabs, the cut and a fit to come.
    void forget();

    FinderBridge bridge;
    FinderPrompts prompts;
    FinderResults results;
    FinderTransfer transfers;
    FinderContext context;

    FinderConfiguration configuration;
    FinderFolderTasks folders;
    FinderOrganizeTasks organize;
    FinderCopyTasks copies;
    FinderManageTasks manage;
    FinderImageTasks images;
    FinderSharingTasks sharing;
    FinderReports reports;
    FinderWindowTasks window;
    FinderColumns columns;
    FinderBehaviours behaviours;
    FinderCutKeys cutKeys;
};
