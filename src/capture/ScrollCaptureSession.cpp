/*
 * Drives one scrolling capture as a chain of callbacks: pick an area, then capture, read, match
 * and join until finished. begin() shows the region window, selected() swaps it for the control
 * panel, and capture() leads through launch(), received(), matched(), append() and joined().
 * m_running stays set along that chain, which keeps capture and undo from changing the image a
 * worker is using. Workers hold copies and answer through a posted call that first checks that the
 * session still exists; m_closed then turns late results away. A failed step clears m_running and
 * shows the panel again, so the person can go on.
 */
#include "capture/ScrollCaptureSession.h"

#include "app/FileActionError.h"
#include "capture/CaptureScanner.h"
#include "capture/PixelRenderer.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Privacy.h"
#include "platform/Uuid.h"

#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <exception>

namespace {

const QString sectionName = QStringLiteral("Section.png");
constexpr int ownerOnly = 0700;
// The control panel: at most 480 points wide, 98 high, 18 points under the top of the visible area.
constexpr double panelWidth = 480;
constexpr double panelHeight = 98;
constexpr double panelMargin = 12;
constexpr double panelTop = 18;

// Swallows a failed removal: a throw inside the tool's exit handler would skip the posted result
// and leave the session running with its panel hidden.
void removeQuietly(const QString& folder)
{
    try {
        plat::Files::removeTree(folder);
    } catch (const plat::FileError&) {
        // Left behind in the app's own temporary folder.
    }
}

} // namespace

ScrollCaptureSession::ScrollCaptureSession()
    : m_message(QStringLiteral("Click Capture, scroll one section, then capture again."))
{
}

ScrollCaptureSession::~ScrollCaptureSession()
{
    // Dropped by its owner: nothing more is reported, and a running tool is stopped.
    m_completion = {};
    finish(false);
}

void ScrollCaptureSession::begin(Completion completion)
{
    auto& screens = plat::Screens::shared();
    std::optional<plat::Screen> screen = screens.withPointer();
    // The main screen is asked for only when at least one screen exists; with none, the handler
    // gets nothing at once.
    if (!screen && !screens.screens().empty())
        screen = screens.main();
    if (!screen) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    // Stored before the window is made, because a region window that can't be shown ends through
    // finish(), which needs the handler.
    m_completion = std::move(completion);
    m_screen = screen;
    m_pickFrame = screen->frame;

    const auto& makers = ScrollCaptureWindow::makers();
    if (makers.region) {
        QPointer<ScrollCaptureSession> session(this);
        m_panel = makers.region(m_pickFrame, [session](std::optional<QRectF> area) {
            if (session)
                session->selected(area);
        });
    }
    if (!m_panel || !m_panel->orderFront()) {
        finish(false);
        return;
    }
    m_safety = RegionSelectionSafety{};
    m_selectionTimer = std::make_unique<plat::Timer>();
    m_selectionTimer->setMode(plat::TimerMode::Common);
    // The window's address is kept only for comparison: the watch stops itself once m_panel is
    // empty or holds another window.
    m_selectionTimer->start(watchdogInterval, plat::Repeat::repeating, [this, window = m_panel.get()] {
        // The timer dies with the session; the window may have gone before it.
        if (m_closed || !m_panel || m_panel.get() != window) {
            m_selectionTimer->stop();
            return;
        }
        watch();
    });
}

void ScrollCaptureSession::watch()
{
    // One failed condition cancels the selection, so losing the keyboard, the space or the display
    // ends it. With an interval of 1 and a limit of 60, the first tick that finds an age of 60 or
    // more does too.
    const bool fine = m_panel->isVisible() && m_panel->isOnActiveSpace() && m_panel->isKeyWindow() &&
                      displayStillValid() && m_safety && m_safety->age() < selectionLimit;
    if (!fine)
        finish(false);
}

bool ScrollCaptureSession::displayStillValid() const
{
    const auto& screens = plat::Screens::shared();
    if (!m_screen || !screens.isConnected(*m_screen))
        return false;
    // A changed resolution or arrangement gives the display another frame, and an area picked in
    // the old one would then point at the wrong place.
    return screens.withId(m_screen->displayId)->frame == m_pickFrame && plat::Privacy::screenCapturePreflight();
}

void ScrollCaptureSession::selected(std::optional<QRectF> area)
{
    // Ignores a report that comes after the end, or after the controls have taken the region
    // window's place in m_panel.
    if (m_closed || !m_panel || !m_panel->isRegionWindow())
        return;
    endSelection();
    if (!area) {
        finish(false);
        return;
    }
    if (plat::Screens::shared().screens().empty() || !displayStillValid()) {
        finish(false);
        return;
    }
    // From the overlay's bottom-left coordinates to the screens', then to top-left points.
    const QRectF global = area->translated(m_pickFrame.topLeft());
    // Rounds outward so that no picked edge is cut: x from 10.5 to 110.5 becomes 10 to 111, a
    // width of 101.
    m_region = plat::Screens::flipped(global).toAlignedRect();
    showControls(*m_screen);
}

