#pragma once

#include "app/StoredRecord.h"
#include "capture/PixelMark.h"
#include "capture/PixelPresets.h"
#include "capture/PixelStyle.h"
#include "clipboard/PasteKit.h"
#include "platform/ProcessRunner.h"
#include "platform/Timer.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWindow;
class ScrollCaptureSession;

// The screenshot studio's model, created once by the studio hub and kept for the life of the
// process. It holds one working image with its frame style and marks, renders a preview of the
// finished image in the background, keeps named frame styles, stitches further screenshots below
// the working image, exports the finished image to a new file or the pasteboard, and starts region
// and scrolling captures and text recognition. It also holds the clipboard studio's model. Only
// the presets outlive the process. Main thread only; decoding, reading, joining, rendering,
// encoding, recognition and writing run on workers and land here.
class CreativeKit : public QObject {
    Q_OBJECT

public:
    explicit CreativeKit(QObject* parent = nullptr);
    ~CreativeKit() override;

    // The one clipboard studio model, made before everything else here.
    PasteKit clipboard;

    using Presets = PixelPresets::Map;

    // Where the presets are stored: Data, the JSON object of `PixelPresets`.
    static inline const QString stylesKey = QStringLiteral("creative.styles");
    // The annotation tools.
    static inline const QString redactTool = QStringLiteral("Redact");
    static inline const QString outlineTool = QStringLiteral("Outline");
    static inline const QString numberTool = QStringLiteral("Number");

    // Limits and delays.
    static constexpr int maxSourceEdge = 6500;
    static constexpr qsizetype maxImageBytes = 128000000;
    static constexpr double previewEdge = 2000;
    static constexpr double magnifiedEdge = 4800;
    static constexpr double redrawDelay = 0.04;
    static constexpr qsizetype maxPresetName = 48; // user-perceived characters
    // How long the application is hidden before the screenshot tool starts.
    static constexpr double captureDelay = 0.3;
    static inline const QString screencapture = QStringLiteral("/usr/sbin/screencapture");
    static inline const QString regionFileName = QStringLiteral("Region.png");

    // Published state; each change is announced by its own signal, only when it happens. Setting
    // `style`, `marks` or `magnified` to another value redraws the preview.
    const std::optional<QImage>& source() const { return m_source; }
    void setSource(const std::optional<QImage>& image);
    const std::optional<QImage>& preview() const { return m_preview; }
    void setPreview(const std::optional<QImage>& image);
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool showStyle() const { return m_showStyle; }
    void setShowStyle(bool show);
    bool magnified() const { return m_magnified; }
    void setMagnified(bool magnified);
    const PixelStyle& style() const { return m_style; }
    void setStyle(const PixelStyle& style);
    const QList<PixelMark>& marks() const { return m_marks; }
    void setMarks(const QList<PixelMark>& marks);
    // The named frame styles, by name. The page removes one and then calls `persistPresets()`.
    const Presets& presets() const { return m_presets; }
    void setPresets(const Presets& presets);
    const QString& presetName() const { return m_presetName; }
    void setPresetName(const QString& name);
    // `redactTool`, `outlineTool` or `numberTool`.
    const QString& drawing() const { return m_drawing; }
    void setDrawing(const QString& tool);
    // The rectangle being dragged on the canvas for a new redaction or outline.
    const std::optional<QRectF>& pendingBox() const { return m_pendingBox; }
    void setPendingBox(const std::optional<QRectF>& box);
    // Compare mode: the original image is shown instead of the edited one.
    bool before() const { return m_before; }
    void setBefore(bool before);
    // Export to a file as JPEG instead of PNG, at this quality (0 to 1).
    bool jpeg() const { return m_jpeg; }
    void setJpeg(bool jpeg);
    double quality() const { return m_quality; }
    void setQuality(double quality);
    // An operation runs; the page is disabled meanwhile.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    // The next section, loaded to be joined below the source, and the rows to drop from its top.
    const std::optional<QImage>& staging() const { return m_staging; }
    void setStaging(const std::optional<QImage>& image);
    qint64 trim() const { return m_trim; }
    void setTrim(qint64 trim);
    // Suggested lines of private text awaiting review, normalised like the marks.
    const QList<QRectF>& possible() const { return m_possible; }
    void setPossible(const QList<QRectF>& boxes);
    // The file the last export wrote.
    const std::optional<QUrl>& lastSave() const { return m_lastSave; }
    void setLastSave(const std::optional<QUrl>& file);

