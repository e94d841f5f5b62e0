/*
 * Finds the media library, opens it and hands out its function table. `table` tries the program's
 * folder first, then the build's path if one was compiled in, and keeps the first module that
 * `load` accepts.
 */
#include "platform/MediaModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <dlfcn.h>

#include <mutex>

namespace plat::MediaModule {

namespace {

const char* const fileName = "libquorva-media.so";

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // `applicationDirPath` needs an application object; without one, Linux's link to the running
    // executable gives the path, and `section` cuts off the file name: "/opt/bin/app" becomes
    // "/opt/bin".
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

} // namespace

// `failure` is written without a null check, so callers must pass a string.
const QuorvaMediaTable* load(const QString& path, QString* failure)
{
    // Kept for the life of the process: the libraries register handlers that outlive any call.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *failure = QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    const auto entry = reinterpret_cast<QuorvaMediaEntry>(dlsym(handle, QUORVA_MEDIA_ENTRY));
    const QuorvaMediaTable* table = entry ? entry() : nullptr;
    // The size is the table's first member and is compared before any function pointer is used, as
    // a different layout would put those at other offsets.
    if (!table || table->size != sizeof(QuorvaMediaTable)) {
        dlclose(handle);
        *failure = QStringLiteral("%1 is not a media module of this build").arg(path);
        return nullptr;
    }
    return table;
}

const QuorvaMediaTable* table()
{
    static std::once_flag once;
    static const QuorvaMediaTable* loaded = nullptr;
    // Other threads wait here until the search is over. Finding nothing is final as well: later
    // calls return null without a new search or warning.
    std::call_once(once, [] {
        QStringList tried;
        QStringList candidates{QDir(programFolder()).filePath(QLatin1String(fileName))};
#ifdef QUORVA_MEDIA_MODULE_PATH
        candidates << QStringLiteral(QUORVA_MEDIA_MODULE_PATH);
#endif
        for (const QString& path : candidates) {
            QString failure;
            if (!QFileInfo::exists(path))
                continue;
            loaded = load(path, &failure);
            if (loaded)
                return;
            // Only files that exist but were refused are listed, so an empty list means that none
            // was there.
            tried << failure;
        }
        qWarning().noquote() << "Images, movies, codes, text and PDF pages cannot be read: the media module"
                             << (tried.isEmpty() ? QStringLiteral("%1 is missing").arg(QLatin1String(fileName))
                                                 : tried.join(QStringLiteral("; ")));
    });
    return loaded;
}

} // namespace plat::MediaModule
