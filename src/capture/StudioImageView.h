#pragma once

#include "capture/ScreenshotStudioPage.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

// The editable picture on the studio's canvas: the shown image stretched over the whole view,
// and unless the original is shown, a box over each suggestion and over the box being dragged.
// The whole view, frame included, takes the drawing gesture (off while comparing); a box's own
// menu covers or ignores its suggestion.
class StudioImageView : public QWidget {
    Q_OBJECT

public:
    explicit StudioImageView(const ScreenshotStudioPage& page, QWidget* parent = nullptr);

    // The image shown: the preview, or the working image while comparing.
    void setShown(const std::optional<QImage>& image);
    const std::optional<QImage>& shown() const { return m_shown; }
    // The displayed size, and the screenshot's place in it (both in points).
    void setPlacement(const QSize& size, const QRectF& screenshot);
    const QRectF& screenshot() const { return m_screenshot; }
    // A normalised box of the overlays in this view's points.
    QRectF boxRect(const QRectF& box) const;

    static inline const QString objectNameText = QStringLiteral("studioImage");
    static constexpr double boxFill = 0.3;
    static constexpr double boxBorder = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ScreenshotStudioPage m_page;
    std::optional<QImage> m_shown;
    QRectF m_screenshot;
    // The shown image scaled to the view once, so a drag redraws only the boxes over it.
    QPixmap m_scaled;
    std::optional<QPointF> m_start;
};
