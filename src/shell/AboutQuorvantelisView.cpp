/*
 * Builds a page of four stacked sections once, in the constructor, and later changes only the
 * detail texts of the tips. Clicks on tips and on the privacy link go to Center::navigate, while
 * the guide tiles and the Finder button call functions of the AboutQuorvantelis namespace. The
 * detail blocks are collected in m_tipDetails as the tips are built, and refresh() matches them to
 * a new tips() list by index, so the order of that list must not vary between calls.
 */
#include "shell/AboutQuorvantelisView.h"

#include "app/Center.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Brand.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/Shadow.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/TileButton.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using Weight = Fonts::Weight;

// Identity card.
constexpr double identityRadius = 18;
constexpr int identitySpacing = 20;
constexpr int identityHorizontalPadding = 22;
constexpr int identityVerticalPadding = 24;
constexpr int brandSide = 79;
constexpr double brandShadowOpacity = 0.22;
constexpr double brandShadowRadius = 9;
constexpr QPointF brandShadowOffset{0, 5};
constexpr int identityLineSpacing = 5;
constexpr double nameSize = 27;
constexpr double nameTracking = -0.85;
constexpr double versionSize = 13;
constexpr double systemSize = 12;
constexpr double glowStrong = 0.12;
constexpr double glowFaint = 0.025;

// Tips.
constexpr double tipDividerInset = 64;
constexpr int tipSpacing = 13;
constexpr double tipIconSide = 34;
constexpr int tipTextSpacing = 4;
constexpr double tipTitleSize = 13.5;
constexpr double tipDetailSize = 12;
constexpr double tipDetailLineSpacing = 1.5;
constexpr double tipChevronSize = 11;
constexpr int tipHorizontalPadding = 17;
constexpr int tipVerticalPadding = 14;

// Privacy card.
constexpr int privacySpacing = 13;
constexpr int privacyTextSpacing = 6;
constexpr double privacyTitleSize = 14;
constexpr double privacyTextSize = 12.5;
constexpr double privacyLineSpacing = 2;
constexpr double privacyLinkSize = 12;
constexpr double privacyChevronSize = 9;
constexpr int privacyLinkTopPadding = 2;
constexpr int privacyPadding = 17;
constexpr double linkSpacing = 4;
const Color::Adaptive privacyColor = Color::surface(0x49CCB0, 0x008672);

// Guides.
constexpr int guideGridSpacing = 10;
constexpr double guideRadius = 14;
constexpr int guideSpacing = 10;
constexpr double guideSymbolSize = 15;
constexpr int guideSymbolWidth = 21;
constexpr double guideTitleSize = 13;
constexpr double guideArrowSize = 11;
constexpr int guidePadding = 15;
constexpr int guideMinimumHeight = 48;

// Giving the owner to the layout's constructor installs the layout on it, so the owner must not
// have one yet. The margins are set even when they are zero, since the style's default margins
// would apply otherwise.
QVBoxLayout* column(QWidget* owner, int spacing, const QMargins& margins = QMargins())
{
    auto* layout = new QVBoxLayout(owner);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

// A one-line text the user can select, in a palette colour.
QLabel* selectableLine(const QString& text, const QFont& font, const Color::Adaptive& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The adaptive colour is captured whole and resolved inside the callback, so each run picks
    // the value for the appearance in force at that time.
    followAppearance(label, [label, color] {
        // Starts from the label's present palette, so roles other than the two text roles keep
        // their colours.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color.resolved());
        palette.setColor(QPalette::Text, color.resolved());
        label->setPalette(palette);
    });
    return label;
}

// The identity card's surface: card, ember glow, border, and the mark's shadow under the mark.
class IdentityCard : public QWidget {
public:
    explicit IdentityCard(QWidget* parent = nullptr) : QWidget(parent) { followAppearance(this); }
    // Set by identity() once the mark exists; the card owns it as a child widget. While it is
    // null, no shadow is drawn.
    QWidget* mark = nullptr;

protected:
    // The order matters: the glow lies over the fill but under the border, so it does not tint the
    // border line. The shadow can come last because child widgets are painted after their parent,
    // which puts the mark on top of it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        SheetCard::paintFill(painter, box, identityRadius);
        // Runs from the top-left corner to the middle of the right edge, so the glow fades to the
        // right and slightly downwards: opacity 0.12 at the start, 0.025 halfway and 0 at the end.
        QLinearGradient glow(box.topLeft(), QPointF(box.right(), box.center().y()));
        glow.setColorAt(0, Color::withOpacity(Color::ember(), glowStrong));
        glow.setColorAt(0.5, Color::withOpacity(Color::ember(), glowFaint));
        glow.setColorAt(1, Color::withOpacity(Color::ember(), 0));
        painter.fillPath(ContinuousRect::path(box, identityRadius), glow);
        SheetCard::paintBorder(painter, box, identityRadius);
        if (mark) {
            // The geometry is read at each paint, so the shadow follows the mark when the layout
            // moves it. The corner radius is a share of the square's width and scales with it.
            const QRectF square = Brand::square(QRectF(mark->geometry()));
            Shadow::paint(painter, ContinuousRect::path(square, square.width() * Brand::cornerRatio),
                          Color::withOpacity(Color::ember(), brandShadowOpacity), brandShadowRadius, brandShadowOffset);
        }
    }
};

} // namespace

