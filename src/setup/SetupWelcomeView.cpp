#include "setup/SetupWelcomeView.h"

#include "app/Center.h"
#include "setup/Permissions.h"
#include "setup/PermissionsView.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Brand.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Shadow.h"
#include "shell/kit/TextBlock.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace {

using Weight = Fonts::Weight;

constexpr int headerSpacing = 10;
constexpr int markSide = 58;
constexpr double markShadowOpacity = 0.18;
constexpr double markShadowRadius = 8;
constexpr double markShadowDrop = 5;
constexpr double titleSize = 29;
constexpr double titleTracking = -0.8;
constexpr double explanationSize = 13;

// The header's surface: the brand mark's ember shadow under the mark.
class Header : public QWidget {
public:
    explicit Header(QWidget* parent) : QWidget(parent) { followAppearance(this); }
    QWidget* mark = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!mark)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square = Brand::square(QRectF(mark->geometry()));
        Shadow::paint(painter, ContinuousRect::path(square, square.width() * Brand::cornerRatio),
                      Color::withOpacity(Color::ember(), markShadowOpacity), markShadowRadius,
                      QPointF(0, markShadowDrop));
    }
};

// One child at most `limit` wide, centred across whatever width it is given.
class CentredColumn : public QWidget {
public:
    CentredColumn(QWidget* child, int limit, QWidget* parent) : QWidget(parent), m_child(child), m_limit(limit)
    {
        child->setParent(this);
        child->installEventFilter(this);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return m_child->heightForWidth(std::min(width, m_limit)); }
    QSize sizeHint() const override
    {
        const int width = std::min(m_child->sizeHint().width(), m_limit);
        return QSize(width, heightForWidth(width));
    }
    QSize minimumSizeHint() const override
    {
        return QSize(m_child->minimumSizeHint().width(), heightForWidth(m_limit));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_child && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place();
        }
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place()
    {
        const int width = std::min(this->width(), m_limit);
        m_child->setGeometry((this->width() - width) / 2, 0, width, std::max(height(), heightForWidth(width)));
    }

    QWidget* m_child;
    int m_limit;
};

} // namespace

SetupWelcomeView::SetupWelcomeView(Center& center, QWidget* parent) : QWidget(parent), m_center(center)
{
    setObjectName(viewName);
    followAppearance(this);

    auto* content = new QWidget();
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(sidePadding, 0, sidePadding, 0);
    stack->setSpacing(spacing);
    auto* surface = new Header(content);
    m_header = surface;
    m_header->setObjectName(headerName);
    auto* header = new QVBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(headerSpacing);
    auto* mark = new Brand(m_header);
    mark->setFixedSize(markSide, markSide);
    surface->mark = mark;
    header->addWidget(mark, 0, Qt::AlignHCenter);
    auto* title =
        new TextBlock(titleText, Fonts::system(titleSize, Weight::bold, titleTracking), Color::ink(), m_header);
    title->setObjectName(titleName);
    title->setWrapping(false);
    title->setAccessibleName(titleText);
    header->addWidget(title, 0, Qt::AlignHCenter);
    // Shaped once for its heights and its drawing, each line centred.
    auto* line = TextBlock::filling(explanation, Fonts::system(explanationSize), Color::soft(), m_header);
    line->setObjectName(explanationName);
    line->setCentred(true);
    header->addWidget(line);
    stack->addWidget(m_header);
    stack->addWidget(new PermissionsView(center, content));

    auto* holder = new QWidget();
    auto* rows = new QVBoxLayout(holder);
    rows->setContentsMargins(0, topPadding, 0, bottomPadding);
    rows->setSpacing(0);
    rows->addStretch(1);
    rows->addWidget(new CentredColumn(content, columnWidth, holder));
    rows->addStretch(1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(scrollName);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(holder);
    holder->setAutoFillBackground(false); // the lit background shows through
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_scroll);

    m_making = new QFutureWatcher<QImage>(this);
    connect(m_making, &QFutureWatcher<QImage>::finished, this, [this] {
        // A background for a size or appearance since left behind is dropped.
        if (m_makingSize != size() || m_makingCanvas != Color::canvas().resolved())
            return update();
        m_background = m_making->result();
        m_backgroundCanvas = m_makingCanvas;
        update();
    });

    refresh();
    connect(&center, &Center::setupChanged, this, &SetupWelcomeView::refresh);
    connect(&center, &Center::connectionsChanged, this, &SetupWelcomeView::refresh);
}

