#pragma once

#include "capture/PixelStyle.h"
#include "platform/MenuModel.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class Center;
class CreativeKit;

// What the "Screenshot Studio" page shows and what its controls do, derived afresh from the
// studio model and Center each time it is asked; it keeps no state of its own.
struct ScreenshotStudioPage {
    CreativeKit* kit = nullptr;
    Center* center = nullptr;

    // Screen Recording is not verified: the capture buttons show their locked form, and still run
    // their tools, so that the permission gate is met.
    bool locked() const;
    // Runs a tool through Center, its permission gate first.
    void run(const QString& tool) const;

    // "Clear…" while there are unsaved edits, else "Clear".
    QString clearTitle() const;
    // Back to the empty state, after asking when there is unsaved work; a refusal keeps everything.
    void clear() const;

    // The canvas's context menu.
    plat::MenuModel canvasMenu() const;
    // The boxes drawn over the screenshot: the suggestions, then the box being dragged.
    QList<QRectF> overlays() const;
    // The menu of the overlay box at this place in `overlays()`; its entries act only on a suggestion.
    plat::MenuModel overlayMenu(int index) const;
    // Turns the suggestion at `index` into a redaction, or drops it; other places do nothing.
    void cover(int index) const;
    void ignore(int index) const;

    // The drawing gesture over the displayed image, in its points, with the screenshot at `image`:
    // a drag that starts on the screenshot draws a box clamped to it (Redact and Outline), and its
    // end adds the mark (a click with Number adds a step where it lands).
    void dragChanged(const QPointF& start, const QPointF& current, const QRectF& image) const;
    void dragEnded(const QPointF& start, const QPointF& end, const QRectF& image) const;

    // The annotation tool becomes `tool`, on the edited image.
    void chooseTool(const QString& tool) const;
    // Removes the last mark.
    void undo() const;
    // The line under the tools row.
    QString hint() const;

    // The frame style's theme becomes this one, the rest of the style kept.
    void useTheme(int theme) const;
    // "#ECEEF3   #FFFFFF": a theme's two colours.
    static QString backgroundColors(int theme);
    // A swatch's context menu.
    plat::MenuModel swatchMenu(int theme) const;
    // The style becomes the first frame again.
    void resetStyle() const;
    // A typed name is there once the white space at its ends is gone (line breaks aside).
    bool canSavePreset() const;
    // The stored style replaces the current one (from the canvas's menu, on the edited image); a
    // name no longer stored does nothing.
    void applyPreset(const QString& name, bool showEdited) const;
    // Drops the preset and saves the rest; the current style stays.
    void removePreset(const QString& name) const;
    plat::MenuModel applyMenu(bool showEdited) const;
    plat::MenuModel removeMenu() const;
    // The name of the theme the style draws.
    static QString themeName(const PixelStyle& style);

    // The format controls, "Copy image" and "Export…" can be used: no suggestions pending, a
    // preview there and the edited image shown.
    bool outputEnabled() const;
    // "45%": a value in percent, truncated toward zero.
    static QString percent(double value);

    // "3 possible matches. Check for missed details."
    static QString matchCount(qsizetype count);
    // Every suggestion becomes a redaction, after the marks there are.
    void coverAll() const;
    void dismiss() const;

    // The texts of the page.
    static inline const QString captureTitle = QStringLiteral("Capture region");
    static inline const QString captureHelp = QStringLiteral("Select part of your screen");
    static inline const QString scrollTitle = QStringLiteral("Scroll capture");
    static inline const QString scrollHelp = QStringLiteral("Select an area once, then add sections as you scroll");
    static inline const QString lockedHelp = QStringLiteral("Set up Screen Recording to start this capture");
    static inline const QString lockedLine = QStringLiteral("Screen Recording");
    static inline const QString openTitle = QStringLiteral("Open image…");
    static inline const QString stitchTitle = QStringLiteral("Stitch below…");
    static inline const QString stitchHelp = QStringLiteral("Add the next equal-width screenshot after scrolling");
    static inline const QString clearAsking = QStringLiteral("Clear…");
    static inline const QString clearNow = QStringLiteral("Clear");
    static inline const QString cleared = QStringLiteral("Image cleared.");
    static inline const QString showFrame = QStringLiteral("Frame & branding");
    static inline const QString hideFrame = QStringLiteral("Hide frame controls");
    static inline const QString revealTitle = QStringLiteral("Reveal");

