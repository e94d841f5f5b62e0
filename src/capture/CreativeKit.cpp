// The studio's working image: its fields, loading, the preview, the presets, images received or
// opened from files, joining a staged section, and the export.

#include "capture/CreativeKit.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "app/Publish.h"
#include "app/QV.h"
#include "capture/CaptureScanner.h"
#include "capture/CreativeKitWork.h"
#include "capture/PixelRenderer.h"
#include "capture/ScrollCaptureSession.h"
#include "finder/QVFiles.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/Pasteboard.h"
#include "platform/Text.h"
#include "platform/UTType.h"

#include <cerrno>

using creativework::attempt;
using creativework::detached;
using creativework::Outcome;

namespace {

// The same image object (a copy shares it); images are too large to compare pixel by pixel at
// every change.
bool sameImage(const std::optional<QImage>& a, const std::optional<QImage>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Here both hold an image or neither does, so testing one is enough before both are
    // dereferenced.
    return !a || a->cacheKey() == b->cacheKey();
}

// The brand is compared by canonical equivalence, so an é typed as one character or as e plus a
// combining accent is the same style and doesn't count as an unsaved edit.
bool sameStyle(const PixelStyle& a, const PixelStyle& b)
{
    return a.theme == b.theme && a.gutter == b.gutter && a.corners == b.corners && a.shadow == b.shadow &&
           plat::Text::canonicallyEqual(a.brand, b.brand);
}

// The marks of the upper image after `height` rows became `joined` rows: their vertical geometry
// shrinks by the ratio, so they stay over the same pixels.
QList<PixelMark> rescaled(QList<PixelMark> marks, double height, double joined)
{
    // Mark positions are fractions of the image height. With 1000 rows grown to 1500 the ratio is
    // 2/3, so a mark at 0.6 (row 600) moves to 0.4, which is row 600 of 1500.
    const double ratio = height / joined;
    for (PixelMark& mark : marks) {
        if (mark.kind == PixelMark::Kind::step) {
            mark.point.setY(mark.point.y() * ratio);
        } else {
            mark.rect = QRectF(mark.rect.x(), mark.rect.y() * ratio, mark.rect.width(), mark.rect.height() * ratio);
        }
    }
    return marks;
}

// What opening a file found: the image and, for a section to append, its overlap with the source.
struct Opened {
    QImage image;
    int overlap = 0;
};

// What an export made: the encoded data, and where it was written.
struct Exported {
    QByteArray data;
    // Stays empty for a copy, which is how the completion in exportImage tells the pasteboard from
    // a saved file.
    std::optional<QUrl> file;
    bool exists = false; // the write found a file of that name
};

} // namespace

// A pending preview render: the wait before it, and whether a newer request superseded it.
struct CreativeKit::Render {
    plat::Job wait;
    // Shared with the timer and the worker's completion, because cancelling the wait can't call
    // back a render that has already started.
    bool cancelled = false;
};

CreativeKit::CreativeKit(QObject* parent) : QObject(parent), m_store(Pref::defaults(), stylesKey)
{
    confirmDiscard = [] { return QV::confirm(discardTitle, discardText, discardButton); };
    const QVariant stored = m_store.stored();
    if (!stored.isValid())
        return;
    // A stored value of any type but a byte array is treated like one that can't be decoded.
    const auto decoded =
        stored.typeId() == QMetaType::QByteArray ? PixelPresets::decode(stored.toByteArray()) : std::nullopt;
    // A partly readable record still yields the presets that were decoded; the mark below then
    // protects the rest.
    if (decoded)
        m_presets = decoded->presets;
    // What was not read whole is set aside, unchanged, before the first write over it.
    if (!decoded || !decoded->whole)
        m_store.markUnreadable();
}

CreativeKit::~CreativeKit()
{
    cancelRedraw();
    m_launch.cancel();
}

QString CreativeKit::added(qint64 rows)
{
    return QStringLiteral("Added %1 rows. You can add another screenshot.").arg(rows);
}

QString CreativeKit::saved(const QUrl& file, qint64 bytes)
{
    return QStringLiteral("Saved ") + file.fileName() + QStringLiteral(" · ") + plat::Text::byteCount(bytes);
}

// Swaps only the image. Marks, baseline and preview stay as they are, so load() is the way to move
// to another image.
void CreativeKit::setSource(const std::optional<QImage>& image)
{
    if (sameImage(m_source, image))
        return;
    m_source = image;
    Q_EMIT sourceChanged();
}

void CreativeKit::setPreview(const std::optional<QImage>& image)
{
    if (sameImage(m_preview, image))
        return;
    m_preview = image;
    Q_EMIT previewChanged();
}