// Ends only the picking stage. m_panel later holds the control panel too, and the isRegionWindow()
// test leaves that one for finish() to drop.
void ScrollCaptureSession::endSelection()
{
    if (m_selectionTimer) {
        m_selectionTimer->stop();
        m_selectionTimer.reset();
    }
    if (m_panel && m_panel->isRegionWindow()) {
        m_panel->stopListening();
        m_panel->orderOut();
        m_panel.reset();
    }
}

void ScrollCaptureSession::showControls(const plat::Screen& screen)
{
    const QRectF visible = screen.visibleFrame;
    const double width = std::min(visible.width() - panelMargin, panelWidth);
    // With a bottom-left origin, QRectF's bottom() is the upper edge. For a visible area from y 0
    // to 875 the panel starts at 875 - 98 - 18 = 759 and ends at 857, 18 below the top. A
    // 400-point-wide area gives a width of 388, leaving 6 on each side.
    const QRectF frame(visible.center().x() - width / 2, visible.bottom() - panelHeight - panelTop, width, panelHeight);
    const auto& makers = ScrollCaptureWindow::makers();
    if (makers.controls)
        m_panel = makers.controls(*this, frame);
    showPanel();
}

void ScrollCaptureSession::showPanel()
{
    if (m_panel && !m_closed)
        m_panel->orderFront();
}

void ScrollCaptureSession::hidePanel()
{
    if (m_panel)
        m_panel->orderOut();
}

void ScrollCaptureSession::capture()
{
    // An unmatched section must first be retaken or added whole; another capture could otherwise
    // replace the pending one.
    if (m_closed || m_running || m_unmatched)
        return;
    if (!displayStillValid()) {
        setMessage(QStringLiteral("Display or permission changed. Finish and select a new area."));
        return;
    }
    // Set before the pause, so a second press during it is refused.
    setRunning(true);
    hidePanel();
    // The panel leaves the screen before the tool takes it.
    plat::after(launchDelay, this, [this] {
        // The session may have been finished during the pause.
        if (!m_closed)
            launch();
    });
}

void ScrollCaptureSession::launch()
{
    const QString folder = plat::Paths::temp() + QLatin1Char('/') + plat::uuidString();
    const QString file = folder + QLatin1Char('/') + sectionName;
    try {
        // Only the owner may enter the folder, since it briefly holds a picture of the screen.
        plat::Files::createFolder(folder, ownerOnly);
    } catch (const plat::FileError&) {
        // Not ours: the name may even be another's.
        received(std::nullopt);
        return;
    }
    // An area at 100,200 of 800 by 600 points becomes "-R100,200,800,600".
    const QString area = QStringLiteral("-R%1,%2,%3,%4")
                             .arg(m_region.x())
                             .arg(m_region.y())
                             .arg(m_region.width())
                             .arg(m_region.height());
    // Touches no member directly, because the session may be gone when the tool exits. A non-zero
    // status, a null image and a failed read all lead to the same empty section.
    auto exited = [session = QPointer<ScrollCaptureSession>(this), folder, file](int status) {
        std::optional<QImage> section;
        if (status == 0) {
            try {
                const QImage image = CaptureScanner::read(QUrl::fromLocalFile(file), largestSection);
                if (!image.isNull())
                    section = image;
            } catch (const std::exception&) {
                // Unreadable: no section.
            }
        }
        // Only after the read, which needs the file, and on failure as well, so no screenshot
        // stays behind.
        removeQuietly(folder);
        plat::post(nullptr, [session, section] {
            if (session)
                session->received(section);
        });
    };
    plat::ProcessRunner::Started started = plat::ProcessRunner::start(
        toolPath, {QStringLiteral("-x"), QStringLiteral("-t"), QStringLiteral("png"), area, file}, std::move(exited));
    // Without a child the result is reported here, which clears m_running and brings the panel
    // back.
    if (!started.child) {
        removeQuietly(folder);
        received(std::nullopt);
        return;
    }
    m_process = std::move(started.child);
}

void ScrollCaptureSession::received(std::optional<QImage> section)
{
    if (m_closed)
        return;
    m_process.reset();
    if (!section) {
        setMessage(QStringLiteral("Couldn’t capture this area. Check Screen Recording."));
        setRunning(false);
        showPanel();
        return;
    }
    // The first section has nothing above it to match, so it becomes the stitched image as it is.
    if (!m_stitched) {
        m_stitched = *section;
        setCount(1);
        setMessage(QStringLiteral("Scroll a little, leaving some overlap. Then capture again."));
        setRunning(false);
        showPanel();
        return;
    }
    // The worker gets its own QImage handles, which share pixels until one is written to, so
    // passing tall images is cheap. m_running is still set, so m_stitched remains the image being
    // matched.
    QThreadPool::globalInstance()->start(
        [session = QPointer<ScrollCaptureSession>(this), upper = *m_stitched, lower = *section] {
            const int rows = PixelRenderer::overlap(upper, lower);
            plat::post(nullptr, [session, lower, rows] {
                if (session)
                    session->matched(lower, rows);
            });
        });
}

