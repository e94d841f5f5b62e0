/*
 * Runs the application's shell around Center: launch, menus, main window, status item clicks and
 * shutdown. `didFinishLaunching` sets the order, making its connections before Center starts. Menu
 * pages, reopen requests and Center's reveal signal lead into `show`, which gets the window from
 * `prepare` and raises it. The Dock icon follows that window: showing it makes the activation
 * policy regular if the Dock setting allows, while closing, minimizing or hiding returns it to
 * accessory.
 */
#include "app/QuorvaDelegate.h"

#include "app/Center.h"
#include "app/CenterKeys.h"
#include "app/Pages.h"
#include "app/Pref.h"
#include "audio/AudioKeys.h"
#include "capture/CaptureKeys.h"
#include "capture/CaptureModule.h"
#include "capture/NoteLink.h"
#include "platform/Application.h"
#include "platform/FirstFrame.h"
#include "platform/Process.h"
#include "platform/Screens.h"
#include "platform/Workspace.h"
#include "shell/MainWindowView.h"
#include "shell/QuickPanelPopoverView.h"
#include "utilities/ToolsKeys.h"
#include "workflows/StudioModule.h"

namespace {

// Compares first, so the many window and application events that end here don't set an unchanged
// policy again.
void setPolicy(plat::ActivationPolicy policy)
{
    auto& workspace = plat::Workspace::shared();
    if (workspace.activationPolicy() != policy)
        workspace.setActivationPolicy(policy);
}

} // namespace

// Reads the remembered settings before `didFinishLaunching` connects the signal that runs
// `updateSession`. Center is held by reference and must outlive the delegate.
QuorvaDelegate::QuorvaDelegate(Center& center)
    : m_model(center), m_lastIsland(Pref::defaults().boolean(CenterKeys::sessionIsland)),
      m_lastDuration(Pref::defaults().string(ToolsKeys::duration)),
      m_lastMuted(Pref::defaults().boolean(AudioKeys::preview))
{
}

QuorvaDelegate::~QuorvaDelegate()
{
    // `prepare` makes the window without naming an owner, so it is deleted here; if it is already
    // gone the QPointer is null and the delete does nothing.
    delete m_window;
}

void QuorvaDelegate::didFinishLaunching(const QStringList& arguments)
{
    m_background = plat::Process::launchedAsLoginItem() || arguments.contains(QStringLiteral("--background"));
    // A foreground launch with the Dock setting off starts as accessory too, just like a
    // background one.
    setPolicy(m_background || !Pref::defaults().boolean(CenterKeys::dockShow) ? plat::ActivationPolicy::accessory
                                                                              : plat::ActivationPolicy::regular);
    buildMainMenu();

    m_status = std::make_unique<plat::StatusItem>();
    m_status->setToolTip(QStringLiteral("Quorvantelis"));
    connect(m_status.get(), &plat::StatusItem::clicked, this, &QuorvaDelegate::statusPressed);
    connect(&plat::Screens::shared(), &plat::Screens::parametersChanged, this, &QuorvaDelegate::closePopover);

    auto& app = plat::Application::shared();
    // The application object keeps this provider, so it holds a QPointer and answers with an empty
    // menu once the delegate is gone.
    app.setDockMenuProvider(
        [self = QPointer<QuorvaDelegate>(this)] { return self ? self->dockMenu() : plat::MenuModel(); });
    connect(&app, &plat::Application::reopenRequested, this, &QuorvaDelegate::show);
    connect(&app, &plat::Application::willTerminate, this, &QuorvaDelegate::willTerminate);
    connect(&app, &plat::Application::didHide, this, [this] {
        m_model.studio().review.stop();
        setPolicy(plat::ActivationPolicy::accessory);
    });
    // The regular policy returns only for a window that is really on screen; a closed or minimized
    // one stays without a Dock icon.
    connect(&app, &plat::Application::didUnhide, this, [this] {
        if (m_window && m_window->isVisible() && !m_window->isMinimized())
            setActivationPolicyForWindow(true);
    });

    // Connected ahead of `start` below, so a request or settings change raised while Center starts
    // is already handled.
    connect(&m_model, &Center::revealRequested, this, &QuorvaDelegate::show);
    connect(&m_model, &Center::menuRequested, this, [this] {
        if (m_status)
            m_status->performClick();
    });
    // Every settings write may change the icon's marks and the HUD's session.
    connect(&m_model, &Center::settingChanged, this, [this] {
        icon();
        updateSession();
    });

    // The apps' permission answers redraw the permission screens: they wait for the first frame.
    m_model.holdAppChecks();
    m_model.start();
    icon();

    m_timer.setTolerance(maintenanceTolerance);
    // The timer is the delegate's own: its work ends with it.
    m_timer.start(maintenanceInterval, plat::Repeat::repeating, [this] {
        m_model.checkAccess(Center::Survey::whenDue);
        // The state marks also depend on audio state, which can change without a settings write,
        // so the icon is redrawn on each tick unless the indicator is off.
        if (Pref::defaults().string(AudioKeys::indicator) != QLatin1String("Off"))
            icon();
    });

    if (!m_background)
        show();
    m_model.resumeAfterRestart(m_background ? Center::Launch::background : Center::Launch::interactive);
    // Without a visible window there is no first frame to wait for, so the checks are released at
    // once; otherwise they would stay held.
    if (m_window && m_window->isVisible())
        plat::afterFirstFrame(*m_window, [this] { m_model.releaseAppChecks(); });
    else
        m_model.releaseAppChecks();
}

