/*
 * Shows the model's filtered movies as a grid of tiles and keeps widgets just for those in sight.
 * Model signals lead to readVisible(), which takes over the new list, drops what is no longer
 * listed and has the grid place its tiles, or to refreshFlags(), which updates the tiles already
 * built. Scrolling, moving, resizing and showing all end in Grid::place(), which compares the
 * tiles' frames with the visible area. Tiles and posters sit in two hashes keyed by movie: a
 * poster outlives its tile while the movie stays listed, and a tile must be gone before its poster
 * is deleted.
 */
#include "review/ReviewGalleryView.h"

#include "platform/MenuPresenter.h"
#include "review/MediaReview.h"
#include "review/ReviewMenu.h"
#include "review/ReviewPage.h"
#include "review/ReviewPoster.h"
#include "review/ReviewThumbnailView.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double headingSize = 17;
constexpr double headingTracking = -0.4;
constexpr double countSize = 12;
constexpr int emptyPadding = 16;
constexpr double emptyRadius = 16;
constexpr double emptySize = 13;

} // namespace

// The tiles' area: as tall as its rows at its width, and the one that builds and drops tiles as
// they come into view and leave it.
class ReviewGalleryView::Grid : public QWidget {
public:
    // The height-for-width policy makes the surrounding layout ask how tall the rows are at the
    // width it gives, which is how the grid gets its full height inside a scrolled page.
    Grid(ReviewGalleryView* gallery, QWidget* parent) : QWidget(parent), m_gallery(gallery)
    {
        setObjectName(gridName);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return rows(width).empty() ? 0 : rows(width).back().bottom(); }
    QSize sizeHint() const override { return QSize(minimumColumn, heightForWidth(minimumColumn)); }
    QSize minimumSizeHint() const override { return QSize(minimumColumn, 0); }

    // Each row's band: its top and height.
    std::vector<QRect> rows(int width) const
    {
        const Columns grid = columns(width);
        std::vector<QRect> bands;
        const QList<ReviewMovie>& movies = m_gallery->m_visible;
        const int tileWidth = int(std::floor(grid.width));
        int top = 0;
        for (qsizetype first = 0; first < movies.size(); first += grid.count) {
            // One movie with a range gives its whole row the ranged height, so the tiles of a row
            // stay equally tall. A change of ranges can therefore move every row below.
            bool ranged = false;
            for (qsizetype i = first; i < std::min(movies.size(), first + grid.count); ++i)
                ranged |= m_gallery->m_model.ranges().contains(movies[i]);
            const int height = ReviewThumbnailView::heightFor(tileWidth, ranged);
            bands.emplace_back(0, top, width, height);
            top += height + rowSpacing;
        }
        return bands;
    }

    // The part of the grid that can be seen: inside every holder up to the window.
    QRect visibleArea() const
    {
        // A hidden grid has an empty visible area, so place() then drops all its tiles.
        if (!isVisible())
            return {};
        QRect area = rect();
        QPoint offset;
        // Walks up to the window, keeping each parent's rectangle in the grid's own coordinates.
        // With the grid at y = -300 in a parent 500 tall, the offset becomes 300 and the parent
        // covers the grid's rows 300 to 799.
        for (const QWidget* at = this; at && !at->isWindow() && at->parentWidget(); at = at->parentWidget()) {
            offset -= at->pos();
            area &= QRect(offset, at->parentWidget()->size());
        }
        return area;
    }

