#include "platform/FolderWatch.h"

#include "platform/FilesStep.h"
#include "platform/Timer.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace plat {

namespace {

// Changes among the folder's entries; a file written in place is no change of the folder.
constexpr uint32_t entryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t selfEvents = IN_MOVE_SELF | IN_DELETE_SELF;

} // namespace

std::unique_ptr<FolderWatch> FolderWatch::open(const QString& path, Handler handler, int* error)
{
    auto failed = [error](int code) -> std::unique_ptr<FolderWatch> {
        if (error)
            *error = code;
        return nullptr;
    };
    FileDescriptor folder(::open(files::encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return failed(errno);
    FileDescriptor notify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (notify.get() < 0)
        return failed(errno);
    // Through the open descriptor: the watch is on the folder that was opened, even if its name
    // now leads elsewhere.
    const QByteArray opened = "/proc/self/fd/" + QByteArray::number(folder.get());
    if (::inotify_add_watch(notify.get(), opened.constData(), entryEvents | selfEvents | IN_ONLYDIR) < 0)
        return failed(errno);
    if (error)
        *error = 0;
    // The folder is not held open beyond this: an open folder is not freed, so its deletion would
    // go unreported until it was closed. The watch alone keeps following it.
    return std::unique_ptr<FolderWatch>(new FolderWatch(path, std::move(notify), std::move(handler)));
}

FolderWatch::FolderWatch(QString path, FileDescriptor notify, Handler handler)
    : m_path(std::move(path)), m_notify(std::move(notify)), m_handler(std::move(handler)),
      m_notifier(std::make_unique<QSocketNotifier>(m_notify.get(), QSocketNotifier::Read))
{
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readEvents(); });
}

FolderWatch::~FolderWatch() = default;

void FolderWatch::readEvents()
{
    Events events;
    alignas(inotify_event) std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t size = ::read(m_notify.get(), buffer.data(), buffer.size());
        if (size <= 0)
            break;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // A lost queue may have hidden any change among the entries.
            if (event->mask & (entryEvents | IN_Q_OVERFLOW))
                events.write = true;
            if (event->mask & IN_MOVE_SELF)
                events.rename = true;
            if (event->mask & IN_DELETE_SELF)
                events.removed = true;
            if (event->mask & (IN_UNMOUNT | IN_IGNORED))
                events.revoked = true;
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    if (!events.write && !events.endsWatch())
        return;
    // Delivered on a turn of its own, where the handler may end this watch: the work goes with the
    // notifier when the watch ends first.
    plat::post(m_notifier.get(), [this, events] {
        const Handler handler = m_handler; // it may destroy this watch, and its handler with it
        handler(events);
    });
}

} // namespace plat