void CreativeKit::setStaging(const std::optional<QImage>& image)
{
    if (sameImage(m_staging, image))
        return;
    m_staging = image;
    Q_EMIT stagingChanged();
}

void CreativeKit::setCaption(const QString& caption)
{
    publish(this, m_caption, caption, &CreativeKit::captionChanged);
}

void CreativeKit::setShowStyle(bool show)
{
    publish(this, m_showStyle, show, &CreativeKit::showStyleChanged);
}

void CreativeKit::setMagnified(bool magnified)
{
    if (publish(this, m_magnified, magnified, &CreativeKit::magnifiedChanged))
        redraw();
}

void CreativeKit::setStyle(const PixelStyle& style)
{
    if (publish(this, m_style, style, &CreativeKit::styleChanged))
        redraw();
}

void CreativeKit::setMarks(const QList<PixelMark>& marks)
{
    if (publish(this, m_marks, marks, &CreativeKit::marksChanged))
        redraw();
}

void CreativeKit::setPresets(const Presets& presets)
{
    publish(this, m_presets, presets, &CreativeKit::presetsChanged);
}

void CreativeKit::setPresetName(const QString& name)
{
    publish(this, m_presetName, name, &CreativeKit::presetNameChanged);
}

void CreativeKit::setDrawing(const QString& tool)
{
    publish(this, m_drawing, tool, &CreativeKit::drawingChanged);
}

void CreativeKit::setPendingBox(const std::optional<QRectF>& box)
{
    publish(this, m_pendingBox, box, &CreativeKit::pendingBoxChanged);
}

void CreativeKit::setBefore(bool before)
{
    publish(this, m_before, before, &CreativeKit::beforeChanged);
}

void CreativeKit::setJpeg(bool jpeg)
{
    publish(this, m_jpeg, jpeg, &CreativeKit::jpegChanged);
}

void CreativeKit::setQuality(double quality)
{
    publish(this, m_quality, quality, &CreativeKit::qualityChanged);
}

void CreativeKit::setBusy(bool busy)
{
    publish(this, m_busy, busy, &CreativeKit::busyChanged);
}

void CreativeKit::setTrim(qint64 trim)
{
    publish(this, m_trim, trim, &CreativeKit::trimChanged);
}

void CreativeKit::setPossible(const QList<QRectF>& boxes)
{
    publish(this, m_possible, boxes, &CreativeKit::possibleChanged);
}

void CreativeKit::setLastSave(const std::optional<QUrl>& file)
{
    publish(this, m_lastSave, file, &CreativeKit::lastSaveChanged);
}

bool CreativeKit::hasUnsavedEdits() const
{
    if (!m_source)
        return false;
    // The empty baseline is tested first because sameStyle dereferences it. A staged section or
    // open suggestions count as unsaved even when style and marks match the baseline.
    return !m_savedStyle || !sameStyle(m_style, *m_savedStyle) || m_marks != m_savedMarks || m_staging ||
           !m_possible.isEmpty();
}

bool CreativeKit::replace(const QImage& image, const QString& message)
{
    if (hasUnsavedEdits() && !confirmDiscard())
        return false;
    load(image, message, true);
    return true;
}

void CreativeKit::cancelRedraw()
{
    if (!m_redrawTask)
        return;
    // The flag stops a render that is past its wait from being shown, while cancelling the wait
    // stops one that hasn't begun.
    m_redrawTask->cancelled = true;
    m_redrawTask->wait.cancel();
    m_redrawTask.reset();
}

void CreativeKit::redraw()
{
    // Raised even when there is no image, so a render still running for the removed one no longer
    // matches and can't bring its preview back.
    ++m_sequence;
    cancelRedraw();
    if (!m_source) {
        setPreview(std::nullopt);
        return;
    }
    auto task = std::make_shared<Render>();
    const qint64 number = m_sequence;
    const double edge = m_magnified ? magnifiedEdge : previewEdge;
    // Image, style and marks are captured by value, so the worker never reads the members while
    // the main thread changes them. During a drag each change cancels the previous wait, and a
    // render starts only after a pause of redrawDelay.
    task->wait = plat::after(
        redrawDelay, this, [this, task, number, edge, source = *m_source, style = m_style, marks = m_marks] {
            if (task->cancelled)
                return;
            detached(
                this,
                [source, style, marks, edge] {
                    return attempt<QImage>([&] { return PixelRenderer::frame(source, style, marks, edge); });
                },
                [task, number](CreativeKit& kit, const Outcome<QImage>& rendered) {
                    // Only the newest request shows its render; a failed one shows nothing.
                    if (task->cancelled || kit.m_sequence != number)
                        return;
                    // Dropped once finished, so the next request has no old task to cancel.
                    kit.m_redrawTask.reset();
                    kit.setPreview(rendered.value);
                });
        });
    m_redrawTask = std::move(task);
}