AboutQuorvantelisView::AboutQuorvantelisView(Center& center, QWidget* parent) : QWidget(parent), m_center(center)
{
    auto* layout = column(this, sectionSpacing);
    layout->addWidget(identity());
    layout->addWidget(gettingStarted());
    layout->addWidget(privacy());
    layout->addWidget(guidesSection());
    // Takes up spare height, so the sections stay packed at the top when the page is taller than
    // its content.
    layout->addStretch(1);
    // Passing this as the context object drops the connection when the page is destroyed, so the
    // lambda cannot run on a dead view.
    connect(&center, &Center::settingChanged, this, [this](const QString& key) {
        if (AboutQuorvantelis::tipsFollow(key))
            refresh();
    });
}

// The block is created without a parent and gets one when the caller adds it to a section's
// layout, so a caller must place it or delete it.
QWidget* AboutQuorvantelisView::heading(const QString& title)
{
    auto* text = new TextBlock(title, Fonts::system(headingSize, Weight::semibold, headingTracking), Color::ink());
    text->setWrapping(false);
    text->setAccessibleName(title);
    return text;
}

QWidget* AboutQuorvantelisView::identity()
{
    auto* card = new IdentityCard();
    auto* row = new QHBoxLayout(card);
    row->setSpacing(identitySpacing);
    row->setContentsMargins(identityHorizontalPadding, identityVerticalPadding, identityHorizontalPadding,
                            identityVerticalPadding);

    auto* mark = new Brand(card);
    mark->setFixedSize(brandSide, brandSide);
    // Gives paintEvent the widget whose position it needs for the shadow.
    card->mark = mark;
    row->addWidget(mark, 0, Qt::AlignVCenter);

    auto* lines = new QWidget(card);
    auto* stack = column(lines, identityLineSpacing);
    stack->addWidget(selectableLine(AboutQuorvantelis::name, Fonts::system(nameSize, Weight::bold, nameTracking),
                                    Color::ink(), lines));
    QLabel* version = selectableLine(AboutQuorvantelis::versionLine(), Fonts::system(versionSize, Weight::medium),
                                     Color::ink(), lines);
    version->setObjectName(versionName);
    stack->addWidget(version);
    QLabel* system = selectableLine(AboutQuorvantelis::systemLine(), Fonts::system(systemSize), Color::soft(), lines);
    system->setObjectName(systemName);
    stack->addWidget(system);
    row->addWidget(lines, 0, Qt::AlignVCenter);
    // Pushes the Finder button to the card's right edge, whatever the length of the text lines.
    row->addStretch(1);

    auto* reveal = new SoftButton(QStringLiteral("Show in Finder"), SoftButton::Emphasis::plain, card);
    reveal->setObjectName(revealName);
    reveal->setSymbol(QStringLiteral("folder"));
    reveal->setToolTip(QStringLiteral("Reveal this copy of Quorvantelis in Finder"));
    connect(reveal, &SoftButton::clicked, this, [] { AboutQuorvantelis::revealApplication(); });
    row->addWidget(reveal, 0, Qt::AlignVCenter);
    return card;
}

