#pragma once

#include "app/Module.h"
#include "finder/FinderCut.h"
#include "finder/FinderTask.h"
#include "platform/AXElement.h"
#include "platform/AppleScript.h"
#include "platform/Services.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace plat {
class MenuModel;
}

// The Finder module: file tasks on Finder's selection, cut and paste of files, Finder keyboard and
// mouse behaviours, the Option-right-click menu and the Services provider. It reaches Finder only
// through the bridge below (scripts, the selection, the front folder, Accessibility reads).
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

    // The configuration dialog of a settings row ("finder.editor", "finder.terminal",
    // "finder.templates", "finder.favorites"); other ids do nothing. Throws FileActionError.
    void configure(const QString& id);
    // Runs a file task on the items given (or Finder's selection or front folder); reports its own errors.
    void invoke(FinderTask task, const QList<QUrl>& selection, bool current);
    // Fits Finder's columns a moment after navigation, while "finder.autoWidth" is on.
    void scheduleResize();

    // The module's open panel: the chosen items in the panel's order, empty when cancelled. Every
    // chosen item must lie within the file access scope, else FileActionError.
    enum class Choose { no, yes };
    static QList<QUrl> choose(const QString& message, Choose files, Choose folders, Choose multiple,
                              const std::optional<QStringList>& types = std::nullopt);

    // The bridge to Finder.
    static inline const QString finderBundle = QStringLiteral("com.apple.finder");
    // The running Finder, or none.
    static std::optional<plat::RunningApp> finder();
    // Runs the statements in a "tell" block to Finder; the result, or FileActionError with the message to show.
    static plat::AppleScript::Result script(const QString& statements);
    // Finder's selection in its order, every item within the file access scope (else the whole
    // selection is refused). Throws FileActionError.
    static QList<QUrl> selection();
    // The folder of the front Finder window, or the Desktop when none is open. Throws FileActionError.
    static QUrl currentFolder();
    // An attribute of the wanted type (QString, plat::AXElement or a list of elements); none for
    // any error or another type. Never throws.
    template <typename T> static std::optional<T> axValue(const plat::AXElement& element, const QString& attribute);
    // Whether a browsing keystroke in Finder should be taken over (the focus is on a list of files,
    // in a standard window without a sheet).
    static bool browsing(const plat::AXElement& application);
    // Whether the element is (inside) an item already selected in Finder's focused window.
    static bool selectedItem(const plat::AXElement& element, const plat::AXElement& application);
    // Whether a point (top-left screen coordinates) lies in Finder's sidebar.
    static bool sidebar(const QPointF& point);

    // Folders of Finder tabs closed with ⌘W since start, for reopening.
    QList<QUrl> closedTabs;
    FinderCut cut;
    // Whether the next mouse-up of a handled click is swallowed.
    bool suppressUp = false;
    // Files held by the task "Cut files" until they are pasted.
    QList<QUrl> heldFiles;

    // Installed by Center: adds the studio's actions to the Option-right-click menu for these files.
    std::function<void(plat::MenuModel& menu, const QStringList& files)> fillContext;
    // Installed by the permission gate: runs a file task on handed files once access allows it.
    std::function<void(const QString& id, Feature::Selection selection, std::function<void()> then)> authorize;
    // Installed by the permission gate: whether Finder may be asked for its selection.
    std::function<bool()> finderAuthorized;

    // How long after Finder became active the module looks at it.
    static constexpr double activationDelay = 0.2;

private:
    void showFinder();
    void createSpacer();
    void configurePath(const QString& id);
    void configureFavorites();
    void finderActivated(const plat::RunningApp& app);

    QMetaObject::Connection m_focusObserver;
    plat::Job m_pendingResize;
};

template <>
std::optional<QString> FinderModule::axValue<QString>(const plat::AXElement& element, const QString& attribute);
template <>
std::optional<plat::AXElement> FinderModule::axValue<plat::AXElement>(const plat::AXElement& element,
                                                                      const QString& attribute);
template <>
std::optional<std::vector<plat::AXElement>>
FinderModule::axValue<std::vector<plat::AXElement>>(const plat::AXElement& element, const QString& attribute);