void CreativeKit::load(const std::optional<QImage>& image, const QString& message, bool unsaved)
{
    // With no baseline hasUnsavedEdits is true at once. Otherwise the current style is the
    // baseline, since the style itself carries over to the new image; only the marks start empty.
    m_savedStyle = unsaved ? std::nullopt : std::optional<PixelStyle>(m_style);
    m_savedMarks.clear();
    setBefore(false);
    // Published directly, as are the marks below, because the setters would each request a redraw
    // while the state is only half replaced.
    publish(this, m_magnified, false, &CreativeKit::magnifiedChanged);
    setStaging(std::nullopt);
    setPossible({});
    setPendingBox(std::nullopt);
    setLastSave(std::nullopt);
    setPreview(std::nullopt);
    setSource(image);
    publish(this, m_marks, {}, &CreativeKit::marksChanged);
    // Requested once everything is in place, so the render sees the new image without the old
    // marks.
    redraw();
    setCaption(message);
}

void CreativeKit::savePreset()
{
    // Cut by user-perceived characters, so an emoji built from several code points isn't split at
    // the limit.
    const QString name = plat::Text::graphemePrefix(m_presetName.trimmed(), maxPresetName);
    if (name.isEmpty())
        return;
    Presets presets = m_presets;
    PixelPresets::put(presets, name, m_style);
    setPresets(presets);
    setPresetName(QString());
    persistPresets();
}

bool CreativeKit::persistPresets()
{
    const auto data = PixelPresets::encode(m_presets);
    // When encoding fails nothing is written, and an empty result takes the place of the store's
    // answer.
    const StoredRecord::Written written = data ? m_store.write(*data) : StoredRecord::Written{};
    if (!written.saved) {
        setCaption(presetsNotSaved);
        return false;
    }
    // Only a notice: the new presets were saved, so the result is still true.
    if (!written.keptAside.isEmpty())
        setCaption(presetsKeptAside);
    return true;
}

void CreativeKit::receiveImage(const QByteArray& data)
{
    // Exactly maxImageBytes is still accepted. A request that arrives during another operation is
    // refused with the same caption, not queued.
    if (m_busy || data.size() > maxImageBytes) {
        setCaption(dataRefused);
        return;
    }
    setBusy(true);
    detached(
        this, [data] { return PasteKit::decodeImage(data); },
        [](CreativeKit& kit, const std::optional<QImage>& image) {
            if (!image)
                kit.setCaption(undecodable);
            else
                kit.replace(*image, selectedImage);
            // Cleared last, so the studio stays busy while replace() may be asking about unsaved
            // work, and openImage turns away another file meanwhile.
            kit.setBusy(false);
        });
}

void CreativeKit::selectFile(bool append)
{
    plat::OpenPanel panel;
    panel.contentTypes = {plat::UTType::png, plat::UTType::jpeg, plat::UTType::tiff, plat::UTType::heic,
                          plat::UTType::webp};
    panel.prompt = append ? addBelow : openPrompt;
    const plat::PanelResponse chosen = plat::Dialogs::runOpenPanel(panel);
    if (!chosen || chosen->isEmpty())
        return;
    openImage(QUrl::fromLocalFile(chosen->front()), append);
}

void CreativeKit::openImage(const QUrl& file, bool append)
{
    if (m_busy)
        return;
    setBusy(true);
    // Appending without a working image falls back to a plain open. From here on this value, not
    // `append`, decides which path is taken.
    const std::optional<QImage> above = append ? m_source : std::nullopt;
    detached(
        this,
        [file, above] {
            return attempt<Opened>([&] {
                const QUrl checked = QVFiles::file(file);
                Opened opened{CaptureScanner::read(checked, maxSourceEdge)};
                if (above) {
                    // Compared after reading, so it is the width of the image as loaded that must
                    // match. The exception becomes the outcome's error and is shown as the
                    // caption.
                    if (opened.image.width() != above->width())
                        throw FileActionError(widthsDiffer);
                    opened.overlap = PixelRenderer::overlap(*above, opened.image);
                }
                return opened;
            });
        },
        [file, appending = above.has_value()](CreativeKit& kit, const Outcome<Opened>& outcome) {
            if (!outcome.value) {
                kit.setCaption(outcome.error);
            } else if (appending) {
                // Declining keeps the earlier staged section together with its trim and the
                // current caption.
                if (!kit.m_staging || QV::confirm(replaceTitle, replaceText, replaceButton)) {
                    // Set before the section, so whoever reacts to stagingChanged already finds
                    // the trim that belongs to it.
                    kit.setTrim(outcome.value->overlap);
                    kit.setStaging(outcome.value->image);
                    kit.setCaption(outcome.value->overlap >= 1 ? overlapFound : checkSeam);
                }
            } else if (!kit.hasUnsavedEdits() || kit.confirmDiscard()) {
                // Not unsaved: the image exists as a file, so it can be replaced without a
                // question until something is edited.
                kit.load(outcome.value->image, file.fileName(), false);
            }
            kit.setBusy(false);
        });
}

