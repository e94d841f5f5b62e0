#pragma once

#include "app/Module.h"
#include "finder/FinderContext.h"
#include "finder/FinderTask.h"
#include "platform/Event.h"
#include "platform/Services.h"
#include "platform/Workspace.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace plat {
class MenuModel;
}
struct FinderFamilies;

// The Finder module: file tasks on Finder's selection, cut and paste of files, Finder keyboard and
// mouse behaviours, the Option-right-click menu and the Services provider. It keeps the lifecycle,
// the catalogue, the dispatch of tasks through the task table, the routing of events and its
// menu; the work itself is done by the task families it owns (FinderFamilies).
class FinderModule : public QObject, public Module, public plat::Services::Provider {
    Q_OBJECT

public:
    FinderModule();
    ~FinderModule() override;

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // The Services messages of the application's entries.
    std::optional<QString> serve(const QString& message, const plat::Pasteboard& pasteboard,
                                 const QString& userData) override;
    // The Services file entry: runs the task named by `userData` on the sent files, on the next turn.
    // The error text for the Services menu, or none.
    std::optional<QString> quorvaFiles(const plat::Pasteboard& pasteboard, const QString& userData);
    // The Services link entry: opens or copies the web links of the sent text, on the next turn.
    std::optional<QString> quorvaLinks(const plat::Pasteboard& pasteboard, const QString& userData);
    std::optional<QString> quorvaContext(const plat::Pasteboard& pasteboard, const QString& userData);
    // At most this many links are opened at once.
    static constexpr int linkLimit = 25;

    // How a task's work ends: no failure, or the failure to show.
    using Done = finder::Done;

    // The entry for file tasks started outside the module: passes the permission gate, then dispatches.
    void invokeSelection(FinderTask task, const QList<QUrl>& urls);
    // Runs a file task on the items given (or Finder's selection or front folder); reports its own
    // errors in one alert titled with the task. `current`: a keystroke in Finder's front window.
    void invoke(FinderTask task, const QList<QUrl>& selection, bool current);
    // The tasks' own work, handed to their families through the task table, in a folder (the
    // folder tasks) or on items (every task of target `items`); other tasks end at once. `done` is
    // called once, on the main thread, with the failure to show or none (also when the user cancelled).
    virtual void perform(FinderTask task, const QUrl& folder, Done done);
    virtual void perform(FinderTask task, const QList<QUrl>& items, Done done);

    // The Option-right-click menu of file tasks for Finder's selection, at a point in the screens'
    // bottom-left coordinates; returns once it closed.
    void showMenu(const QPointF& at);
    // That menu for the selection, as it would open now.
    plat::MenuModel menu(const QList<QUrl>& selection);
    // A longer menu header keeps its first `menuHeaderLength` - 3 characters and "…".
    static constexpr int menuHeaderLength = 68;
    // At most this many favourite folders are offered in the menu.
    static constexpr int favoriteLimit = 5;

    // How long after Finder became active the module looks at it.
    static constexpr double activationDelay = 0.2;

    // The task families the module owns, for the tests that drive one of them directly.
    FinderFamilies& families() { return *m_families; }

    // Installed by Center: adds the studio's actions to the Option-right-click menu for these files.
    std::function<void(plat::MenuModel& menu, const QStringList& files)> fillContext;
    // Installed by Center: the studio's answer to the Services entry for any selection (an error
    // text, or none once the selection was taken).
    std::function<std::optional<QString>(const plat::Pasteboard& pasteboard)> takeSelection;
    // Installed by the permission gate: runs a file task on handed files once access allows it.
    std::function<void(const QString& id, Feature::Selection selection, std::function<void()> then)> authorize;
    // Installed by the permission gate: whether Finder may be asked for its selection.
    std::function<bool()> finderAuthorized;

private:
    void dispatch(FinderTask task, const QList<QUrl>& selection, bool current, Done done);
    void dispatchItems(FinderTask task, QList<QUrl> items, const Done& done);
    void openLinks(const QList<QUrl>& links, const QString& userData);
    void showFinder();
    void createSpacer();
    void finderActivated(const plat::RunningApp& app);

    QMetaObject::Connection m_focusObserver;
    std::unique_ptr<FinderFamilies> m_families;
};