void ScrollCaptureSession::matched(const QImage& section, int overlap)
{
    if (m_closed)
        return;
    // Without at least one shared row the section is parked instead of joined. m_unmatched then
    // blocks capture() until retake() or addFullSection() settles it.
    if (overlap < 1) {
        m_pending = section;
        setUnmatched(true);
        setMessage(QStringLiteral("No clear overlap. Add the full section or retake it."));
        setRunning(false);
        showPanel();
        return;
    }
    append(section, overlap);
}

// `trim` is the number of rows the section shares with the image above; 0 adds it whole. After a
// match m_running is already set and the panel hidden, but addFullSection() arrives with the panel
// showing, so both are set here.
void ScrollCaptureSession::append(const QImage& section, int trim)
{
    if (!m_stitched)
        return;
    setRunning(true);
    hidePanel();
    QThreadPool::globalInstance()->start(
        [session = QPointer<ScrollCaptureSession>(this), upper = *m_stitched, section, trim] {
            std::optional<QImage> result;
            QString error;
            try {
                result = PixelRenderer::join(upper, section, trim);
            } catch (const FileActionError& failure) {
                error = failure.localizedDescription();
            } catch (const std::exception&) {
                error = QStringLiteral("Couldn’t combine the screenshots.");
            }
            // A section 900 rows tall with an overlap of 120 adds 780 rows.
            const int added = section.height() - trim;
            plat::post(nullptr, [session, upper, result, error, added] {
                if (session)
                    session->joined(upper, result, error, added);
            });
        });
}

void ScrollCaptureSession::joined(const QImage& upper, std::optional<QImage> result, const QString& error, int added)
{
    // A failed join leaves the stitched image, the count and the undo step as they were.
    if (!result) {
        setMessage(error);
        setRunning(false);
        if (!m_closed)
            showPanel();
        return;
    }
    if (m_closed) {
        setRunning(false);
        return;
    }
    // Each join replaces the image kept for undo, so just one step back is possible.
    m_previous = upper;
    setCanUndo(true);
    m_stitched = *result;
    setCount(m_count + 1);
    setMessage(QStringLiteral("Added %1 rows. Scroll again or finish.").arg(added));
    // Cleared after the image, count and message are set, so whoever reacts to runningChanged
    // finds the finished state.
    setRunning(false);
    showPanel();
}

void ScrollCaptureSession::undo()
{
    if (!m_previous || m_running)
        return;
    // Empties m_previous as well: after three sections one undo leaves two, and a second undo does
    // nothing until another join. The first section can't be undone, as no join has filled
    // m_previous.
    m_stitched = std::exchange(m_previous, std::nullopt);
    setCanUndo(false);
    setCount(m_count - 1);
    setMessage(QStringLiteral("Removed the last section. Scroll back to retake it."));
}

void ScrollCaptureSession::retake()
{
    if (!m_pending)
        return;
    m_pending.reset();
    setUnmatched(false);
    setMessage(QStringLiteral("Scroll back slightly and leave a larger overlap."));
}

void ScrollCaptureSession::addFullSection()
{
    if (!m_pending)
        return;
    // Taken out of m_pending before the join starts, so a second press finds nothing to add.
    const QImage section = *std::exchange(m_pending, std::nullopt);
    setUnmatched(false);
    append(section, 0);
}

void ScrollCaptureSession::finish(bool keep)
{
    if (m_closed)
        return;
    // Set first, so that a call back into finish() while the windows close returns at once.
    m_closed = true;
    endSelection();
    if (m_process && m_process->isRunning())
        m_process->terminate(); // its late result finds the session closed
    m_process.reset();
    if (m_panel) {
        m_panel->stopListening();
        m_panel->orderOut();
        m_panel.reset();
    }
    // The handler is moved out before it is called, so it can't run twice, and no member is used
    // after the call. Keeping a session without sections still hands over nothing.
    if (Completion completion = std::exchange(m_completion, {}))
        completion(keep ? m_stitched : std::nullopt);
}

// Like the setters below, stores the value before it emits, so a slot that reads the getter sees
// the new one, and stays silent when nothing changed.
void ScrollCaptureSession::setMessage(const QString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void ScrollCaptureSession::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    Q_EMIT countChanged();
}

void ScrollCaptureSession::setCanUndo(bool canUndo)
{
    if (canUndo == m_canUndo)
        return;
    m_canUndo = canUndo;
    Q_EMIT canUndoChanged();
}

void ScrollCaptureSession::setUnmatched(bool unmatched)
{
    if (unmatched == m_unmatched)
        return;
    m_unmatched = unmatched;
    Q_EMIT unmatchedChanged();
}

void ScrollCaptureSession::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
}