QWidget* AboutQuorvantelisView::gettingStarted()
{
    auto* section = new QWidget();
    auto* layout = column(section, headingSpacing);
    layout->addWidget(heading(QStringLiteral("Getting started")));
    auto* card = new SheetCard(SheetCard::standardRadius);
    auto* list = column(card, 0);
    // A divider goes in front of each tip except the first, so four tips get three dividers and
    // none touches the card's top or bottom.
    bool first = true;
    for (const AboutQuorvantelis::Tip& each : AboutQuorvantelis::tips()) {
        // The inset of 64 is the row's left padding 17 plus the icon's 34 plus the spacing 13,
        // which is where the tip's text begins. Changing one of these three means changing the
        // inset too.
        if (!first)
            list->addWidget(new Divider(tipDividerInset, card));
        first = false;
        list->addWidget(tip(each));
    }
    layout->addWidget(card);
    return section;
}

QWidget* AboutQuorvantelisView::tip(const AboutQuorvantelis::Tip& tip)
{
    auto* button = new TileButton(TileButton::Size::regular);
    // The name is derived from the page, so tips can be told apart by object name only while each
    // leads to a different page.
    button->setObjectName(tipName(tip.page));
    button->setToolTip(QStringLiteral("Open ") + tip.page);
    button->setAccessibleName(tip.title);
    button->setAccessibleDescription(QStringLiteral("Opens ") + tip.page);
    // The handler needs its own copy: tip refers to an element of the temporary vector in
    // gettingStarted(), which is gone by the time of a click.
    const QString page = tip.page;
    connect(button, &TileButton::clicked, this, [this, page] { m_center.navigate(page); });

    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setSpacing(tipSpacing);
    row->setContentsMargins(tipHorizontalPadding, tipVerticalPadding, tipHorizontalPadding, tipVerticalPadding);
    row->addWidget(new AccentIcon(tip.symbol, tip.color, tipIconSide, content), 0, Qt::AlignVCenter);

    auto* texts = new QWidget(content);
    auto* stack = column(texts, tipTextSpacing);
    stack->addWidget(new TextBlock(tip.title, Fonts::system(tipTitleSize, Weight::semibold), Color::ink(), texts));
    auto* detail = new TextBlock(tip.detail, Fonts::system(tipDetailSize), Color::soft(), texts);
    detail->setObjectName(tipDetailName);
    detail->setLineSpacing(tipDetailLineSpacing);
    stack->addWidget(detail);
    // Remembered for refresh(), in the order in which the tips are built. The pointers do not own
    // the blocks, which belong to the widget tree.
    m_tipDetails.push_back(detail);
    // The texts take the width that the icon and chevron leave, and height-for-width states that a
    // wrapped detail needs more height as that width shrinks.
    QSizePolicy fill(QSizePolicy::Expanding, QSizePolicy::Preferred);
    fill.setHeightForWidth(true);
    texts->setSizePolicy(fill);
    row->addWidget(texts, 1, Qt::AlignVCenter);

    row->addWidget(new SymbolIcon(QStringLiteral("chevron.right"), tipChevronSize, Color::soft(), content), 0,
                   Qt::AlignVCenter);
    button->setContent(content);
    return button;
}

QWidget* AboutQuorvantelisView::privacy()
{
    auto* card = new SheetCard(SheetCard::standardRadius);
    auto* row = new QHBoxLayout(card);
    row->setSpacing(privacySpacing);
    row->setContentsMargins(privacyPadding, privacyPadding, privacyPadding, privacyPadding);
    // Icon and text are aligned at the top here, unlike the centred tip rows, so the icon stays
    // beside the title when the paragraph wraps onto more lines.
    row->addWidget(new AccentIcon(QStringLiteral("hand.raised.fill"), privacyColor, tipIconSide, card), 0,
                   Qt::AlignTop);

    auto* texts = new QWidget(card);
    auto* stack = column(texts, privacyTextSpacing);
    stack->addWidget(new TextBlock(AboutQuorvantelis::privacyTitle, Fonts::system(privacyTitleSize, Weight::semibold),
                                   Color::ink(), texts));
    auto* paragraph =
        new TextBlock(AboutQuorvantelis::privacyText, Fonts::system(privacyTextSize), Color::soft(), texts);
    paragraph->setLineSpacing(privacyLineSpacing);
    stack->addWidget(paragraph);

    auto* link = new PlainButton(texts);
    link->setObjectName(privacyLinkName);
    link->setText(AboutQuorvantelis::privacyLink);
    link->setLabelFont(Fonts::system(privacyLinkSize, Weight::semibold));
    link->setTrailingSymbol(QStringLiteral("chevron.right"), privacyChevronSize);
    link->setSpacing(linkSpacing);
    link->setColor(Color::tint());
    // Only the top margin is set, which adds a little distance from the paragraph on top of the
    // column's spacing.
    link->setPadding(QMarginsF(0, privacyLinkTopPadding, 0, 0));
    connect(link, &PlainButton::clicked, this, [this] { m_center.navigate(AboutQuorvantelis::permissionsPage); });
    // With an alignment the layout gives the link its preferred width instead of the whole column,
    // so the empty space beside it is not part of the button.
    stack->addWidget(link, 0, Qt::AlignLeading);
    QSizePolicy fill(QSizePolicy::Expanding, QSizePolicy::Preferred);
    fill.setHeightForWidth(true);
    texts->setSizePolicy(fill);
    row->addWidget(texts, 1, Qt::AlignTop);
    return card;
}

