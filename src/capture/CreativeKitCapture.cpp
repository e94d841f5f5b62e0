// The studio's captures and text recognition: a region through the screenshot tool while the
// application is hidden, a scrolling capture while the main window is away, and reading the
// working image for private lines or for its text.

#include "capture/CaptureScanner.h"
#include "capture/CreativeKit.h"
#include "capture/CreativeKitWork.h"
#include "capture/PixelRenderer.h"
#include "capture/ScrollCaptureSession.h"
#include "platform/Application.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/Privacy.h"
#include "platform/Uuid.h"
#include "platform/Workspace.h"

#include <QFileInfo>
#include <QWindow>

using creativework::attempt;
using creativework::detached;
using creativework::Outcome;

namespace {

// Read, write and search for the owner, nothing for group or others: other accounts cannot open
// the capture while it is on disk.
constexpr int ownerOnly = 0700;

// Swallowing the error keeps a failed cleanup from stopping the callback in `capture` before it
// has posted its image to `regionEnded`.
void removeQuietly(const QString& folder)
{
    try {
        plat::Files::removeTree(folder);
    } catch (const plat::FileError&) {
        // Left behind in the app's own temporary folder.
    }
}

// This application comes back from hiding, in front.
void showAgain()
{
    plat::Workspace& workspace = plat::Workspace::shared();
    workspace.current().unhide();
    workspace.activateSelf();
}

} // namespace

// Runs in three stages: hide, start the tool after `captureDelay`, and finish in `regionEnded`
// once the tool exits. If the folder or the tool fails, the end of the timer's lambda undoes the
// busy state and the hiding instead.
void CreativeKit::capture()
{
    if (m_busy || !plat::Privacy::screenCapturePreflight()) {
        setCaption(noAccess);
        return;
    }
    setBusy(true);
    // A fresh UUID names the folder each time, so a file found there later can only come from this
    // run.
    const QString folder = plat::Paths::temp() + QLatin1Char('/') + plat::uuidString();
    const QString file = folder + QLatin1Char('/') + regionFileName;
    plat::Workspace::shared().hideSelf();
    m_launch = plat::after(captureDelay, this, [this, folder, file] {
        QString failure;
        try {
            plat::Files::createFolder(folder, ownerOnly);
        } catch (const plat::FileError& error) {
            // Nothing of ours to remove: the name may even be another's.
            failure = error.description();
        }
        if (failure.isEmpty()) {
            // The exit callback runs on another thread, so it carries a guarded pointer and tests
            // it only in the posted step, where the model cannot be destroyed between the test and
            // the call.
            QPointer<CreativeKit> self(this);
            plat::ProcessRunner::Started started = plat::ProcessRunner::start(
                screencapture,
                {QStringLiteral("-i"), QStringLiteral("-x"), QStringLiteral("-t"), QStringLiteral("png"), file},
                [self, folder, file](int status) {
                    // On the tool's own thread: read the file, remove the folder, hand over.
                    Outcome<QImage> outcome;
                    // A nonzero status or a missing file leaves `outcome` with neither value nor
                    // error, which `regionEnded` reports as a cancelled capture.
                    if (status == 0 && QFileInfo::exists(file))
                        outcome = attempt<QImage>(
                            [&] { return CaptureScanner::read(QUrl::fromLocalFile(file), maxSourceEdge); });
                    removeQuietly(folder);
                    plat::post(nullptr, [self, outcome] {
                        if (self)
                            self->regionEnded(outcome.value, outcome.error);
                    });
                });
            // Busy stays set on this return; `regionEnded` clears it when the tool is done.
            if (started.child) {
                m_selection = std::move(started.child);
                return;
            }
            removeQuietly(folder);
            failure = started.error;
        }
        setBusy(false);
        setCaption(failure);
        m_selection.reset();
        showAgain();
    });
}

