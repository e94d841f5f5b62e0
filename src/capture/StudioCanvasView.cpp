/*
 * Shows the original or the edited picture, fitted into an area of fixed height or magnified
 * inside a scroll area, below a header with the size, zoom and compare controls. The controls
 * change only the kit; its signals then run the follow methods, which refresh the header, and
 * place(), which lays out the picture. place() chooses between the spinner, the fitted image and
 * the scroll area, and moves one image widget between two parents. It also runs when the area is
 * resized.
 */
#include "capture/StudioCanvasView.h"

#include "capture/CreativeKit.h"
#include "capture/StudioGeometry.h"
#include "capture/StudioImageView.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SpinnerView.h"
#include "shell/kit/TextBlock.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr double sizeFont = 12;
const QString originalSegment = QStringLiteral("original");
const QString editedSegment = QStringLiteral("edited");

} // namespace

StudioCanvasView::StudioCanvasView(const ScreenshotStudioPage& page, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_page(page)
{
    setObjectName(QStringLiteral("studioCanvas"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    m_size = new TextBlock(QString(), Fonts::system(sizeFont), Color::soft(), this);
    m_size->setObjectName(sizeName);
    m_size->setWrapping(false);
    header->addWidget(m_size, 0, Qt::AlignVCenter);
    header->addStretch(1);
    CreativeKit* kit = page.kit;
    m_zoom = new SoftButton(ScreenshotStudioPage::zoomTitle, SoftButton::Emphasis::plain, this);
    m_zoom->setObjectName(zoomName);
    // The kit is also the connection's context, so the captured pointer isn't used once the kit is
    // destroyed.
    connect(m_zoom, &SoftButton::clicked, kit, [kit] { kit->setMagnified(!kit->magnified()); });
    header->addWidget(m_zoom, 0, Qt::AlignVCenter);
    m_compare = new SegmentedControl(this);
    m_compare->setAccessibleName(ScreenshotStudioPage::compareTitle);
    m_compare->addSegment(ScreenshotStudioPage::originalTitle, originalSegment);
    m_compare->addSegment(ScreenshotStudioPage::editedTitle, editedSegment);
    m_compare->setObjectName(compareName);
    m_compare->setFixedWidth(compareWidth);
    connect(m_compare, &SegmentedControl::chosen, kit,
            [kit](const QString& shown) { kit->setBefore(shown == originalSegment); });
    header->addWidget(m_compare, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_area = new QWidget(this);
    m_area->setObjectName(areaName);
    m_area->setFixedHeight(areaHeight);
    m_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The area gets its real width from the layout after construction, and its children have no
    // layout of their own, so its resizes must reach place().
    m_area->installEventFilter(this);
    m_spinner = new SpinnerView(m_area);
    m_spinner->setObjectName(spinnerName);
    m_scroll = new QScrollArea(m_area);
    m_scroll->setObjectName(scrollName);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Where the two bars meet, the card shows through instead of the style's sunken corner panel.
    m_scroll->setCornerWidget(new QWidget(m_scroll));
    m_scroll->hide();
    // Starts as a child of the area, which is the fitted arrangement; place() hands it to the
    // scroll area when magnified.
    m_image = new StudioImageView(page, m_area);
    column->addWidget(m_area);

    connect(kit, &CreativeKit::sourceChanged, this, [this] {
        followSize();
        place();
    });
    connect(kit, &CreativeKit::styleChanged, this, [this] {
        followSize();
        place();
    });
    connect(kit, &CreativeKit::beforeChanged, this, [this] {
        followCompare();
        place();
    });
    connect(kit, &CreativeKit::magnifiedChanged, this, [this] {
        followZoom();
        place();
    });
    connect(kit, &CreativeKit::previewChanged, this, &StudioCanvasView::place);
    connect(kit, &CreativeKit::possibleChanged, this, &StudioCanvasView::followCompare);
    // The signals tell only of later changes, so the state the kit already has is read once here.
    followSize();
    followZoom();
    followCompare();
    place();
}

void StudioCanvasView::followSize()
{
    // Without a source there is nothing to measure, and the last text stays.
    const auto& source = m_page.kit->source();
    if (!source)
        return;
    m_size->setText(StudioGeometry::sizeText(source->size(), m_page.kit->style().layout(source->size()).output.size()));
}

void StudioCanvasView::followZoom()
{
    const bool zoomed = m_page.kit->magnified();
    m_zoom->setText(zoomed ? ScreenshotStudioPage::fitTitle : ScreenshotStudioPage::zoomTitle);
    m_zoom->setSymbol(zoomed ? QStringLiteral("minus.magnifyingglass") : QStringLiteral("plus.magnifyingglass"));
}

void StudioCanvasView::followCompare()
{
    m_compare->setCurrent(m_page.kit->before() ? originalSegment : editedSegment);
    // The choice is open only while possible() is empty, which is why possibleChanged leads here
    // too.
    m_compare->setEnabled(m_page.kit->possible().isEmpty());
}

bool StudioCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        place();
    return SheetCard::eventFilter(watched, event);
}

// Can be called at any time and as often as needed: it reads the whole state from the kit and sets
// the visibility of all three widgets for it.
void StudioCanvasView::place()
{
    const CreativeKit& kit = *m_page.kit;
    const auto& source = kit.source();
    const bool before = kit.before();
    // The original needs only the source, while the edited picture needs its preview too. With a
    // source but no preview, Edited shows the spinner and Original shows the picture.
    const bool waiting = !source || (!before && !kit.preview());
    m_spinner->setVisible(waiting);
    if (waiting) {
        m_scroll->hide();
        m_image->hide();
        const QSize side = m_spinner->sizeHint();
        m_spinner->setGeometry(
            QRect(QPoint((m_area->width() - side.width()) / 2, (m_area->height() - side.height()) / 2), side));
        return;
    }
    const PixelStyle::Layout layout = kit.style().layout(source->size());
    // The original is measured by its own pixels, the edited picture by the layout's output, so
    // the two can appear at different sizes.
    const QSizeF units = before ? QSizeF(source->size()) : layout.output.size();
    const double s = StudioGeometry::scale(QSizeF(m_area->size()), units, kit.magnified());
    // One factor serves both sides and keeps the proportions: 2000 by 1000 at 0.3 is shown as 600
    // by 300.
    const QSize shown(qRound(units.width() * s), qRound(units.height() * s));
    m_image->setShown(before ? source : kit.preview());
    m_image->setPlacement(shown, StudioGeometry::imageRect(layout, s));

    if (kit.magnified()) {
        if (m_scroll->widget() != m_image)
            m_scroll->setWidget(m_image);
        m_scroll->setGeometry(m_area->rect());
        m_scroll->show();
    } else {
        if (m_scroll->widget() == m_image) {
            // takeWidget() releases the image without deleting it but leaves it without a parent,
            // and it would show as a window of its own if it weren't given back to the area.
            m_scroll->takeWidget();
            m_image->setParent(m_area);
        }
        m_scroll->hide();
        // Centred by hand: an image 400 wide in an area of 600 starts at x 100.
        m_image->move((m_area->width() - shown.width()) / 2, (m_area->height() - shown.height()) / 2);
    }
    // Needed after each branch, since changing the parent hides a widget and an earlier wait may
    // have hidden it too.
    m_image->show();
}

void StudioCanvasView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is asked for at each click, and the global position is passed because the menu
    // isn't placed in this widget's coordinates.
    plat::MenuPresenter::popUp(m_page.canvasMenu(), event->globalPos());
}
