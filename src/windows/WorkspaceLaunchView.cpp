/*
 * Draws the launch card and turns clicks on it into actions on the workspace profiles. Signals
 * from the kit and the center lead to refresh, which takes a snapshot of what the card would show
 * and rebuilds the row only if it differs from the last one built. The snapshot decides which
 * controls appear: restore for a session, pin, shortcut and start for a configured profile, or a
 * menu for adding content. Clicks do not use the snapshot; they go to the kit or to a page made at
 * that moment, and the resulting signals bring the card up to date.
 */
#include "windows/WorkspaceLaunchView.h"

#include "app/Center.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SpinnerView.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "windows/WorkspaceKit.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Both values are the same because the card's gradient does not follow the light or dark
// appearance either.
constexpr Color::Adaptive white{0xFFFFFF, 0xFFFFFF};
constexpr int iconFrame = 52;
constexpr double iconSize = 25;
constexpr double iconRadius = 14;
constexpr double iconWash = 0.13;
constexpr int textSpacing = 5;
constexpr double titleSize = 21;
constexpr double subtitleSize = 12;
constexpr double subtitleOpacity = 0.8;
constexpr QSize buttonFrame{24, 30};
constexpr double buttonSymbol = 14;

// The symbol on its translucent rounded square.
class LaunchIcon : public QWidget {
public:
    explicit LaunchIcon(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(iconFrame, iconFrame);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new SymbolIcon(QStringLiteral("rectangle.3.group"), iconSize, white, this), 0,
                          Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The wash is a thin layer of white, so the card's gradient shows through behind the
        // symbol.
        painter.fillPath(ContinuousRect::path(rect(), iconRadius), Color::withOpacity(Qt::white, iconWash));
    }
};

// These buttons show only a symbol, so the help text also serves as the accessible name; without
// it a screen reader would have no words for them.
PlainButton* iconButton(const QString& name, const QString& symbol, const QString& help, QWidget* parent)
{
    auto* button = new PlainButton(parent);
    button->setObjectName(name);
    button->setSymbol(symbol, buttonSymbol);
    button->setColor(white);
    button->setFrame(buttonFrame);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

} // namespace