// An error takes precedence; no image and no error means cancelled. The discard question is asked
// only when there are unsaved edits, and refusing it drops the new image.
void CreativeKit::regionEnded(std::optional<QImage> image, const QString& error)
{
    m_selection.reset();
    // Comes before the question about unsaved edits, which would otherwise be asked by a hidden
    // application.
    showAgain();
    if (!error.isEmpty())
        setCaption(error);
    else if (!image)
        setCaption(captureCancelled);
    else if (!hasUnsavedEdits() || confirmDiscard())
        load(*image, selectedRegion, true);
    setBusy(false);
}

void CreativeKit::scrollCapture()
{
    if (m_busy || !plat::Privacy::screenCapturePreflight()) {
        setCaption(noAccess);
        return;
    }
    setBusy(true);
    // The member keeps the session alive while it captures; `scrollEnded` lets go of it.
    m_scroll = std::make_shared<ScrollCaptureSession>();
    plat::Application& application = plat::Application::shared();
    QWindow* away = application.mainWindow();
    if (!away)
        away = application.keyWindow();
    // The window may be destroyed during the capture; the guarded pointer then turns null and
    // `scrollEnded` skips bringing it back.
    QPointer<QWindow> window(away);
    plat::Application::orderOut(away);
    QPointer<CreativeKit> self(this);
    m_scroll->begin([self, window](std::optional<QImage> image) {
        if (self)
            self->scrollEnded(std::move(image), window);
    });
}

// `std::exchange` empties `m_scroll` at once, while the posted lambda holds the session until the
// callback has returned.
void CreativeKit::scrollEnded(std::optional<QImage> image, QPointer<QWindow> window)
{
    // The session called from inside itself: it goes on a later turn.
    if (m_scroll)
        plat::post(nullptr, [ended = std::exchange(m_scroll, {})] {});
    if (window)
        plat::Application::makeKeyAndOrderFront(window);
    plat::Workspace::shared().activateSelf();
    if (!image)
        setCaption(scrollCancelled);
    else if (!hasUnsavedEdits() || confirmDiscard())
        load(*image, scrollCaptured, true);
    setBusy(false);
}

void CreativeKit::scan(bool redact)
{
    if (!m_source)
        return;
    setBusy(true);
    if (redact) {
        setBefore(false);
        // The job owns a copy of the image, so replacing `m_source` meanwhile does not affect the
        // worker.
        detached(
            this,
            [source = *m_source] { return attempt<QList<QRectF>>([&] { return PixelRenderer::suggestions(source); }); },
            [](CreativeKit& kit, const Outcome<QList<QRectF>>& found) {
                // An empty list is still a value: it replaces the earlier suggestions and gives
                // the `noMatches` caption.
                if (found.value) {
                    kit.setPossible(*found.value);
                    kit.setCaption(found.value->isEmpty() ? noMatches : reviewMatches);
                } else {
                    kit.setCaption(found.error);
                }
                // Reached after failures too, because `attempt` turns exceptions into `error` and
                // the landing still runs.
                kit.setBusy(false);
            });
        return;
    }
    detached(
        this,
        [source = *m_source, style = m_style, marks = m_marks] {
            // With marks, the whole frame is rendered at full size, as no `maxEdge` is passed;
            // without them the plain source is read.
            return attempt<QString>([&] {
                // The marks, redactions above all, are part of what is read.
                const QImage read = marks.isEmpty() ? source : PixelRenderer::frame(source, style, marks);
                return CaptureScanner::scan(read, false);
            });
        },
        [](CreativeKit& kit, const Outcome<QString>& text) {
            if (text.value) {
                plat::Pasteboard& board = plat::Pasteboard::general();
                // The old contents are gone from here on, even when `setString` then fails.
                board.clearContents();
                kit.setCaption(board.setString(*text.value) ? copiedText : textNotCopied);
            } else {
                kit.setCaption(text.error);
            }
            kit.setBusy(false);
        });
}
