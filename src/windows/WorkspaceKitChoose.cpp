// Adding applications and folders to the selected profile from an open panel.

#include "windows/WorkspaceKit.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "platform/Bundle.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString outsideScope = QStringLiteral("This location is outside Quorvantelis’s file access scope.");
const QString anotherApp = QStringLiteral("Choose another installed app.");

} // namespace

// Apps and folders share one panel setup and differ in what can be picked and where it starts. A
// panel that yields no response leaves the profile untouched; otherwise add does the checking and
// storing.
void WorkspaceKit::choose(Adding adding)
{
    plat::OpenPanel panel;
    panel.multiple = true;
    panel.files = adding == Adding::apps;
    panel.folders = adding == Adding::folders;
    if (adding == Adding::apps) {
        panel.contentTypes = {plat::applicationBundle};
        panel.startFolder = plat::Paths::applications();
        panel.message = QStringLiteral("Add apps");
    } else {
        panel.startFolder = plat::Paths::home();
        panel.message = QStringLiteral("Add folders");
    }
    const plat::PanelResponse chosen = plat::Dialogs::runOpenPanel(panel);
    if (!chosen)
        return;
    add(adding, *chosen);
}

void WorkspaceKit::add(Adding adding, const QStringList& paths)
{
    // The profile is looked up anew for each path, because setPresets replaces m_presets and would
    // leave an earlier iterator dangling.
    auto profile = [this] {
        return std::find_if(m_presets.begin(), m_presets.end(),
                            [&](const WorkspacePreset& p) { return p.id == m_selected; });
    };
    if (profile() == m_presets.end())
        return;
    const QString own = plat::Workspace::shared().current().bundleIdentifier();
    try {
        for (const QString& path : paths) {
            const QUrl url = QUrl::fromLocalFile(path);
            try {
                // Whatever reason the check gives for refusing, the user sees the one scope
                // message.
                QVFiles::check(url, QVFiles::AllowLink::no);
            } catch (const FileActionError&) {
                throw FileActionError(outsideScope);
            }
            // Each addition is stored on its own, so what came before an error stays added.
            const auto at = profile();
            if (at == m_presets.end())
                return;
            WorkspacePreset changed = *at;
            if (adding == Adding::apps) {
                const auto identifier = plat::Bundle::identifier(path);
                // A bundle without an identifier cannot be matched to a running app later, and
                // this application must not list itself. The throw leaves the loop, so later paths
                // are not tried.
                if (!identifier || identifier->isEmpty() || *identifier == own)
                    throw FileActionError(anotherApp);
                // A duplicate is passed over without a message, and the remaining paths still get
                // their turn.
                if (std::any_of(changed.apps.begin(), changed.apps.end(),
                                [&](const WorkspaceApp& app) { return app.id == *identifier; }))
                    continue;
                WorkspaceApp app;
                app.id = *identifier;
                // cleanPath drops a trailing slash, which would otherwise leave an empty file
                // name. Only the last suffix is cut, so "/Applications/Tool 2.1.app/" gives "Tool
                // 2.1".
                app.name = QFileInfo(QDir::cleanPath(path)).completeBaseName();
                changed.apps.push_back(app);
            } else {
                const QUrl folder = QVFiles::directory(url);
                // The comparison uses the URL that directory returned, the same form that is
                // stored.
                if (std::find(changed.folders.begin(), changed.folders.end(), folder) != changed.folders.end())
                    continue;
                changed.folders.push_back(folder);
            }
            std::vector<WorkspacePreset> list = m_presets;
            // The list is a copy of m_presets made while the iterator is still valid, so the
            // offset points to the same profile in both.
            list[size_t(at - m_presets.begin())] = std::move(changed);
            setPresets(std::move(list));
        }
    } catch (const FileActionError& error) {
        report(error.localizedDescription(), true);
    }
}