QWidget* AboutQuorvantelisView::guidesSection()
{
    auto* section = new QWidget();
    auto* layout = column(section, headingSpacing);
    layout->addWidget(heading(QStringLiteral("Guides on this Mac")));
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(guideGridSpacing);
    grid->setVerticalSpacing(guideGridSpacing);
    // Equal stretch factors divide the spare width evenly between the two columns.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    int index = 0;
    for (const AboutQuorvantelis::Guide& each : AboutQuorvantelis::guides()) {
        // Fills the grid row by row: indexes 0 to 4 land in (0,0), (0,1), (1,0), (1,1) and (2,0),
        // so with five guides the last row has an empty right cell.
        grid->addWidget(guide(each), index / 2, index % 2);
        ++index;
    }
    layout->addLayout(grid);
    return section;
}

QWidget* AboutQuorvantelisView::guide(const AboutQuorvantelis::Guide& guide)
{
    auto* button = new TileButton(TileButton::Size::regular);
    button->setObjectName(guideName(guide.file));
    button->setAccessibleName(guide.title);
    // Looked up once while the tile is built, so a tile keeps its enabled or disabled state for
    // the life of the page.
    const bool shipped = !AboutQuorvantelis::guidePath(guide).isEmpty();
    button->setEnabled(shipped);
    if (shipped) {
        button->setToolTip(QStringLiteral("Open ") + guide.file + QStringLiteral(".md"));
    } else {
        button->setToolTip(QStringLiteral("Guide unavailable in this build"));
        auto* dim = new QGraphicsOpacityEffect(button);
        dim->setOpacity(guideDisabledOpacity);
        // The effect applies to the whole tile, including the content set below, so icon, title
        // and arrow fade together. The button takes ownership of the effect.
        button->setGraphicsEffect(dim);
    }
    // The guide is captured by value, and openGuide looks up the path again at the time of the
    // click.
    connect(button, &TileButton::clicked, this, [guide] { AboutQuorvantelis::openGuide(guide); });

    auto* card = new SheetCard(guideRadius);
    card->setMinimumHeight(guideMinimumHeight);
    auto* row = new QHBoxLayout(card);
    row->setSpacing(guideSpacing);
    // No vertical margins are needed, because the minimum height of 48 gives the tile its height
    // and the items are centred in it.
    row->setContentsMargins(guidePadding, 0, guidePadding, 0);
    auto* symbol = new SymbolIcon(guide.symbol, guideSymbolSize, Color::tint(), card);
    // Symbols differ in width, so a common frame width of 21 makes the titles start at the same
    // distance from the tile's edge. The height stays as the icon chose it.
    symbol->setFrame(QSize(guideSymbolWidth, symbol->height()));
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* title = new TextBlock(guide.title, Fonts::system(guideTitleSize, Weight::medium), Color::ink(), card);
    title->setWrapping(false);
    // The expanding title absorbs the free width and thereby keeps the arrow at the right edge.
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(title, 1, Qt::AlignVCenter);
    row->addWidget(new SymbolIcon(QStringLiteral("arrow.up.right"), guideArrowSize, Color::soft(), card), 0,
                   Qt::AlignVCenter);
    button->setContent(card);
    return button;
}

// Only the details are rewritten; titles, symbols and target pages stay as they were built. The
// loop stops at the shorter of the two lists, so a differing number of tips cannot index past the
// end.
void AboutQuorvantelisView::refresh()
{
    const auto current = AboutQuorvantelis::tips();
    for (size_t i = 0; i < m_tipDetails.size() && i < current.size(); ++i)
        m_tipDetails[i]->setText(current[i].detail);
}