void QuorvaDelegate::buildMainMenu()
{
    plat::MenuModel application;
    application.add(plat::MenuItem::make(QStringLiteral("About Quorvantelis"), [this] { showAbout(); }));
    application.addSeparator();
    application.add(plat::MenuItem::make(
        QStringLiteral("Settings…"), [this] { settings(); }, QStringLiteral(",")));
    application.add(plat::MenuItem::make(
        QStringLiteral("Close Window"),
        [this] {
            if (m_window)
                m_window->close();
        },
        QStringLiteral("w")));
    application.add(plat::MenuItem::make(
        QStringLiteral("Quit Quorvantelis"), [] { plat::Application::shared().terminate(); }, QStringLiteral("q")));

    plat::MenuModel edit(QStringLiteral("Edit"));
    // Undo and Redo differ only in the case of the letter; on the Mac a capital key equivalent
    // includes Shift.
    const std::pair<const char*, const char*> editing[] = {{"Undo", "z"}, {"Redo", "Z"},  {"Cut", "x"},
                                                           {"Copy", "c"}, {"Paste", "v"}, {"Select All", "a"}};
    for (const auto& [title, key] : editing) {
        // The command is the title without its spaces: "Select All" is sent as "SelectAll".
        const QString command = QString::fromLatin1(title).remove(QLatin1Char(' '));
        edit.add(plat::MenuItem::make(
            QString::fromLatin1(title), [command] { MainWindowView::sendToFocusedControl(command); },
            QString::fromLatin1(key)));
    }
    plat::Application::shared().setMainMenu({application, edit});
}

MainWindowView& QuorvaDelegate::prepare()
{
    // The connections are made together with the window, once; making them on each `show` would
    // run every handler several times.
    if (!m_window) {
        m_window = new MainWindowView(m_model);
        // The window object is kept after closing, so what was under way in it is ended here
        // rather than left for the next `show`.
        connect(m_window, &MainWindowView::closing, this, [this] {
            m_model.studio().review.stop();
            m_model.dismissAccess();
            m_model.closeSetup();
            m_model.cancel();
            if (m_model.welcome())
                m_model.navigate(Pages::overview); // which also ends the welcome
            setActivationPolicyForWindow(false);
        });
        connect(m_window, &MainWindowView::miniaturized, this, [this] {
            m_model.studio().review.stop();
            setPolicy(plat::ActivationPolicy::accessory);
        });
        connect(m_window, &MainWindowView::deminiaturized, this, [this] {
            // Back from the Dock, but a hidden application stays without its Dock icon.
            setActivationPolicyForWindow(!plat::Workspace::shared().current().isHidden());
        });
    }
    return *m_window;
}

