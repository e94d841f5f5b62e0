#pragma once

#include "review/ReviewMovie.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class MediaReview;
class QAbstractScrollArea;
class QStackedLayout;
class ReviewPoster;
class ReviewThumbnail;
class ReviewThumbnailView;
class SegmentedControl;
class TextBlock;

// The gallery of the review page: "Clips" with the number shown and the rating filter, then a grid
// of clip tiles, or "No clips in this view." when the filter leaves none. The grid is built lazily:
// a tile, and with it the loading of its poster, exists only while it is in view (in the page's
// scroll area, or the window), and a tile that scrolls away lets its poster go. A click puts the
// clip on the stage; a right-click opens its clip menu.
class ReviewGalleryView : public QWidget {
    Q_OBJECT

public:
    explicit ReviewGalleryView(MediaReview& model, QWidget* parent = nullptr);
    ~ReviewGalleryView() override;

    // The tiles built now, in gallery order.
    QList<ReviewThumbnailView*> tiles() const;
    ReviewThumbnailView* tile(const ReviewMovie& movie) const { return m_tiles.value(movie); }
    // The movies in gallery order, as last read.
    const QList<ReviewMovie>& shown() const { return m_visible; }

    // The adaptive columns: as many as fit at the smallest width, then widened up to the largest.
    struct Columns {
        int count = 1;
        double width = 0;
        double left = 0; // where the first one starts: the grid is centred
    };
    static Columns columns(int width);

    static constexpr int spacing = 12;
    static constexpr int minimumColumn = 145;
    static constexpr int maximumColumn = 205;
    static constexpr int columnSpacing = 10;
    static constexpr int rowSpacing = 12;
    static constexpr int filterWidth = 278;

    static inline const QString gridName = QStringLiteral("reviewGrid");
    static inline const QString countName = QStringLiteral("reviewClipCount");
    static inline const QString filterName = QStringLiteral("reviewFilter");
    static inline const QString emptyName = QStringLiteral("reviewEmptyView");
    static inline const QString showAllName = QStringLiteral("reviewShowAll");

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    class Grid;
    void readVisible();
    void refreshFlags();
    void place();
    ReviewThumbnail thumbnail(const ReviewMovie& movie) const;
    ReviewPoster& poster(const ReviewMovie& movie);
    void follow(QAbstractScrollArea* area);

    MediaReview& m_model;
    QList<ReviewMovie> m_visible;
    QHash<ReviewMovie, ReviewPoster*> m_posters;
    QHash<ReviewMovie, ReviewThumbnailView*> m_tiles;
    TextBlock* m_count;
    SegmentedControl* m_filter;
    QStackedLayout* m_body;
    Grid* m_grid;
    QWidget* m_empty;
    QPointer<QAbstractScrollArea> m_scroll;
};
