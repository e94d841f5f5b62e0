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
#include "platform/FirstFrame.h"
#include "platform/Instance.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "platform/SystemSettingsView.h"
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

// What a start that reached no instance, or the wrong one, says.
QString problem(plat::Instance::Outcome outcome)
{
    switch (outcome) {
    case plat::Instance::Outcome::notRunning:
        return QStringLiteral("Quorvantelis is not running.");
    case plat::Instance::Outcome::noAnswer:
        return QStringLiteral("Quorvantelis did not answer in time.");
    case plat::Instance::Outcome::foreign:
        return QStringLiteral("Quorvantelis’s socket belongs to someone else; nothing was sent.");
    case plat::Instance::Outcome::answered:
        break;
    }
    return {};
}

// `quorvantelis --perform-tool <id>`: asks the running instance and prints its answer.
int performAsClient(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(performFlag);
    const QJsonValue parameter = at + 1 < arguments.size() ? QJsonValue(arguments[at + 1]) : QJsonValue();
    QTextStream out(stdout), err(stderr);
    const auto exchange = plat::Instance::send({{QStringLiteral("performTool"), parameter}});
    if (exchange.outcome != plat::Instance::Outcome::answered) {
        err << problem(exchange.outcome) << "\n";
        return exchange.outcome == plat::Instance::Outcome::foreign ? 3 : 2;
    }
    const QJsonObject& reply = exchange.reply;
    const int error = reply.value(QStringLiteral("errorNumber")).toInt();
    if (error != 0) {
        const QString message = reply.value(QStringLiteral("errorMessage")).toString();
        err << "error " << error << (message.isEmpty() ? QString() : QStringLiteral(": ") + message) << "\n";
        return 1;
    }
    const QJsonValue result = reply.value(QStringLiteral("result"));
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
    if (qEnvironmentVariableIsSet("QUORVANTELIS_EXIT_AT_FIRST_FRAME"))
        plat::exitAtFirstFrame(QStringLiteral("mainWindow"));
    QApplication::setApplicationName(QStringLiteral("Quorvantelis"));
    QApplication::setQuitOnLastWindowClosed(false); // a menu-bar app lives on without windows
    ApplicationLook::install();

    // One process per home, for its whole life: taken before any stored file is read.
    plat::Instance instance;
    const QStringList urls = urlsIn(arguments);
    if (!instance.acquire()) {
        // Another instance runs: hand it the links.
        if (!urls.isEmpty()) {
            const auto exchange = plat::Instance::send({{QStringLiteral("urls"), QJsonArray::fromStringList(urls)}});
            if (exchange.outcome != plat::Instance::Outcome::answered)
                QTextStream(stderr) << problem(exchange.outcome) << "\n";
        }
        return 0;
    }
    if (!instance.listen())
        QTextStream(stderr) << "Quorvantelis could not open its socket; links and scripts will not reach it.\n";

    plat::Sim::instance().privacy().persistTo(plat::Paths::appHome() + QStringLiteral("/SimulatedPrivacy.plist"));
    plat::Sim::instance().systemSettings().setPresenter(&plat::SystemSettingsView::present);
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
