#pragma once

#include "app/Module.h"
#include "finder/FinderCut.h"
#include "finder/FinderTask.h"
#include "finder/QVFiles.h"
#include "platform/AXElement.h"
#include "platform/AppleScript.h"
#include "platform/Event.h"
#include "platform/Services.h"
#include "platform/Sharing.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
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
    // The Services file entry: runs the task named by `userData` on the sent files, on the next turn.
    // The error text for the Services menu, or none.
    std::optional<QString> quorvaFiles(const plat::Pasteboard& pasteboard, const QString& userData);
    // The Services link entry: opens or copies the web links of the sent text, on the next turn.
    std::optional<QString> quorvaLinks(const plat::Pasteboard& pasteboard, const QString& userData);
    // At most this many links are opened at once.
    static constexpr int linkLimit = 25;

    // How a task's work ends: no failure, or the failure to show.
    using Done = std::function<void(std::exception_ptr failure)>;

    // The entry for file tasks started outside the module: passes the permission gate, then dispatches.
    void invokeSelection(FinderTask task, const QList<QUrl>& urls);
    // Runs a file task on the items given (or Finder's selection or front folder); reports its own
    // errors in one alert titled with the task. `current`: a keystroke in Finder's front window.
    void invoke(FinderTask task, const QList<QUrl>& selection, bool current);
    // The text of a failure for the user.
    static QString message(const std::exception_ptr& failure);
    // The one alert of a failed task: titled with the task, the failure's text below.
    static void showFailure(const QString& title, const std::exception_ptr& failure);
    // The tasks' own work, in a folder (the folder tasks) or on items (every task of target
    // `items`); other tasks end at once. `done` is called once, on the main thread, with the
    // failure to show or none (also when the user cancelled).
    virtual void perform(FinderTask task, const QUrl& folder, Done done);
    virtual void perform(FinderTask task, const QList<QUrl>& items, Done done);

    // Shared mechanics of the task families (FinderModuleMechanics.cpp; background work is
    // `finder::inBackground`, choosing items is `choose`).
    // A modal alert titled `title` with a pop-up of `titles` (the first selected) and the buttons
    // `action` and "Cancel": the index chosen, or none when cancelled.
    static std::optional<int> pick(const QString& title, const QStringList& titles, const QString& action);
    // Replaces the general pasteboard's contents with the text, as plain text.
    static void copyToPasteboard(const QString& text);
    // Finder comes forward with the items selected (the first `revealLimit` of them).
    static void reveal(const QList<QUrl>& urls);
    // A transfer's end handed on as a task's end: whether anything moved does not matter to it.
    static std::function<void(bool, std::exception_ptr)> ending(Done done);

    // Opens the files with the application at `application`; a failure is shown in an alert.
    void launch(const QList<QUrl>& urls, const QUrl& application);
    // What happens to an item just made: opened (when allowed and "finder.autoOpen" is on) or revealed.
    enum class MayOpen { no, yes };
    void created(const QUrl& url, MayOpen mayOpen);
    // The sharing services for the files, without the ones the settings hide.
    static std::vector<plat::SharingService> filteredServices(const QList<QUrl>& urls);

    // Moves or copies the selection into `to`: plans in the background, asks before a move,
    // transfers in the background and shows the result. `done` gets whether anything was moved
    // or copied, or the failure.
    using Transferred = std::function<void(bool transferred, std::exception_ptr failure)>;
    void transfer(const QList<QUrl>& selection, const QUrl& to, QVFiles::Operation operation, QVFiles::Naming naming,
                  Transferred done);
    // At most this many targets of a transfer are shown in Finder.
    static constexpr int revealLimit = 100;

    // File information: the "File details" text of the files, or the one detail a task copies.
    // Throws FileActionError or the file system's error.
    QString details(const QList<QUrl>& urls, FinderTask task);
    // The pixel size of an image or a movie ("4032 × 3024"), upright; none when it cannot be measured.
    static std::optional<QString> dimensions(const QUrl& url);
    // Compares the files by content and shows the report, adding files while the user asks to.
    void compare(const QList<QUrl>& urls, Done done);
    // A scrollable report with "Done", "Copy report" and, with `more`, "Add files…"; true only when
    // "Add files…" was chosen.
    enum class More { no, yes };
    static bool report(const QString& title, const QString& body, More more);
    // A one-line question; the trimmed answer, or none when cancelled.
    static std::optional<QString> input(const QString& title, const QString& message, const QString& value,
                                        const QString& label);

    // Changes the items in place (lock, unlock, touch, executable, lower, printFiles, trash,
    // delete): refuses protected locations (and, for delete, folders) before anything else, asks
    // once for all the items, then changes them in order. The first failure stops it, leaving the
    // earlier items changed. Throws FileActionError or the file system's or Finder's error.
    void modify(FinderTask task, const QList<QUrl>& urls);
    // Whether a path, its links resolved and standardized, is one of the system's own locations
    // that no task changes: the disk, its top folders, the home folder, what lies in the system's
    // folders, and this application itself.
    static bool isProtected(const QString& resolvedPath);
    // The Finder label colours, in the chooser's order; the position is the label number.
    static const QStringList labelColors;

    // ⌘X and ⌘V in Finder or ForkLift (a key-down of X or V, any modifiers): a native cut and paste
    // of files, or a paste of the clipboard as a file. True swallows the key.
    bool handleTransfer(const plat::Event& event, const plat::RunningApp& application, FinderCut::Manager manager);
    // The Delete key's "Go back": Finder's Back, then the folder left is selected in its parent.
    void navigateBack(const plat::RunningApp& application, const plat::AXElement& ax);
    // When the copy asked for by ⌘X is looked for on the pasteboard, in seconds after ⌘X.
    static constexpr double cutChecks[] = {0.03, 0.1, 0.25, 0.5};
    // At most this many closed folders are remembered for ⇧⌘T.
    static constexpr int closedTabLimit = 20;
    // Finder needs a moment to open the new tab, and to go back, before it is steered.
    static constexpr double reopenDelay = 0.2;
    static constexpr double selectBackDelay = 0.22;

    // The Option-right-click menu of file tasks for Finder's selection, at a point in the screens'
    // bottom-left coordinates; returns once it closed.
    void showMenu(const QPointF& at);
    // That menu for the selection, as it would open now.
    plat::MenuModel menu(const QList<QUrl>& selection);
    // A longer menu header keeps its first `menuHeaderLength` - 3 characters and "…".
    static constexpr int menuHeaderLength = 68;
    // At most this many favourite folders are offered in the menu.
    static constexpr int favoriteLimit = 5;

    // Fits Finder's columns a moment after navigation, while "finder.autoWidth" is on.
    void scheduleResize();
    // Fits every column of the front Finder window to its longest visible name. Throws FileActionError.
    void resize();
    // The width a column of names this wide gets.
    static double fittedWidth(double nameWidth);
    // Measures a name as Finder draws it (the 13-point system font); tests may measure otherwise.
    std::function<double(const QString& name)> measure;

    // The module's open panel: the chosen items in the panel's order, empty when cancelled. Every
    // chosen item must lie within the file access scope, else FileActionError.
    enum class Choose { no, yes };
    // `startFolder`: where the panel opens (empty: where the system puts it).
    static QList<QUrl> choose(const QString& message, Choose files, Choose folders, Choose multiple,
                              const std::optional<QStringList>& types = std::nullopt,
                              const QString& startFolder = QString());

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
    // The element at a point (top-left screen coordinates) in whichever application is there,
    // asked with the short time-out of every read made inside the event tap; none when nothing
    // is there or the application does not answer in time.
    static std::optional<plat::AXElement> elementAt(const QPointF& point);

    // The sharing service last started; a new start replaces it.
    std::optional<plat::SharingService> shareService;
    // The system's tool that runs Shortcuts.
    static inline const QString shortcutsTool = QStringLiteral("/usr/bin/shortcuts");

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
    // How long after Finder was brought forward the hidden-files keystroke is sent.
    static constexpr double hiddenKeyDelay = 0.2;

    // At most this many nested items are gathered by "Flatten folder".
    static constexpr int flattenLimit = 5000;

