// The region capture with its result window, the clipboard code scan and the colour sampler.

#include "capture/CaptureModule.h"

#include "app/Pref.h"
#include "capture/CaptureError.h"
#include "capture/CaptureKeys.h"
#include "capture/CaptureScanner.h"
#include "clipboard/ClipboardScope.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/ImageFile.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/Privacy.h"
#include "platform/Uuid.h"
#include "platform/Workspace.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QUrl>

#include <exception>

namespace {

const QString screencapture = QStringLiteral("/usr/sbin/screencapture");
const QString imageName = QStringLiteral("region.png");
// The leading zero makes this octal: full access for the owner and none for group or others.
constexpr int ownerOnly = 0700;

// The outcome of reading and scanning a picture; the first error's message when it fails.
template <typename Read> QString scanned(Read read, bool codes, bool& failed)
{
    // Calling read() inside the try lets one handler cover both reading and scanning. On failure
    // the message is returned in place of the text and failed is set; the callers then move it to
    // Outcome::error.
    try {
        return CaptureScanner::scan(read(), codes);
    } catch (const std::exception& error) {
        failed = true;
        return QString::fromStdString(error.what());
    }
}

void removeQuietly(const QString& folder)
{
    try {
        plat::Files::removeTree(folder);
    } catch (const plat::FileError&) {
        // Left behind: the temporary folder is the app's own.
    }
}

} // namespace

void CaptureModule::select(const QString& id)
{
    // The flag is shared with scanImage(), so a running clipboard scan blocks a region capture and
    // the other way round.
    if (m_busy)
        return;
    // Permission is requested only when the preflight check says it is not there yet.
    if (!plat::Privacy::screenCapturePreflight() && !plat::Privacy::requestScreenCapture()) {
        plat::Dialogs::showMessage(
            QStringLiteral("Allow Screen Recording"),
            QStringLiteral("Enable Quorvantelis under Privacy & Security → Screen & System Audio "
                           "Recording, then reopen the app."));
        return;
    }
    // A fresh folder for each capture means a file found at the image path can only come from this
    // run, and the whole folder can be removed afterwards.
    const QString folder = plat::Paths::temp() + QLatin1Char('/') + plat::uuidString();
    const QString image = folder + QLatin1Char('/') + imageName;
    // Remembered so that regionEnded() can tell whether the module was stopped meanwhile. A
    // capture begun at 0 and stopped once comes back with 0 against 1 and shows nothing.
    const quint64 generation = m_generation;
    // Runs off the main thread and possibly after the module is gone, so it carries copies and a
    // QPointer instead of a bare this.
    auto exited = [module = QPointer<CaptureModule>(this), generation, folder, image, id](int) {
        selectionEnded(module, generation, folder, image, id);
    };
    try {
        plat::Files::createFolder(folder, ownerOnly);
    } catch (const plat::FileError& error) {
        // Nothing of ours to remove: the name may even be another's.
        plat::Dialogs::showMessage(QStringLiteral("Could not start capture"), error.description());
        return;
    }
    plat::ProcessRunner::Started started = plat::ProcessRunner::start(
        screencapture, {QStringLiteral("-i"), QStringLiteral("-x"), QStringLiteral("-t"), QStringLiteral("png"), image},
        std::move(exited));
    // No child means the exit handler cannot be relied on to clean up, so the folder is removed
    // here.
    if (!started.child) {
        removeQuietly(folder);
        plat::Dialogs::showMessage(QStringLiteral("Could not start capture"), started.error);
        return;
    }
    // Set only once the tool is running: the early returns above leave the module free for another
    // run. regionEnded() undoes both.
    m_selection = std::move(started.child);
    m_busy = true;
}

void CaptureModule::selectionEnded(QPointer<CaptureModule> module, quint64 generation, const QString& folder,
                                   const QString& image, const QString& id)
{
    // The exit status says nothing: a missing file means the person cancelled.
    Outcome outcome;
    // Without a file the text stays null and failed stays false, which is what Outcome::empty()
    // takes for a cancelled selection.
    if (QFileInfo::exists(image))
        outcome.text = scanned([&] { return CaptureScanner::read(QUrl::fromLocalFile(image), largestPixels); },
                               id == CaptureKeys::codes, outcome.failed);
    if (outcome.failed)
        outcome.error = std::exchange(outcome.text, {});
    // Has to follow the scan, which reads the image from this folder. It runs after a cancelled
    // selection too.
    removeQuietly(folder);
    // The module is tested inside the posted call, since it may be destroyed between posting and
    // running.
    plat::post(nullptr, [module = std::move(module), generation, outcome, id] {
        if (module)
            module->regionEnded(generation, outcome, id);
    });
}

