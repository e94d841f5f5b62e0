#include "app/App.h"

#include "app/Center.h"
#include "app/PerformCommand.h"
#include "app/PermissionRelaunch.h"
#include "app/QuorvaDelegate.h"
#include "input/InputLockView.h"
#include "input/InputModule.h"
#include "input/PointerHUDView.h"
#include "input/PointerModule.h"
#include "platform/Application.h"
#include "platform/Instance.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"
#include "shell/kit/ApplicationLook.h"

#include <QApplication>
#include <QJsonArray>
#include <QTextStream>

#include <memory>

namespace {

const QString performFlag = QStringLiteral("--perform-tool");
const QString scheme = QStringLiteral("quorvantelis:");

QStringList urlsIn(const QStringList& arguments)
{
    QStringList urls;
    for (const QString& argument : arguments.mid(1))
        if (argument.startsWith(scheme, Qt::CaseInsensitive))
            urls.append(argument);
    return urls;
}

// `quorvantelis --perform-tool <id>`: asks the running instance and prints its answer.
int performAsClient(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(performFlag);
    const QJsonValue parameter = at + 1 < arguments.size() ? QJsonValue(arguments[at + 1]) : QJsonValue();
    QTextStream out(stdout), err(stderr);
    const auto reply = plat::Instance::send({{QStringLiteral("performTool"), parameter}});
    if (!reply) {
        err << "Quorvantelis is not running.\n";
        return 2;
    }
    const int error = reply->value(QStringLiteral("errorNumber")).toInt();
    if (error != 0) {
        err << "error " << error << "\n";
        return 1;
    }
    const QJsonValue result = reply->value(QStringLiteral("result"));
    out << (result.isBool() ? (result.toBool() ? "true" : "false") : "") << "\n";
    return 0;
}

} // namespace

int runApplication(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (PermissionRelaunch::handle(arguments))
        return 0;

    if (arguments.contains(performFlag)) {
        QCoreApplication client(argc, argv);
        return performAsClient(arguments);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvantelis"));
    QApplication::setQuitOnLastWindowClosed(false); // a menu-bar app lives on without windows
    ApplicationLook::install();

    plat::Instance instance;
    const QStringList urls = urlsIn(arguments);
    if (!instance.listen()) {
        // Another instance runs: hand it the links, or ask it to come forward.
        if (!urls.isEmpty())
            plat::Instance::send({{QStringLiteral("urls"), QJsonArray::fromStringList(urls)}});
        return 0;
    }

    plat::Sim::instance().privacy().persistTo(plat::Paths::appHome() + QStringLiteral("/SimulatedPrivacy.plist"));
    plat::scene::screensFromDesktop();
    plat::scene::plausibleMac();
    plat::Application::shared().followDesktopActivation();
    Center& center = Center::shared();
    InputLockView::attach(center.input());
    PointerHUDView::attach(center.pointer().hud());
    QuorvaDelegate delegate(center);
    instance.openUrls = [&delegate](const QStringList& opened) { delegate.openUrls(opened); };
    instance.performTool = [&center](const QJsonValue& parameter) {
        return PerformCommand::perform(center, parameter);
    };
    delegate.didFinishLaunching(arguments);
    if (!urls.isEmpty())
        delegate.openUrls(urls);
    app.exec();
    return 0;
}