private:
    // Organize tasks (FinderModuleOrganize.cpp).
    void openWith(const QList<QUrl>& items, const Done& done);
    void moveOrCopy(FinderTask task, const QList<QUrl>& items, const Done& done);
    void moveOrCopyToFavorite(FinderTask task, const QList<QUrl>& items, const Done& done);
    void combine(const QList<QUrl>& items, const Done& done);
    void flatten(const QList<QUrl>& items, const Done& done);
    // Copy tasks (FinderModuleCopy.cpp).
    void copyLines(FinderTask task, const QList<QUrl>& items, const Done& done);
    void copyContents(FinderTask task, const QList<QUrl>& items, const Done& done);
    void copyChecksum(const QList<QUrl>& items, const Done& done);
    // App, repository and link tasks (FinderModuleLinks.cpp).
    void appStore(FinderTask task, const QList<QUrl>& items);
    void makeLinks(const QList<QUrl>& items);
    void revealTargets(const QList<QUrl>& items);
    // Image and naming tasks (FinderModuleImages.cpp).
    struct Naming;
    void stripCopies(FinderTask task, const QList<QUrl>& items, const Done& done);
    void copyCodes(const QList<QUrl>& items, const Done& done);
    void aiName(const QList<QUrl>& items, const Done& done);
    void nameNext(std::shared_ptr<Naming> naming, const Done& done);
    void renamePlanned(const QVFiles::Plan& plan, const Done& done);
    // Sharing and Shortcut tasks (FinderModuleSharing.cpp).
    enum class Recipient { leave, focus };
    void startSharing(const plat::SharingService& service, const QList<QUrl>& items, Recipient recipient);
    void share(const QList<QUrl>& items);
    void shareNamed(FinderTask task, const QList<QUrl>& items);
    void runShortcut(const QList<QUrl>& items, const Done& done);
    // The folder label task (FinderModuleManage.cpp).
    void setColor(const QList<QUrl>& items);
    // Folder tasks (FinderModuleFolder.cpp).
    void createItem(FinderTask task, const QUrl& folder);
    void bringIn(FinderTask task, const QUrl& folder, const Done& done);
    void pasteClipboard(const QUrl& folder);
    void openInNewWindow(const QUrl& folder);
    void openInTerminal(const QUrl& folder);
    void pasteHeld(const QUrl& folder, const Done& done);

    // Finder's keyboard and mouse behaviours (FinderModuleKeys.cpp) and the cut (FinderModuleCut.cpp).
    bool handleKey(const plat::Event& event, const plat::RunningApp& application);
    bool handleMenuClick(const plat::Event& event, const plat::RunningApp& application);
    bool handleMiddleClick(const plat::Event& event);
    void closeTab(const plat::AXElement& window);
    void reopen(const QUrl& folder);
    void closeFinderWindows();
    void selectFolderLeft(const plat::RunningApp& application, const plat::AXElement& ax, const plat::AXElement& window,
                          const QUrl& previous);
    void checkCut(const QUuid& ticket, const plat::RunningApp& application, double delay);
    void pasteAsFile(qint64 changeCount);

    double nameWidth(const QString& name) const;
    void dispatch(FinderTask task, const QList<QUrl>& selection, bool current, Done done);
    void dispatchItems(FinderTask task, QList<QUrl> items, const Done& done);
    void openLinks(const QList<QUrl>& links, const QString& userData);
    void compareRound(QList<QUrl> urls, Done done);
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
