/*
 * Takes the process from argv to the event loop and decides on the way whether it becomes the
 * application at all. A relaunch helper start and a start that finds another instance running both
 * return early, before the simulated platform or the Center is set up here. Otherwise the platform
 * comes first, then the shared Center and the views attached to its modules, then the delegate,
 * which receives the launch and the links. The locals live on this stack frame until the event
 * loop returns, and the callbacks given to the instance borrow them.
 */
#include "app/App.h"

#include "app/Center.h"
#include "app/PerformCommand.h"
#include "app/PermissionRelaunch.h"
#include "app/QuorvaDelegate.h"
#include "app/SecondStart.h"
#include "capture/CaptureModule.h"
#include "capture/CaptureResultView.h"
#include "capture/ScrollCaptureControlsView.h"
#include "finder/FinderServices.h"
#include "input/InputLockView.h"
#include "input/InputModule.h"
#include "input/PointerHUDView.h"
#include "input/PointerModule.h"
#include "platform/Application.h"
#include "platform/ClipboardBridge.h"
#include "platform/FirstFrame.h"
#include "platform/Instance.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/Sim.h"
#include "platform/SimulatedMacView.h"
#include "platform/SystemSettingsView.h"
#include "platform/sim/Scenes.h"
#include "shell/kit/ApplicationLook.h"

#include <QApplication>
#include <QClipboard>
#include <QTextStream>

#include <memory>

namespace {
const char* const simulatedMacMark = "QUORVANTELIS_SIMULATED_MAC";
} // namespace

int runApplication(int argc, char** argv)
{
    // Copied before QApplication exists, because its constructor takes the options it recognises
    // out of argc and argv.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Handled ahead of the QApplication and the instance lock, so that a helper start needs
    // neither.
    if (PermissionRelaunch::handle(arguments))
        return 0;

    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("QUORVANTELIS_EXIT_AT_FIRST_FRAME"))
        plat::exitAtFirstFrame(QStringLiteral("mainWindow"));
    QApplication::setApplicationName(QStringLiteral("Quorvantelis"));
    QApplication::setQuitOnLastWindowClosed(false); // a menu-bar app lives on without windows
    ApplicationLook::install();

    // One process per home, for its whole life: taken before any stored file is read.
    plat::Instance instance;
    const QStringList urls = SecondStart::urls(arguments);
    if (!instance.acquire()) {
        // Another instance runs: hand it the links, or bring it forward; or say why none can.
        QTextStream err(stderr);
        return SecondStart::handOver(arguments, instance.lockProblem(), err);
    }
    if (!instance.listen())
        QTextStream(stderr) << "Quorvantelis could not open its socket; links and scripts will not reach it.\n";

    // The simulated stores get their files under the app's home, and the scene is laid out, before
    // Center::shared() below creates the modules, so that they come up on a complete system.
    plat::Sim::instance().privacy().persistTo(plat::Paths::appHome() + QStringLiteral("/SimulatedPrivacy.plist"));
    plat::Sim::instance().loginItem().persistTo(plat::Paths::appHome() + QStringLiteral("/SimulatedLoginItem"));
    plat::Sim::instance().systemSettings().setPresenter(&plat::SystemSettingsView::present);
    plat::scene::screensFromDesktop();
    plat::scene::plausibleMac();
    // The general pasteboard is the desktop's clipboard, for as long as the app runs.
    plat::ClipboardBridge clipboardBridge(plat::Pasteboard::general(), *QApplication::clipboard());
    plat::Services::declare(FinderServices::entries());
    plat::Application::shared().followDesktopActivation();
    Center& center = Center::shared();
    InputLockView::attach(center.input());
    PointerHUDView::attach(center.pointer().hud());
    CaptureResultView::attach(center.capture());
    ScrollCaptureControls::install();
    QuorvaDelegate delegate(center);
    instance.openUrls = [&delegate](const QStringList& opened) { delegate.openUrls(opened); };
    instance.reopen = [] { plat::Application::shared().reopen(); };
    instance.performTool = [&center, &instance](const QJsonValue& parameter) {
        return PerformCommand::perform(center, parameter, &instance);
    };
    delegate.didFinishLaunching(arguments);
    // The window stays open across the app's own relaunch: the new process inherits the mark.
    if (arguments.contains(QStringLiteral("--simulated-mac")))
        qputenv(simulatedMacMark, "1");
    if (qEnvironmentVariableIsSet(simulatedMacMark))
        plat::SimulatedMacView::present();
    // This start's own links wait until the delegate has finished launching, then take the same
    // openUrls road as links that reach the instance later.
    if (!urls.isEmpty())
        delegate.openUrls(urls);
    app.exec();
    return 0;
}
