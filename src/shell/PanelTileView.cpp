/*
 * Turns a PanelTile into widgets: a round symbol beside the name and an optional second line. The
 * tile's data is computed once in the constructor and used for the texts, the accent and the menu,
 * so a changed state needs a new view. Presses and right clicks are passed to the QuickPanel,
 * which is held by reference and must outlive the tile.
 */
#include "shell/PanelTileView.h"

#include "platform/MenuPresenter.h"
#include "shell/PanelSurface.h"
#include "shell/QuickPanel.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The tile's symbol on its circle: filled with the group colour while active, a faint wash otherwise.
class TileSymbol : public SymbolIcon {
public:
    TileSymbol(const QString& symbol, const Color::Adaptive& colour, bool active)
        : SymbolIcon(symbol, 16, colour), m_fill(colour), m_active(active)
    {
        setFrame(QSize(34, 34));
        // Black on the colour in dark appearances, white in light ones.
        static constexpr Color::Adaptive onAccent(0x000000, 0xFFFFFF);
        // The base class starts with the group colour, which would vanish against a circle filled
        // with that same colour.
        if (active)
            setColor(onAccent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before the base class paints the symbol, as a
            // widget can have only one active painter at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_fill.resolved(m_active ? 1 : 0.13));
            // Half a pixel in on each side, so a 34 by 34 frame gets a circle 33 wide whose
            // smoothed edge is not cut off.
            painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        SymbolIcon::paintEvent(event);
    }

private:
    Color::Adaptive m_fill;
    bool m_active;
};

} // namespace

// m_tile is built from the panel before the body runs, and everything below reads from it.
PanelTileView::PanelTileView(const QuickPanel& panel, const Feature& feature, QWidget* parent)
    : TileButton(TileButton::Size::regular, parent), m_panel(panel), m_tile(panel, feature)
{
    setObjectName(nameFor(feature.id));
    setAccessibleName(m_tile.accessibleLabel);
    setAccessibleDescription(m_tile.accessibleValue);
    setToolTip(m_tile.toolTip);
    setFixedHeight(int(QuickPanel::tileHeight));
    // Columns share the panel's width equally; a long name shrinks and wraps instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);

    const Color::Adaptive colour = Groups::color(feature.group);
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(9);
    row->addWidget(new TileSymbol(m_tile.symbol, colour, m_tile.active));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    // Together with the equal stretch at the end, this centres the lines vertically, whether there
    // is a second line or not.
    texts->addStretch(1);
    auto* name = new TextBlock(m_tile.name, Fonts::system(13, Fonts::Weight::semibold, -0.2), Color::ink(), content);
    name->setObjectName(nameLabel);
    name->setMaximumLines(2);
    // Lets the name go from size 13 down to about 11.3 (13 × 0.87).
    name->setMinimumScale(nameScale);
    texts->addWidget(name);
    // The lock wins over the status, so a toggle that is stored as on but lacks access shows what
    // it needs and not "On". With neither, the name stands alone.
    if (m_tile.lock) {
        auto* line = new QHBoxLayout();
        line->setSpacing(3);
        line->addWidget(new SymbolIcon(QStringLiteral("lock.fill"), 9, Color::locked(), content));
        auto* text = new TextBlock(*m_tile.lock, Fonts::system(11, Fonts::Weight::medium), Color::locked(), content);
        text->setObjectName(statusName);
        text->setMaximumLines(1);
        text->setMinimumScale(lockScale);
        line->addWidget(text, 1);
        texts->addLayout(line);
    } else if (m_tile.status) {
        auto* text = new TextBlock(*m_tile.status, Fonts::system(11.5, Fonts::Weight::medium), Color::soft(), content);
        text->setObjectName(statusName);
        text->setMaximumLines(1);
        texts->addWidget(text);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    setContent(content);

    // The handler keeps its own copy, because the constructor's reference may no longer be valid
    // when the click comes.
    const Feature entry = feature;
    connect(this, &PanelTileView::clicked, this, [this, entry] { m_panel.press(entry); });
}

// The surface goes first so that the base class draws over it. The inner block closes the painter
// before the base class paints.
void PanelTileView::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        // Only an active tile is tinted. The colour is resolved at each paint and not stored.
        const auto accent =
            m_tile.active ? std::optional<QColor>(Groups::color(m_tile.feature.group).resolved()) : std::nullopt;
        PanelSurface::paint(painter, QRectF(rect()), accent);
    }
    TileButton::paintEvent(event);
}

void PanelTileView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is requested at the time of the click, and the popup takes screen coordinates.
    plat::MenuPresenter::popUp(m_panel.tileMenu(m_tile.feature), event->globalPos());
}