    // Brings the tiles in line with the visible area: builds the missing ones, moves those that
    // stay and drops the rest. It can be called at any time and as often as needed, since a tile
    // already in m_tiles is reused.
    void place()
    {
        const QList<ReviewMovie>& movies = m_gallery->m_visible;
        const Columns grid = columns(width());
        const std::vector<QRect> bands = rows(width());
        const QRect seen = visibleArea();
        const int tileWidth = int(std::floor(grid.width));
        QSet<ReviewMovie> wanted;
        for (qsizetype i = 0; i < movies.size(); ++i) {
            const QRect& band = bands[std::size_t(i / grid.count)];
            const int column = int(i % grid.count);
            // The fractional column width is rounded per position, so the error doesn't add up
            // along a row. At a width of 600 the three columns are 193.33 wide and start at 0, 203
            // and 407, with tiles of 193.
            const QRect frame(int(std::round(grid.left + column * (grid.width + columnSpacing))), band.top(), tileWidth,
                              band.height());
            if (!seen.intersects(frame))
                continue;
            const ReviewMovie& movie = movies[i];
            wanted.insert(movie);
            ReviewThumbnailView* tile = m_gallery->m_tiles.value(movie);
            if (!tile) {
                tile = new ReviewThumbnailView(m_gallery->thumbnail(movie), m_gallery->poster(movie), this);
                // The handlers keep a copy of the movie, not an index, so a later change of the
                // list can't make a tile act on another clip.
                connect(tile, &ReviewThumbnailView::clicked, m_gallery,
                        [gallery = m_gallery, movie] { gallery->m_model.select(movie); });
                connect(tile, &ReviewThumbnailView::menuRequested, m_gallery,
                        [gallery = m_gallery, movie](const QPoint& global) {
                            plat::MenuPresenter::popUp(ReviewMenu::build(gallery->m_model, movie), global);
                        });
                m_gallery->m_tiles.insert(movie, tile);
            }
            tile->setGeometry(frame);
            tile->show();
        }
        for (auto it = m_gallery->m_tiles.begin(); it != m_gallery->m_tiles.end();) {
            if (wanted.contains(it.key())) {
                ++it;
                continue;
            }
            // Out of view: the tile goes, and with it its poster's frames.
            it.value()->poster().reset();
            // deleteLater() waits for the event loop, so the tile is hidden at once and taken out
            // of the hash here; a movie that comes back into view gets a new tile.
            it.value()->hide();
            it.value()->deleteLater();
            it = m_gallery->m_tiles.erase(it);
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
    // Scrolling moves a widget further up and doesn't reach this handler, so the gallery also
    // listens to the scroll bar and to its own moves.
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        place();
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        place();
    }

private:
    ReviewGalleryView* m_gallery;
};

// Adding one spacing to the width accounts for the last column having none after it. A width of
// 600 gives 610 / 155 = 3 columns of 193.33, while 299 gives one column, capped at 205 and
// starting at 47. The lower bounds keep the count and the width at 1 or more, so callers can
// divide by the count even before the first layout.
ReviewGalleryView::Columns ReviewGalleryView::columns(int width)
{
    Columns grid;
    grid.count = std::max(1, (width + columnSpacing) / (minimumColumn + columnSpacing));
    grid.width = std::min<double>(maximumColumn, double(width - columnSpacing * (grid.count - 1)) / grid.count);
    grid.width = std::max(grid.width, 1.0);
    const double total = grid.count * grid.width + columnSpacing * (grid.count - 1);
    grid.left = std::max(0.0, (width - total) / 2);
    return grid;
}

ReviewGalleryView::ReviewGalleryView(MediaReview& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    auto* heading =
        new TextBlock(QStringLiteral("Clips"), Fonts::system(headingSize, Fonts::Weight::semibold, headingTracking),
                      Color::ink(), this);
    heading->setWrapping(false);
    header->addWidget(heading, 0, Qt::AlignVCenter);
    m_count = new TextBlock(QString(), Fonts::system(countSize, Fonts::Weight::medium), Color::soft(), this);
    m_count->setObjectName(countName);
    m_count->setWrapping(false);
    header->addWidget(m_count, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_filter = new SegmentedControl(this);
    for (const ReviewMark mark : ReviewMarks::allCases)
        m_filter->addSegment(ReviewMarks::rawValue(mark), ReviewMarks::rawValue(mark));
    m_filter->setObjectName(filterName);
    m_filter->setAccessibleName(QStringLiteral("Show"));
    m_filter->setFixedWidth(filterWidth);
    connect(m_filter, &SegmentedControl::chosen, this, [this](const QString& value) {
        if (const auto mark = ReviewMarks::fromRawValue(value))
            m_model.show(*mark);
    });
    header->addWidget(m_filter, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* bodyHolder = new QWidget(this);
    bodyHolder->setSizePolicy(TextBlock::fillingWidth());
    m_body = new QStackedLayout(bodyHolder);
    m_grid = new Grid(this, bodyHolder);
    // The grid must be added first and the empty view second: readVisible() switches between them
    // by index, 0 and 1.
    m_body->addWidget(m_grid);
    auto* empty = new QWidget();
    auto* emptyRow = new QHBoxLayout(empty);
    emptyRow->setContentsMargins(emptyPadding, emptyPadding, emptyPadding, emptyPadding);
    emptyRow->addWidget(new TextBlock(ReviewPage::noClips, Fonts::system(emptySize), Color::soft(), empty), 0,
                        Qt::AlignVCenter);
    emptyRow->addStretch(1);
    auto* showAll = new SoftButton(ReviewPage::showAll, SoftButton::Emphasis::plain, empty);
    showAll->setObjectName(showAllName);
    connect(showAll, &SoftButton::clicked, this, [this] { m_model.show(ReviewMark::all); });
    emptyRow->addWidget(showAll, 0, Qt::AlignVCenter);
    m_empty = sheetCard(empty, emptyRadius);
    m_empty->setObjectName(emptyName);
    m_empty->setParent(bodyHolder);
    m_body->addWidget(m_empty);
    column->addWidget(bodyHolder);

    // ratingsChanged is connected here first and to refreshFlags() below. Slots run in the order
    // they were connected, so the list is up to date before the flags are read.
    for (auto signal : {&MediaReview::moviesChanged, &MediaReview::ratingsChanged})
        connect(&model, signal, this, &ReviewGalleryView::readVisible);
    connect(&model, &MediaReview::filterChanged, this, &ReviewGalleryView::readVisible);
    for (auto signal : {&MediaReview::currentChanged, &MediaReview::referenceChanged, &MediaReview::ratingsChanged})
        connect(&model, signal, this, &ReviewGalleryView::refreshFlags);
    // Ranges also decide the row heights, so the layout has to ask for the grid's height again. A
    // new height comes back through resizeEvent(), which places the tiles.
    connect(&model, &MediaReview::rangesChanged, this, [this] {
        refreshFlags();
        m_grid->updateGeometry();
    });
    readVisible();
}

// The tiles are children of the grid too, but the base class would delete those after this body,
// when the posters are already gone. The posters are created without a parent and are freed here.
ReviewGalleryView::~ReviewGalleryView()
{
    // The tiles go before the posters they show.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    qDeleteAll(m_posters);
}

// Goes through m_visible because the hash of tiles has no order of its own.
QList<ReviewThumbnailView*> ReviewGalleryView::tiles() const
{
    QList<ReviewThumbnailView*> built;
    for (const ReviewMovie& movie : m_visible)
        if (ReviewThumbnailView* tile = m_tiles.value(movie))
            built.append(tile);
    return built;
}

ReviewThumbnail ReviewGalleryView::thumbnail(const ReviewMovie& movie) const
{
    ReviewThumbnail made{movie, false, false, std::nullopt, std::nullopt};
    made.selected = m_model.current() && m_model.current()->movie() == movie;
    made.reference = m_model.reference() && m_model.reference()->movie() == movie;
    // Ratings are looked up by the movie's URL, ranges by the movie itself.
    if (const auto found = m_model.ratings().constFind(movie.url); found != m_model.ratings().cend())
        made.mark = *found;
    if (const auto found = m_model.ranges().constFind(movie); found != m_model.ranges().cend())
        made.range = *found;
    return made;
}

ReviewPoster& ReviewGalleryView::poster(const ReviewMovie& movie)
{
    // A reference into the hash: a movie not seen before gets a null entry, which is filled in
    // place below.
    ReviewPoster*& found = m_posters[movie];
    if (!found) {
        found = new ReviewPoster();
        // The widest column's 16:9 picture on the sharpest screen, so that the window moving to
        // another screen never leaves it soft.
        double ratio = devicePixelRatioF();
        for (const QScreen* screen : QGuiApplication::screens())
            ratio = std::max(ratio, screen->devicePixelRatio());
        // Rounded up to whole pixels: at a ratio of 2 the column of 205 asks for 410 × 231.
        found->setShownSize(
            QSize(int(std::ceil(maximumColumn * ratio)), int(std::ceil(maximumColumn * 9.0 / 16.0 * ratio))));
    }
    return *found;
}

void ReviewGalleryView::readVisible()
{
    const QList<ReviewMovie> visible = m_model.visible();
    m_count->setText(QString::number(visible.size()));
    m_filter->setCurrent(ReviewMarks::rawValue(m_model.filter()));
    // An unchanged list needs no rebuilding, but the page shown must match too. On the first call
    // with no movies both lists are empty while the grid is still the current page, and the empty
    // view has to be brought up.
    if (visible == m_visible && m_body->currentIndex() == (visible.isEmpty() ? 1 : 0))
        return;
    m_visible = visible;
    const QSet<ReviewMovie> listed(visible.begin(), visible.end());
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->poster().reset();
        // Deleted at once, unlike in Grid::place(), because the poster this tile refers to may be
        // deleted in the next loop.
        delete it.value();
        it = m_tiles.erase(it);
    }
    // A poster lives as long as its movie is listed.
    for (auto it = m_posters.begin(); it != m_posters.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        it = m_posters.erase(it);
    }
    // The page is switched before placing, since a grid that is still hidden would report nothing
    // in view and build no tiles.
    m_body->setCurrentIndex(visible.isEmpty() ? 1 : 0);
    m_grid->updateGeometry();
    place();
}

// Tiles not built yet need no update: they read the current flags when place() creates them.
void ReviewGalleryView::refreshFlags()
{
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        it.value()->setThumbnail(thumbnail(it.key()));
}

void ReviewGalleryView::place()
{
    m_grid->place();
}

void ReviewGalleryView::follow(QAbstractScrollArea* area)
{
    // Returning here keeps repeated shows from connecting the same scroll bar twice.
    if (m_scroll == area)
        return;
    // m_scroll is a QPointer and turns null when the area is destroyed, so there is nothing to
    // disconnect from then.
    if (m_scroll)
        disconnect(m_scroll->verticalScrollBar(), nullptr, this, nullptr);
    m_scroll = area;
    if (area)
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReviewGalleryView::place);
}

// The nearest scroll area is looked up at each show, because the view may have been put under
// another parent since. Without one, just moves, resizes and shows place the tiles again.
void ReviewGalleryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QAbstractScrollArea* area = nullptr;
    for (QWidget* at = parentWidget(); at && !area; at = at->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(at);
    follow(area);
    place();
}

// When this view moves within its parent, the grid keeps its position in the holder and gets no
// move event of its own.
void ReviewGalleryView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    place();
}
