#pragma once

#include "review/ReviewThumbnail.h"
#include "shell/kit/TileButton.h"

class ElidedText;
class QHBoxLayout;
class ReviewPoster;
class SymbolIcon;
class TextBlock;

// One tile of the review's gallery: the poster (skimmed by moving the pointer across it, without
// clicking) with its time and rating badges and the selection ring, the file name, and the In/Out
// range while one is set. It loads its poster when it appears; the poster model itself belongs to
// the gallery, which keeps it for as long as the tile's movie is listed and resets it when the tile
// leaves the view. A click and a right-click are the gallery's to handle.
class ReviewThumbnailView : public TileButton {
    Q_OBJECT

public:
    ReviewThumbnailView(const ReviewThumbnail& thumbnail, ReviewPoster& poster, QWidget* parent = nullptr);
    ~ReviewThumbnailView() override;

    const ReviewThumbnail& thumbnail() const { return m_thumbnail; }
    // Takes the flags, mark and range anew; the movie stays.
    void setThumbnail(const ReviewThumbnail& thumbnail);
    ReviewPoster& poster() const { return m_poster; }
    // The picture's rectangle in the tile: the part that skims.
    QRect pictureRect() const;
    // The time badge's text; none while the duration is unknown.
    std::optional<QString> timeBadge() const;

    // The tile's height at a width, with or without the range line.
    static int heightFor(int width, bool withRange);

    static constexpr int spacing = 6;
    static constexpr double nameSize = 11.5;
    static constexpr double rangeSize = 10;
    static constexpr int namePadding = 2;

    static inline const QString pictureName = QStringLiteral("reviewTilePicture");
    static inline const QString nameName = QStringLiteral("reviewTileName");
    static inline const QString rangeName = QStringLiteral("reviewTileRange");

Q_SIGNALS:
    void menuRequested(const QPoint& global);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Picture;
    void refreshName();
    void refreshRange();

    ReviewThumbnail m_thumbnail;
    ReviewPoster& m_poster;
    Picture* m_picture;
    ElidedText* m_name;
    QWidget* m_range;
    TextBlock* m_rangeText;
};