    // Unpublished state.
    // The running region capture, from its launch until its end is handled.
    const std::shared_ptr<plat::ProcessRunner::Child>& selection() const { return m_selection; }
    // The running scrolling capture.
    ScrollCaptureSession* scroll() const { return m_scroll.get(); }
    // The number of the latest preview request.
    qint64 sequence() const { return m_sequence; }
    // The baseline: what was last saved; no style means the image has never been saved.
    const QList<PixelMark>& savedMarks() const { return m_savedMarks; }
    const std::optional<PixelStyle>& savedStyle() const { return m_savedStyle; }
    // Asks whether unsaved work may be discarded; true means go ahead. A modal confirmation.
    std::function<bool()> confirmDiscard;
    // Stored presets that could not be read are kept, in place or set aside.
    bool keepsUnreadablePresets() const { return m_store.keepsUnreadable(); }

    // A working image exists and it has never been saved, or its style, marks, staged section or
    // suggestions differ from what was saved.
    bool hasUnsavedEdits() const;

    // Requests a new preview: rendered `redrawDelay` after the last request, on a worker; only
    // the newest request's render is shown.
    void redraw();
    // Makes `image` the working image (none clears the studio) and shows `message`. With
    // `unsaved` the image counts as never saved; else its baseline is the current style.
    void load(const std::optional<QImage>& image, const QString& message, bool unsaved);

    // Stores the current style under the typed name (trimmed, at most `maxPresetName`
    // characters), replacing a preset of that name, and saves the presets.
    void savePreset();
    // Writes `presets` to "creative.styles" now. True when the settings file holds them; else the
    // caption says so and they stay in memory.
    bool persistPresets();

    // Image data from the Services menu, decoded on a worker.
    void receiveImage(const QByteArray& data);
    // Lets the user choose an image file (PNG, JPEG, TIFF, HEIC or WebP) for `openImage`.
    void selectFile(bool append);
    // Opens the file as the working image or, with `append` and a working image, as the staged
    // next section with its measured overlap as `trim`. Ignored while busy.
    void openImage(const QUrl& file, bool append);
    // Joins the staged section below the working image, keeping the marks over the same content.
    void merge();
    // Renders the finished image at full size and writes it to a new file chosen in a save panel,
    // or (`copy`) puts it on the pasteboard as PNG. Does nothing without an image, while busy,
    // staging or reviewing suggestions.
    void exportImage(bool copy);

    // A region capture with the screenshot tool while the application is hidden.
    void capture();
    // A scrolling capture while the main window is off the screen.
    void scrollCapture();
    // Text recognition on the working image: private-looking lines into `possible` (`redact`),
    // or all recognised text, marks drawn in, onto the pasteboard.
    void scan(bool redact);

    // The application quits: a running capture is ended, a scrolling capture finished without
    // keeping anything, the clipboard session reset and the pending render cancelled.
    void stop();