void CaptureModule::regionEnded(quint64 generation, const Outcome& outcome, const QString& id)
{
    // Released before the generation test, so a capture overtaken by a stop still frees the tools
    // for the next run.
    m_busy = false;
    m_selection.reset();
    if (generation != m_generation || outcome.empty())
        return;
    if (outcome.failed)
        plat::Dialogs::showMessage(QStringLiteral("Selection unreadable"), outcome.error);
    else
        show(outcome.text, id);
}

void CaptureModule::scanImage()
{
    if (m_busy)
        return;
    // Private content is never read, even when it holds an image.
    auto& pasteboard = plat::Pasteboard::general();
    const QStringList types = pasteboard.types();
    QByteArray data;
    if (!ClipboardScope::isPrivate(types) && !types.contains(plat::Pasteboard::fileURLType))
        for (const QString& type : {plat::Pasteboard::pngType, plat::Pasteboard::tiffType})
            if (types.contains(type)) {
                // PNG is asked for first; when both types are present, TIFF is not read.
                data = pasteboard.data(type);
                break;
            }
    // Private content, a file reference and a clipboard without either image type all arrive here
    // with empty data and get the same message.
    if (data.isEmpty()) {
        plat::Dialogs::showMessage(QStringLiteral("Copy an image first"),
                                   QStringLiteral("Only PNG or TIFF pixels can be scanned. File references and text "
                                                  "are ignored."));
        return;
    }
    // Set before the work is queued, so a second run cannot slip in while the scan waits for a
    // thread.
    m_busy = true;
    QThreadPool::globalInstance()->start(
        [module = QPointer<CaptureModule>(this), generation = m_generation, data]() mutable {
            Outcome outcome;
            outcome.text = scanned(
                [&] {
                    const QImage image = plat::ImageFile::decode(data, largestPixels);
                    // A null image is turned into an exception so that scanned() reports it like
                    // any other failure.
                    if (image.isNull())
                        throw CaptureError(QStringLiteral("The clipboard image could not be read."));
                    return image;
                },
                true, outcome.failed);
            if (outcome.failed)
                outcome.error = std::exchange(outcome.text, {});
            plat::post(nullptr, [module = std::move(module), generation, outcome] {
                if (module)
                    module->scanEnded(generation, outcome);
            });
        });
}

void CaptureModule::scanEnded(quint64 generation, const Outcome& outcome)
{
    // A stop in between suppresses the message and the window, but busy is cleared outside this
    // test, or both tools would stay blocked.
    if (generation == m_generation) {
        if (outcome.failed)
            plat::Dialogs::showMessage(QStringLiteral("Could not scan codes"), outcome.error);
        else
            show(outcome.text, CaptureKeys::codes);
    }
    m_busy = false;
}

void CaptureModule::show(const QString& text, const QString& id)
{
    if (!makeResultWindow)
        return;
    // Each result gets its own presentation, so the copied and translating states do not carry
    // over from an earlier window.
    const CaptureResult result{text, id == CaptureKeys::translate, std::make_shared<CapturePresentation>()};
    CaptureResultWindow* window = makeResultWindow(result, id == CaptureKeys::codes ? QStringLiteral("Scanned codes")
                                                                                    : QStringLiteral("Captured text"));
    if (!window)
        return;
    // The old window closes only after a new one was made, and before the pointer changes: its
    // willClose runs resultClosing(), which would otherwise clear the new window's pointer and
    // connection.
    if (m_resultWindow)
        m_resultWindow->close(); // its own observation clears the fields first
    m_resultWindow = window;
    m_closeObserver = connect(window, &CaptureResultWindow::willClose, this, &CaptureModule::resultClosing);
    plat::Workspace::shared().activateSelf();
    window->present();
}

void CaptureModule::resultClosing()
{
    disconnect(m_closeObserver);
    m_closeObserver = {};
    m_resultWindow = nullptr;
}

void CaptureModule::sampleColor()
{
    m_sampler.show([this](std::optional<QColor> picked) {
        if (!picked)
            return;
        const QColor color = picked->toRgb();
        if (!color.isValid())
            return;
        // Formatted at once, with the format preference as it stands when the colour is picked.
        const QString text = CaptureScanner::format(color.redF(), color.greenF(), color.blueF(),
                                                    Pref::defaults().string(CaptureKeys::format));
        plat::post(this, [text] {
            auto& pasteboard = plat::Pasteboard::general();
            pasteboard.clearContents();
            pasteboard.setString(text);
        });
    });
}

void CaptureModule::endCapture()
{
    // Raised first, so work that ends from here on finds a different generation. Busy stays set
    // until regionEnded() or scanEnded() arrives.
    ++m_generation;
    if (m_resultWindow)
        m_resultWindow->close();
    // The handle is kept after terminating; regionEnded() releases it once the exit has been
    // reported.
    if (m_selection && m_selection->isRunning())
        m_selection->terminate();
}
