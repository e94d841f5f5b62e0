// Tools started without waiting, and the simulated screen-capture tool.

#include "platform/sim/SimTools.h"

#include "platform/ScreenOverlay.h"
#include "platform/Screens.h"
#include "platform/Sim.h"

#include <QImageWriter>
#include <QSaveFile>
#include <QThreadPool>

#include <algorithm>
#include <sys/xattr.h>
#include <utility>

namespace plat {

// The handle a caller gets for a started tool. The list in SimTools and the caller share it, so it
// can outlive its entry there; running then tells that the tool has ended.
class SimTools::Running final : public ProcessRunner::Child {
public:
    explicit Running(std::function<void(int)> exited) : exited(std::move(exited)) {}

    bool isRunning() const override { return running; }
    void terminate() override
    {
        if (!running)
            return;
        auto& tools = Sim::instance().tools();
        // Looks up its own entry because end needs the shared pointer, which this object does not
        // have itself.
        const auto found = std::find_if(tools.m_running.begin(), tools.m_running.end(),
                                        [this](const auto& entry) { return entry.get() == this; });
        if (found == tools.m_running.end())
            return;
        Outcome ended;
        // The outcome has no image, so finish writes no file and passes this status on.
        ended.status = ProcessRunner::terminatedStatus;
        tools.end(*found, ended); // a copy of the entry: it leaves the list
    }

    std::function<void(int)> exited;
    bool running = true;
    // Its outcome while it is held.
    std::optional<Outcome> held;
};

// What perform returns decides the path: no outcome means the tool waits for a selection, a held
// path keeps its outcome for releaseHeld, and otherwise the tool ends at once.
ProcessRunner::Started SimTools::start(const QString& path, const QStringList& arguments,
                                       std::function<void(int status)> exited)
{
    record(path, arguments);
    if (const QString error = m_launchErrors.value(path); !error.isEmpty())
        return {nullptr, error};
    const std::optional<Outcome> outcome = perform(path, arguments, false);
    if (outcome && !outcome->launched)
        return {nullptr, notFound(path)};
    auto running = std::make_shared<Running>(std::move(exited));
    m_running.push_back(running);
    if (outcome && m_held.contains(path)) {
        running->held = *outcome;
    } else if (outcome) {
        // The exit callback goes through the thread pool here too, so it may run before this
        // function has returned the handle.
        end(running, *outcome);
    } else {
        // The selection arrives later, so the parsed arguments are kept for answerSelection to
        // build the outcome from.
        m_selecting = running;
        m_selectingCapture = parseCapture(arguments);
        if (!Sim::instance().isScripted())
            presentSelection();
    }
    return {running, {}};
}

// Takes the pointer by value: erasing the entry from the list would otherwise destroy the one it
// was called with.
void SimTools::end(std::shared_ptr<Running> running, const Outcome& outcome)
{
    running->running = false;
    std::erase(m_running, running);
    if (m_selecting.lock() == running) {
        m_selecting.reset();
        // Deleted later and not at once, because this can run inside the overlay's own callback.
        if (m_overlay)
            m_overlay->deleteLater();
    }
    // Encoding and saving happen on a pool thread, and so does the callback. The lambda owns
    // copies of both, so it needs neither the handle nor the list.
    QThreadPool::globalInstance()->start([outcome, exited = running->exited] { exited(finish(outcome)); });
}

void SimTools::answerSelection(const Selection& selection)
{
    if (const auto running = m_selecting.lock(); running && running->running) {
        end(running, captured(m_selectingCapture, selection));
        return;
    }
    // With no tool waiting, the selection is queued and the next interactive capture takes the
    // oldest one.
    m_selections.push_back(selection);
}

void SimTools::setHeld(const QString& path, bool held)
{
    // Removing first keeps a path in the list at most once.
    m_held.removeAll(path);
    if (held)
        m_held.append(path);
}

void SimTools::releaseHeld()
{
    const auto running = m_running; // ending one takes it off the list
    // Tools without a held outcome, such as one waiting for a selection, keep running.
    for (const auto& entry : running)
        if (entry->held)
            end(entry, *std::exchange(entry->held, std::nullopt));
}

bool SimTools::isSelecting() const
{
    const auto running = m_selecting.lock();
    return running && running->running;
}

int SimTools::runningCount() const
{
    return int(m_running.size());
}

void SimTools::reset()
{
    // Callers may still have these handles. Marked as ended, their terminate returns at once and
    // the exit callback is not called.
    for (const auto& running : m_running)
        running->running = false; // they never end now
    if (m_overlay)
        m_overlay->deleteLater();
    const std::lock_guard lock(hostMutex());
    *this = SimTools();
}

void SimTools::presentSelection()
{
    m_overlay = ScreenOverlay::select([](const Selection& selection) {
        auto& tools = Sim::instance().tools();
        // Without this check a selection that comes after the tool was terminated would be queued
        // and answer the next capture.
        if (tools.isSelecting())
            tools.answerSelection(selection);
    });
}

// A region in the arguments needs no selection and leaves the queue alone. No value is returned
// only when the caller does not wait and nothing is queued, which start takes as a tool still
// selecting.
std::optional<SimTools::Outcome> SimTools::screencapture(const QStringList& arguments, bool waiting)
{
    const Capture capture = parseCapture(arguments);
    if (!capture.valid)
        return Outcome{};
    if (capture.region)
        return captured(capture, Selection::dragged(QRectF(*capture.region)));
    if (!m_selections.empty()) {
        const Selection selection = m_selections.front();
        m_selections.pop_front();
        return captured(capture, selection);
    }
    if (waiting)
        return captured(capture, Selection::cancelled()); // nobody there to select
    return std::nullopt;
}

SimTools::Capture SimTools::parseCapture(const QStringList& arguments)
{
    Capture capture;
    // "10,20,300,200" gives a rectangle at 10,20 that is 300 wide and 200 high; "10,20,0,200" is
    // refused because both sizes must be positive.
    const auto rectangle = [](const QString& text) -> std::optional<QRect> {
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() != 4)
            return std::nullopt;
        int values[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            values[i] = parts[i].toInt(&ok);
            if (!ok)
                return std::nullopt;
        }
        if (values[2] <= 0 || values[3] <= 0)
            return std::nullopt;
        return QRect(values[0], values[1], values[2], values[3]);
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("-i")) {
            capture.interactive = true;
        } else if (argument == QLatin1String("-x")) {
            // No sound: the simulated Mac makes none.
        } else if (argument == QLatin1String("-t")) {
            if (++i >= arguments.size())
                return {};
            capture.format = arguments[i].toLower().toLatin1();
            if (!QImageWriter::supportedImageFormats().contains(capture.format))
                return {};
        } else if (argument.startsWith(QLatin1String("-R"))) {
            // The region may be joined, as in "-R0,0,50,50", or be the next argument. If it is
            // absent, the empty text fails to parse and the capture is invalid.
            const QString text =
                argument.size() > 2 ? argument.mid(2) : (++i < arguments.size() ? arguments[i] : QString());
            capture.region = rectangle(text);
            if (!capture.region)
                return {};
        } else if (argument.startsWith(QLatin1Char('-')) || i != arguments.size() - 1) {
            return {}; // an option it does not know, or more than one file
        } else {
            capture.path = argument;
        }
    }
    // A file is required, together with either the interactive option or a region.
    capture.valid = !capture.path.isEmpty() && (capture.interactive || capture.region);
    return capture;
}

