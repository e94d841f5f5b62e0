#include "app/Launch.h"

#include "app/PerformClient.h"
#include "app/PermissionRelaunch.h"
#include "platform/FontPreload.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QTextStream>

namespace Launch {

namespace {

// The application's library file, without its platform's prefix and suffix.
const QString moduleName = QStringLiteral("quorvantelis-app");

} // namespace

int run(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!PermissionRelaunch::isHelper(arguments) && PerformClient::isRequest(arguments)) {
        QCoreApplication client(argc, argv);
        return PerformClient::run(arguments);
    }

    // Read while the module and the windowing libraries load, before the module's window asks.
    plat::FontPreload fonts;
    // Kept loaded for the rest of the process: the application's objects live in it.
    QLibrary application(QFileInfo(plat::Process::executablePath()).absolutePath() + QLatin1Char('/') + moduleName);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The module's references (thousands of them, from the vtables of its widget classes) are
    // looked up in its own libraries first, where they are, instead of through every library the
    // program started with. The sanitizers' runtimes refuse such a load.
    application.setLoadHints(QLibrary::DeepBindHint);
#endif
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(application.resolve(entryPoint));
    fonts.wait();
    if (!entry) {
        QTextStream(stderr) << "Quorvantelis could not load its application: " << application.errorString() << "\n";
        return 1;
    }
    return entry(argc, argv);
}

} // namespace Launch