void QuorvaDelegate::setActivationPolicyForWindow(bool visible)
{
    setPolicy(visible && Pref::defaults().boolean(CenterKeys::dockShow) ? plat::ActivationPolicy::regular
                                                                        : plat::ActivationPolicy::accessory);
}

// The steps build on each other: the welcome is settled before the window is first made, the
// policy is set before the application is activated, and a hidden application or minimized window
// is restored before the window is raised.
void QuorvaDelegate::show()
{
    closePopover();
    m_model.showWelcomeIfNeeded();
    MainWindowView& window = prepare();
    setActivationPolicyForWindow(true);
    auto& workspace = plat::Workspace::shared();
    if (workspace.current().isHidden())
        workspace.current().unhide();
    workspace.activateSelf();
    if (window.isMinimized())
        window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
    window.setFocus();
}

void QuorvaDelegate::showAbout()
{
    // The page is chosen before the window is shown, here and in the page actions below, so the
    // window doesn't come up on the previous page first.
    m_model.navigate(Pages::about);
    show();
}

void QuorvaDelegate::permissions()
{
    m_model.navigate(Pages::permissions);
    show();
}

void QuorvaDelegate::settings()
{
    m_model.navigate(Pages::settings);
    show();
}

void QuorvaDelegate::categorySettings(const QVariant& title)
{
    // The menu value is untyped; anything but a string is ignored and the window stays as it is.
    if (title.typeId() != QMetaType::QString)
        return;
    m_model.navigate(title.toString());
    show();
}

plat::MenuModel QuorvaDelegate::dockMenu()
{
    // Built from the current pins on each call, so a change of pins needs no separate menu update.
    plat::MenuModel menu;
    for (const Feature& feature : m_model.pinned())
        append(feature, menu);
    menu.addSeparator();
    menu.add(plat::MenuItem::make(QStringLiteral("Permissions…"), [this] { permissions(); }));
    menu.add(plat::MenuItem::make(QStringLiteral("Settings…"), [this] { settings(); }));
    return menu;
}

void QuorvaDelegate::statusPressed(plat::StatusItem::Click click)
{
    // With the classic menu setting a left click opens the full menu as well, and the panel code
    // below is not reached.
    if (click == plat::StatusItem::Click::right || Pref::defaults().boolean(CenterKeys::menuClassic)) {
        closePopover(); // the menu takes the popover's place
        showFullMenu();
        return;
    }
    if (m_popover && m_popover->isVisible()) {
        closePopover(); // a second left click toggles the panel off
        return;
    }
    openPanel();
}

void QuorvaDelegate::openUrls(const QStringList& urls)
{
    // Note links go through this tool's gate; if the catalogue has no such tool, the whole list is
    // dropped.
    const auto notes = m_model.feature(CaptureKeys::appleNotes);
    if (!notes)
        return;
    for (const QString& url : urls) {
        // URLs that don't parse are skipped singly, so one of them doesn't stop the links after
        // it.
        if (!NoteLink::parse(url))
            continue;
        // `url` is captured by value because the action may run after the loop has moved on.
        m_model.gate(
            *notes, std::nullopt, [url](bool) { CaptureModule::openNote(url); }, QStringLiteral("Open note"));
    }
}

void QuorvaDelegate::willTerminate()
{
    // The HUD and the timer end before Center does, so no maintenance tick reaches a stopped
    // model.
    m_island.dismiss();
    m_timer.stop();
    m_model.stop();
}