    static inline const QString showEdited = QStringLiteral("Show edited image");
    static inline const QString compareOriginal = QStringLiteral("Compare with original");
    static inline const QString toolMenu = QStringLiteral("Annotation tool");
    static inline const QString undoLast = QStringLiteral("Undo last annotation");
    static inline const QString reviewPrivate = QStringLiteral("Review private text");
    static inline const QString newScroll = QStringLiteral("New scroll capture…");
    static inline const QString lockedScroll = QStringLiteral("Set up Screen Recording for scroll capture…");
    static inline const QString applyTitle = QStringLiteral("Apply preset");
    static inline const QString copyRecognized = QStringLiteral("Copy recognized text");
    static inline const QString copyEdited = QStringLiteral("Copy edited image");
    static inline const QString exportEdited = QStringLiteral("Export edited image…");
    static inline const QString coverLine = QStringLiteral("Cover this line");
    static inline const QString ignoreMatch = QStringLiteral("Ignore this match");

    static inline const QString zoomTitle = QStringLiteral("Zoom");
    static inline const QString fitTitle = QStringLiteral("Fit");
    static inline const QString compareTitle = QStringLiteral("Compare");
    static inline const QString originalTitle = QStringLiteral("Original");
    static inline const QString editedTitle = QStringLiteral("Edited");
    static inline const QString toolTitle = QStringLiteral("Tool");
    static inline const QString undoTitle = QStringLiteral("Undo");
    static inline const QString findPrivate = QStringLiteral("Find private text");
    static inline const QString copyText = QStringLiteral("Copy text");
    static inline const QString numberHint =
        QStringLiteral("Click the image to add a step. Review all sensitive details manually.");
    static inline const QString dragHint =
        QStringLiteral("Drag over the image to mark an area. Review all sensitive details manually.");

    static inline const QString frameTitle = QStringLiteral("Frame");
    static inline const QString brandPlaceholder = QStringLiteral("Brand or caption");
    static inline const QString resetTitle = QStringLiteral("Reset");
    static inline const QString paddingTitle = QStringLiteral("Padding");
    static inline const QString cornersTitle = QStringLiteral("Corners");
    static inline const QString shadowTitle = QStringLiteral("Shadow");
    static inline const QString presetPlaceholder = QStringLiteral("Preset name");
    static inline const QString savePresetTitle = QStringLiteral("Save preset");
    static inline const QString removeTitle = QStringLiteral("Remove");
    static inline const QString usePrefix = QStringLiteral("Use ");
    static inline const QString copyColors = QStringLiteral("Copy background colors");

    static inline const QString formatTitle = QStringLiteral("Format");
    static inline const QString pngTitle = QStringLiteral("PNG");
    static inline const QString jpegTitle = QStringLiteral("JPEG");
    static inline const QString copyImage = QStringLiteral("Copy image");
    static inline const QString exportTitle = QStringLiteral("Export…");

    static inline const QString seamTitle = QStringLiteral("Review the join");
    static inline const QString seamText =
        QStringLiteral("Trim repeated rows from the top of the new screenshot. The line marks the join.");
    static inline const QString cancelTitle = QStringLiteral("Cancel");
    static inline const QString joinTitle = QStringLiteral("Join screenshots");

    static inline const QString dismissTitle = QStringLiteral("Dismiss");
    static inline const QString coverAllTitle = QStringLiteral("Cover highlighted lines");
    static inline const QString reviewCovers = QStringLiteral("Review the covers before exporting.");

    static inline const QString emptyTitle = QStringLiteral("Turn a screenshot into a guide");
    static inline const QString emptyText =
        QStringLiteral("Capture or open an image to number steps, hide private details or add a branded frame. "
                       "Choose Scroll capture to join sections as you scroll.");
};