    // The texts the user sees.
    static inline const QString startCaption =
        QStringLiteral("Images stay on this Mac. Source images scale to a maximum edge of 6,500 pixels.");
    static inline const QString discardTitle = QStringLiteral("Discard the current screenshot?");
    static inline const QString discardText =
        QStringLiteral("Your unexported image or edits will be lost. Cancel to keep working or export a copy first.");
    static inline const QString discardButton = QStringLiteral("Discard");
    static inline const QString dataRefused = QStringLiteral("Select one image under 128 MB.");
    static inline const QString undecodable = QStringLiteral("Couldn’t decode that image.");
    static inline const QString selectedImage = QStringLiteral("Selected image");
    static inline const QString addBelow = QStringLiteral("Add below");
    static inline const QString openPrompt = QStringLiteral("Open");
    static inline const QString widthsDiffer = QStringLiteral("Use screenshots with identical widths.");
    static inline const QString replaceTitle = QStringLiteral("Replace the unjoined section?");
    static inline const QString replaceText = QStringLiteral("The image above the join will stay in place.");
    static inline const QString replaceButton = QStringLiteral("Replace section");
    static inline const QString overlapFound = QStringLiteral("Found a likely overlap. Review the seam below.");
    static inline const QString checkSeam = QStringLiteral("Check the seam and trim any repeated rows.");
    static inline const QString copiedImage = QStringLiteral("Copied the finished image.");
    static inline const QString copyRefused = QStringLiteral("Couldn’t copy the image.");
    static inline const QString fileExists =
        QStringLiteral("That file exists. Choose another name to preserve both versions.");
    static inline const QString presetsNotSaved = QStringLiteral("Couldn’t save the frame presets.");
    static inline const QString presetsKeptAside =
        QStringLiteral("Saved presets that couldn’t be read were kept aside unchanged.");
    static inline const QString noAccess = QStringLiteral("Check Screen Recording in Permissions.");
    static inline const QString captureCancelled = QStringLiteral("Capture cancelled.");
    static inline const QString selectedRegion = QStringLiteral("Selected region");
    static inline const QString scrollCaptured = QStringLiteral("Scroll capture · Review the joins before exporting.");
    static inline const QString scrollCancelled = QStringLiteral("Scroll capture cancelled.");
    static inline const QString reviewMatches = QStringLiteral("Review the highlighted lines, then apply covers.");
    static inline const QString noMatches = QStringLiteral("No matches. Always check the image yourself.");
    static inline const QString copiedText = QStringLiteral("Copied recognized text.");
    static inline const QString textNotCopied = QStringLiteral("Couldn’t copy the recognized text.");
    // "Added 120 rows. You can add another screenshot."
    static QString added(qint64 rows);
    // "Saved Screenshot.png · 12 KB"
    static QString saved(const QUrl& file, qint64 bytes);

Q_SIGNALS:
    void sourceChanged();
    void previewChanged();
    void captionChanged();
    void showStyleChanged();
    void magnifiedChanged();
    void styleChanged();
    void marksChanged();
    void presetsChanged();
    void presetNameChanged();
    void drawingChanged();
    void pendingBoxChanged();
    void beforeChanged();
    void jpegChanged();
    void qualityChanged();
    void busyChanged();
    void stagingChanged();
    void trimChanged();
    void possibleChanged();
    void lastSaveChanged();

private:
    struct Render;
    // Loads `image` unless unsaved work is there and the user keeps it; true when it was loaded.
    bool replace(const QImage& image, const QString& message);
    void cancelRedraw();
    void regionEnded(std::optional<QImage> image, const QString& error);
    void scrollEnded(std::optional<QImage> image, QPointer<QWindow> window);

    std::optional<QImage> m_source;
    std::optional<QImage> m_preview;
    QString m_caption = startCaption;
    bool m_showStyle = false;
    bool m_magnified = false;
    PixelStyle m_style;
    QList<PixelMark> m_marks;
    Presets m_presets;
    QString m_presetName;
    QString m_drawing = redactTool;
    std::optional<QRectF> m_pendingBox;
    bool m_before = false;
    bool m_jpeg = false;
    double m_quality = 0.85;
    bool m_busy = false;
    std::optional<QImage> m_staging;
    qint64 m_trim = 0;
    QList<QRectF> m_possible;
    std::optional<QUrl> m_lastSave;

    std::shared_ptr<plat::ProcessRunner::Child> m_selection;
    plat::Job m_launch;
    std::shared_ptr<ScrollCaptureSession> m_scroll;
    std::shared_ptr<Render> m_redrawTask;
    qint64 m_sequence = 0;
    QList<PixelMark> m_savedMarks;
    std::optional<PixelStyle> m_savedStyle;
    StoredRecord m_store;
};
