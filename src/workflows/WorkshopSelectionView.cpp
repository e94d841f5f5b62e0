/*
 * Shows which files the workshop holds and offers ways to choose, clear, preview or drop them.
 * Every action goes to the workshop or WorkshopPage, and the display changes only in refresh(),
 * which runs on inputChanged and planChanged. No copy of the selection is kept here. The tinted
 * background and dashed border are painted by the view itself, beneath its child widgets.
 */
#include "workflows/WorkshopSelectionView.h"

#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/ElidedText.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "workflows/Workshop.h"
#include "workflows/WorkshopPage.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int padding = 17;
constexpr int spacing = 14;
constexpr double radius = 14;
constexpr double fillOpacity = 0.05;
constexpr double borderOpacity = 0.5;
constexpr double symbolSize = 22;
constexpr double titleSize = 14;
constexpr double noteSize = 11.5;
constexpr int textSpacing = 4;
constexpr double clearSize = 16;

} // namespace

WorkshopSelectionView::WorkshopSelectionView(Workshop& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("workflowSelection"));
    setSizePolicy(TextBlock::fillingWidth());
    // Without this, Qt would deliver none of the drag and drop events handled below.
    setAcceptDrops(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(spacing);
    // The icon, title and two of the buttons start without content; refresh() at the end of the
    // constructor fills them in.
    m_icon = new SymbolIcon(QString(), symbolSize, Color::tint(), this);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout();
    text->setSpacing(textSpacing);
    m_title = new ElidedText(QString(), Fonts::system(titleSize, Fonts::Weight::semibold), Color::ink(),
                             Qt::ElideMiddle, this);
    text->addWidget(m_title);
    auto* note = new TextBlock(QStringLiteral("Top-level files only. Originals stay in place."),
                               Fonts::system(noteSize), Color::soft(), this);
    note->setWrapping(false);
    text->addWidget(note);
    row->addLayout(text, 1);
    m_clear = new PlainButton(this);
    m_clear->setObjectName(clearName);
    m_clear->setSymbol(QStringLiteral("xmark.circle.fill"), clearSize);
    m_clear->setColor(Color::soft());
    m_clear->setToolTip(QStringLiteral("Clear selection"));
    m_clear->setAccessibleName(QStringLiteral("Clear selection"));
    // Clearing is attaching an empty list, so it takes the same way through the model as a new
    // selection.
    connect(m_clear, &PlainButton::clicked, this, [this] { m_model.attach({}); });
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    m_choose = new SoftButton(QString(), SoftButton::Emphasis::plain, this);
    m_choose->setObjectName(chooseName);
    // Nothing is opened while the workshop is busy. The preview follows only when choose() returns
    // true; otherwise the handler stops there.
    connect(m_choose, &SoftButton::clicked, this, [this] {
        if (m_model.busy())
            return;
        if (m_model.choose())
            m_model.preview();
    });
    row->addWidget(m_choose, 0, Qt::AlignVCenter);
    m_preview = new SoftButton(QString(), SoftButton::Emphasis::plain, this);
    m_preview->setObjectName(previewName);
    connect(m_preview, &SoftButton::clicked, this, [this] { m_model.preview(); });
    row->addWidget(m_preview, 0, Qt::AlignVCenter);

    connect(&model, &Workshop::inputChanged, this, &WorkshopSelectionView::refresh);
    // A plan can come or go while the input stays the same, and the preview button's text and
    // prominence depend on it.
    connect(&model, &Workshop::planChanged, this, &WorkshopSelectionView::refresh);
    refresh();
}

// Leads the user to the next step by prominence. With no files, Choose stands out and Preview is
// hidden; with files but no plan, Preview stands out; once there is a plan, neither does.
void WorkshopSelectionView::refresh()
{
    const QList<QUrl>& input = m_model.input();
    const bool empty = input.isEmpty();
    m_icon->setSymbol(empty ? QStringLiteral("square.and.arrow.down") : QStringLiteral("doc.on.doc.fill"));
    m_title->setText(WorkshopPage::selectionTitle(input));
    m_clear->setVisible(!empty);
    m_choose->setText(empty ? QStringLiteral("Choose & preview…") : QStringLiteral("Change…"));
    m_choose->setProminent(empty);
    m_preview->setVisible(!empty);
    // Only the presence of a plan counts here, not what is in it.
    const bool planned = m_model.plan().has_value();
    m_preview->setText(planned ? QStringLiteral("Refresh") : QStringLiteral("Preview"));
    m_preview->setProminent(!planned);
}

// Fills the rounded shape first and draws the border after it, so the tint does not cover the
// dashes.
void WorkshopSelectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    painter.fillPath(ContinuousRect::path(bounds, radius), Color::tint().resolved(fillOpacity));
    QPen pen(Color::tint().resolved(borderOpacity), 1);
    // Dash lengths are in units of the pen's width. At width 1 that is 5 drawn and 4 left open.
    pen.setDashPattern({5, 4});
    // Qt's default square cap would lengthen each dash by half the width at both ends, turning 5
    // and 4 into 6 and 3.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    // A line centred on the widget's edge would lose its outer half to clipping, so the border has
    // a path of its own, made for a width of 1.
    painter.drawPath(ContinuousRect::strokeBorder(bounds, radius, 1));
}

// A drag has to be accepted on entry for Qt to go on and deliver its move and drop events. Data
// without URLs is left unaccepted.
void WorkshopSelectionView::dragEnterEvent(QDragEnterEvent* event)
{
    // Nothing lights up while a drag hovers; whether the drop is taken is decided when it lands.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Applies the same test as on entry, so the answer does not change as the pointer moves across the
// view.
void WorkshopSelectionView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Having URLs is not enough here: WorkshopPage::drop() decides, and its answer is passed on so the
// drag's source learns whether the drop was taken.
void WorkshopSelectionView::dropEvent(QDropEvent* event)
{
    if (WorkshopPage::drop(m_model, event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}
