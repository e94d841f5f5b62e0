#pragma once

#include "finder/FinderContext.h"
#include "finder/FinderTask.h"
#include "platform/Sharing.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

// The sending tasks: sharing through a service the user picks, AirDrop or a new e-mail, and
// passing the items to a Shortcut through the "shortcuts" command-line tool. Throws FileActionError.
class FinderSharingTasks {
public:
    explicit FinderSharingTasks(const FinderContext& context) : m_context(context) {}

    // The system's tool that runs Shortcuts.
    static inline const QString shortcutsTool = QStringLiteral("/usr/bin/shortcuts");
    // The sharing services for the files, without the ones the settings hide.
    static std::vector<plat::SharingService> filteredServices(const QList<QUrl>& urls);

    // Whether the service's recipient field gets the focus once it started (AirDrop's does).
    enum class Recipient { leave, focus };
    // Starts the service on the items, which becomes `shareService`.
    void startSharing(const plat::SharingService& service, const QList<QUrl>& items, Recipient recipient);
    // `share`: a service picked from `filteredServices`.
    void share(const QList<QUrl>& items);
    // `airDrop` or `mail`.
    void shareNamed(FinderTask task, const QList<QUrl>& items);
    void runShortcut(const QList<QUrl>& items, const finder::Done& done);

    // The sharing service last started; a new start replaces it.
    const std::optional<plat::SharingService>& shareService() const { return m_shareService; }

private:
    FinderContext m_context;
    std::optional<plat::SharingService> m_shareService;
};