void SetupWelcomeView::refresh()
{
    m_header->setVisible(!m_center.setup() && !m_center.connections());
    const QString identity = Permissions::scrollIdentity(m_center);
    if (identity != m_identity) {
        m_identity = identity;
        m_scroll->verticalScrollBar()->setValue(0);
    }
}

QImage SetupWelcomeView::background(const QSize& size, const QColor& canvas)
{
    // So faint a glow spans only a dozen steps of each channel across hundreds of points; drawn
    // plainly it shows as rings. Each pixel is rounded against an ordered threshold instead, which
    // spreads the steps into an even grain, as the Mac's own gradients are drawn.
    static constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    double thresholds[4][4];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            thresholds[row][column] = (bayer[row][column] + 0.5) / 16.0;
    QImage image(size, QImage::Format_RGB32);
    image.fill(canvas.rgb()); // beyond the glow's reach
    const QColor ember = Color::ember();
    const double reach = std::max(glowReach * size.width(), 1.0);
    const double centre = size.width() / 2.0;
    const double under[3] = {double(canvas.red()), double(canvas.green()), double(canvas.blue())};
    // The glow's lift at its centre; it fades linearly to nothing at `reach`.
    const double lift[3] = {glowOpacity * (ember.red() - canvas.red()), glowOpacity * (ember.green() - canvas.green()),
                            glowOpacity * (ember.blue() - canvas.blue())};
    // One multiplication and a single-precision root per pixel, off the main thread.
    const float perPoint = float(1.0 / reach);
    const int rows = std::min(size.height(), int(std::ceil(reach)));
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double dy = y + 0.5;
        // Only the pixels within reach of the glow's centre differ from the canvas.
        const double half = std::sqrt(std::max(0.0, reach * reach - dy * dy));
        const int from = std::max(0, int(std::floor(centre - half)));
        const int to = std::min(size.width(), int(std::ceil(centre + half)));
        for (int x = from; x < to; ++x) {
            const float dx = float(x + 0.5 - centre);
            const double alpha = std::max(0.0f, 1.0f - std::sqrt(dx * dx + float(dy * dy)) * perPoint);
            const double threshold = thresholds[y & 3][x & 3];
            // The sum is never negative (a blend of two colours plus a positive threshold), so
            // truncating is flooring, without the library call that floor is on this target.
            int channel[3];
            for (int c = 0; c < 3; ++c)
                channel[c] = std::min(int(under[c] + lift[c] * alpha + threshold), 255);
            line[x] = qRgb(channel[0], channel[1], channel[2]);
        }
    }
    return image;
}

void SetupWelcomeView::paintEvent(QPaintEvent*)
{
    const QColor canvas = Color::canvas().resolved();
    QPainter painter(this);
    if (m_background.size() == size() && m_backgroundCanvas == canvas) {
        painter.drawImage(0, 0, m_background);
        return;
    }
    // The glow takes as long to work out as the rest of the window takes to draw: it is worked out
    // once this frame is drawn, off the main thread, and comes in as soon as it is made.
    painter.fillRect(rect(), canvas);
    if (m_askedSize == size() && m_askedCanvas == canvas)
        return; // on its way
    m_askedSize = size();
    m_askedCanvas = canvas;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_makingSize = m_askedSize;
            m_makingCanvas = m_askedCanvas;
            m_making->setFuture(QtConcurrent::run(&SetupWelcomeView::background, m_makingSize, m_makingCanvas));
        },
        Qt::QueuedConnection);
}