void CreativeKit::merge()
{
    if (!m_source || !m_staging)
        return;
    setBusy(true);
    const qint64 trim = m_trim;
    detached(
        this,
        [upper = *m_source, lower = *m_staging, trim] {
            return attempt<QImage>([&] { return PixelRenderer::join(upper, lower, trim); });
        },
        [height = m_source->height(), rows = m_staging->height() - trim](CreativeKit& kit,
                                                                         const Outcome<QImage>& joined) {
            if (joined.value) {
                // Worked out before load(), which empties the marks, and put back after it.
                // Setting them requests another redraw that replaces the one load() asked for.
                const QList<PixelMark> marks = rescaled(kit.m_marks, height, joined.value->height());
                kit.load(*joined.value, added(rows), true);
                kit.setMarks(marks);
            } else {
                // After a failure the staged section and its trim remain, so the join can be tried
                // again with another trim.
                kit.setCaption(joined.error);
            }
            kit.setBusy(false);
        });
}

void CreativeKit::exportImage(bool copy)
{
    if (!m_source || m_busy || m_staging || !m_possible.isEmpty())
        return;
    // A copy is PNG whatever the JPEG setting says, matching the type given to the pasteboard
    // below.
    const bool jpeg = m_jpeg && !copy;
    std::optional<QUrl> destination;
    if (!copy) {
        plat::SavePanel panel;
        panel.fileName = jpeg ? QStringLiteral("Screenshot.jpg") : QStringLiteral("Screenshot.png");
        panel.contentTypes = {jpeg ? plat::UTType::jpeg : plat::UTType::png};
        const auto chosen = plat::Dialogs::runSavePanel(panel);
        if (!chosen || chosen->isEmpty())
            return;
        destination = QUrl::fromLocalFile(*chosen);
    }
    setBusy(true);
    // Kept for the completion as well as the worker: the baseline must become what was written,
    // not whatever the style and marks are when the write ends.
    const PixelStyle style = m_style;
    const QList<PixelMark> marks = m_marks;
    detached(
        this,
        [source = *m_source, style, marks, jpeg, quality = m_quality, destination] {
            // Lives outside the attempt because a throw loses the Exported value, and the
            // completion needs to know why the write failed.
            bool exists = false;
            Outcome<Exported> outcome = attempt<Exported>([&] {
                Exported exported;
                // Without an edge limit the frame is rendered at full size, unlike the preview.
                exported.data = PixelRenderer::encode(PixelRenderer::frame(source, style, marks), jpeg, quality);
                if (destination) {
                    QVFiles::check(*destination);
                    try {
                        plat::Files::createFile(destination->toLocalFile(), exported.data);
                    } catch (const plat::FileError& error) {
                        exists = error.code() == EEXIST;
                        // Rethrown so the attempt still ends as a failure; the flag only swaps its
                        // message for fileExists afterwards.
                        throw;
                    }
                    exported.file = destination;
                }
                return exported;
            });
            if (exists)
                outcome.error = fileExists;
            return outcome;
        },
        [style, marks](CreativeKit& kit, const Outcome<Exported>& outcome) {
            if (!outcome.value) {
                kit.setCaption(outcome.error);
            } else if (!outcome.value->file) {
                plat::Pasteboard& board = plat::Pasteboard::general();
                // A copy leaves the baseline and the last saved file alone, so an unsaved image
                // still asks before it is discarded.
                board.clearContents();
                kit.setCaption(board.setData(outcome.value->data, plat::Pasteboard::pngType) ? copiedImage
                                                                                             : copyRefused);
            } else {
                // From here hasUnsavedEdits compares against the exported state, so going on
                // editing makes the image unsaved again.
                kit.m_savedStyle = style;
                kit.m_savedMarks = marks;
                kit.setLastSave(outcome.value->file);
                kit.setCaption(saved(*outcome.value->file, outcome.value->data.size()));
            }
            kit.setBusy(false);
        });
}

void CreativeKit::stop()
{
    // Cancelled before the running capture is looked at, so a launch still waiting can't start one
    // after this.
    m_launch.cancel();
    if (m_selection && m_selection->isRunning())
        m_selection->terminate();
    if (m_scroll) {
        // The completion is removed before finishing, so ending the session here doesn't report
        // back to a studio that is shutting down.
        m_scroll->clearCompletion();
        m_scroll->finish(false);
        m_scroll.reset();
    }
    clipboard.resetSession();
    cancelRedraw();
}
