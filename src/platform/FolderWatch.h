#pragma once

#include "platform/FileDescriptor.h"

#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace plat {

// Watches one folder for changes among its entries and for the folder itself going away, on the
// main thread. The folder is opened for reading only, never through a symbolic link and only as
// a folder, and the watch is set on what was opened; it follows that folder whatever its name
// becomes. It lasts as long as the object: destroying it (also from inside its handler) ends it.
class FolderWatch {
public:
    // What happened since the last delivery.
    struct Events {
        bool write = false;   // an entry was added, removed or renamed
        bool rename = false;  // the folder itself was moved or renamed
        bool removed = false; // the folder itself was deleted
        bool revoked = false; // its volume went away or the watch ended on its own
        bool endsWatch() const { return rename || removed || revoked; }
    };
    using Handler = std::function<void(const Events& events)>;

    // Starts watching `path`; none, with `error` set to the errno, when the folder cannot be opened
    // or watched.
    static std::unique_ptr<FolderWatch> open(const QString& path, Handler handler, int* error = nullptr);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    const QString& path() const { return m_path; }

private:
    FolderWatch(QString path, FileDescriptor notify, Handler handler);
    void readEvents();

    QString m_path;
    FileDescriptor m_notify;
    Handler m_handler;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace plat