WorkspaceLaunchView::WorkspaceLaunchView(WorkspaceKit& kit, Center* center, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_center(center)
{
    setObjectName(QStringLiteral("workspaceLaunch"));
    setSizePolicy(TextBlock::fillingWidth());
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(padding, padding, padding, padding);
    m_row->setSpacing(spacing);
    // These are the kit's changes that can alter the snapshot. The notice signals are left out
    // because the card shows no notice.
    for (auto signal : {&WorkspaceKit::presetsChanged, &WorkspaceKit::selectedChanged, &WorkspaceKit::busyChanged,
                        &WorkspaceKit::activeChanged})
        connect(&kit, signal, this, &WorkspaceLaunchView::refresh);
    // The center may be null; the card then works without following pin changes.
    if (center)
        connect(center, &Center::pinsChanged, this, &WorkspaceLaunchView::refresh);
    // m_built is still empty and so differs from any shape, which makes this first call build the
    // row.
    refresh();
}

WorkspaceLaunchView::Shape WorkspaceLaunchView::shape() const
{
    // One page supplies all its values, so the title, subtitle and pin state in a snapshot
    // describe the same profile.
    const WorkspacePage now = page();
    return {now.launch(), now.launchTitle(), now.launchSubtitle(), m_kit.busy(), now.pinned()};
}

void WorkspaceLaunchView::refresh()
{
    // Several signals can follow one action, and those that leave the shape equal cost no new
    // widgets. Anything newly drawn on the card must be part of Shape, or its changes will not
    // appear.
    if (m_built != shape())
        rebuild();
}

void WorkspaceLaunchView::rebuild()
{
    clearLayout(m_row);
    const Shape built = shape();
    // Recorded together with the widgets built from it, so the next refresh compares against what
    // is really on the card.
    m_built = built;

    m_row->addWidget(new LaunchIcon(this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(textSpacing);
    auto* title = new TextBlock(built.title, Fonts::system(titleSize, Fonts::Weight::bold), white, this);
    title->setObjectName(titleName);
    title->setMaximumLines(1);
    texts->addWidget(title);
    auto* subtitle =
        TextBlock::filling(built.subtitle, Fonts::system(subtitleSize, Fonts::Weight::medium), white, this);
    subtitle->setObjectName(subtitleName);
    subtitle->setColor(white, subtitleOpacity);
    texts->addWidget(subtitle);
    // The stretch of 1 gives the texts the spare width and pushes the spinner and buttons to the
    // trailing edge.
    m_row->addLayout(texts, 1);

    if (built.busy) {
        auto* spinner = new SpinnerView(this);
        spinner->setObjectName(progressName);
        m_row->addWidget(spinner, 0, Qt::AlignVCenter);
    }

    // Every action reads the kit afresh, so it acts on the profile as it is when clicked.
    switch (built.launch) {
    case WorkspacePage::Launch::active: {
        // Restore is offered while the profile is still opening as well; the label then says that
        // it also stops the start, which finish does by cancelling the run.
        auto* restore = new SoftButton(built.busy ? QStringLiteral("Stop & restore") : QStringLiteral("Restore"),
                                       SoftButton::Emphasis::prominent, this);
        restore->setObjectName(restoreName);
        connect(restore, &SoftButton::clicked, this, [this] { m_kit.restore(); });
        m_row->addWidget(restore, 0, Qt::AlignVCenter);
        break;
    }
    case WorkspacePage::Launch::configured: {
        // The symbol comes from the snapshot, where pinned is a member, so a toggle shows once
        // pinsChanged causes a rebuild.
        auto* pin = iconButton(pinName, built.pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"),
                               QStringLiteral("Pin or unpin this profile"), this);
        connect(pin, &PlainButton::clicked, this, [this] { page().togglePin(); });
        m_row->addWidget(pin, 0, Qt::AlignVCenter);
        auto* shortcut =
            iconButton(shortcutName, QStringLiteral("keyboard"), QStringLiteral("Assign a global shortcut"), this);
        connect(shortcut, &PlainButton::clicked, this, [this] { page().assignShortcut(); });
        m_row->addWidget(shortcut, 0, Qt::AlignVCenter);
        auto* start = new SoftButton(QStringLiteral("Start"), SoftButton::Emphasis::prominent, this);
        start->setObjectName(startName);
        start->setSymbol(QStringLiteral("play.fill"));
        // The page is made at the click, so an edit that left the card's texts unchanged, and so
        // caused no rebuild, is still included in the start.
        connect(start, &SoftButton::clicked, this, [this] { page().start(); });
        m_row->addWidget(start, 0, Qt::AlignVCenter);
        break;
    }
    case WorkspacePage::Launch::unconfigured: {
        auto* add = new PlainButton(this);
        add->setObjectName(addName);
        add->setText(QStringLiteral("Add apps or folders"));
        add->setSymbol(QStringLiteral("plus"), subtitleSize);
        add->setLabelFont(Fonts::system(13, Fonts::Weight::medium));
        add->setColor(white);
        // The button is captured to place the menu: its lower left corner, mapped to the screen,
        // makes the menu open directly beneath it.
        connect(add, &PlainButton::clicked, this, [this, add] {
            plat::MenuPresenter::popUp(page().addMenu(), add->mapToGlobal(QPoint(0, add->height())));
        });
        m_row->addWidget(add, 0, Qt::AlignVCenter);
        break;
    }
    }
}

void WorkspaceLaunchView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from corner to corner of the current rectangle, so it stretches with the
    // card.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor(0x1F, 0x22, 0x34));
    gradient.setColorAt(0.5, QColor(0x45, 0x35, 0x5E));
    gradient.setColorAt(1, QColor(0x74, 0x40, 0x4A));
    painter.fillPath(ContinuousRect::path(rect(), radius), gradient);
}

void WorkspaceLaunchView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is built for each request and opens at the pointer's global position, so it
    // reflects the state at that moment.
    plat::MenuPresenter::popUp(menu(), event->globalPos());
}