SimTools::Outcome SimTools::captured(const Capture& capture, const Selection& selection)
{
    Outcome outcome;
    switch (selection.kind) {
    case Selection::Kind::cancel:
        return outcome;
    case Selection::Kind::region:
        // A drag smaller than one unit in either direction takes no image and so ends like a
        // cancelled selection.
        if (selection.region.width() >= 1 && selection.region.height() >= 1)
            outcome.image = Screens::shared().capture(selection.region);
        break;
    case Selection::Kind::window:
        outcome.image = Sim::instance().screens().windowPixels(selection.window);
        break;
    }
    if (outcome.image.isNull())
        return outcome;
    // Success is set only once there is an image, so the earlier returns keep the default status.
    outcome.status = 0;
    outcome.format = capture.format;
    outcome.path = capture.path;
    return outcome;
}

// Runs on a pool thread for started tools. Each return before the commit leaves the destination
// untouched, as QSaveFile writes to a temporary file first.
int SimTools::finish(const Outcome& outcome)
{
    if (outcome.image.isNull())
        return outcome.status;
    QSaveFile file(outcome.path);
    if (!file.open(QIODevice::WriteOnly))
        return 1; // the folder is missing or closed to this user
    QImageWriter writer(&file, outcome.format);
    if (!writer.write(outcome.image) || !file.flush())
        return 1;
    // Marked before it takes its name, as the Mac's tool marks what it saves, so that no one sees
    // the screenshot unmarked.
    static constexpr char screenCapture[] = "user.com.apple.metadata:kMDItemIsScreenCapture";
    ::fsetxattr(file.handle(), screenCapture, "1", 1, 0);
    if (!file.commit())
        return 1;
    return outcome.status;
}

} // namespace plat
