/*
 * Lays out the mixer's card of applications and keeps it in step with the mixer. The constructor
 * creates three empty layouts for the header, the status and the rows, whose places in the column
 * stay fixed. Mixer signals then rebuild just the parts that depend on them, each by clearing its
 * layout and filling it again from the current state. Clicks go straight to the mixer or the page,
 * and their effect comes back through those same signals.
 */
#include "audio/MixerAppsView.h"

#include "app/Group.h"
#include "audio/AppLevelRowView.h"
#include "audio/MixerKit.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/WorkspaceDetail.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int spacing = 13;
constexpr double emptyIconSide = 34;
constexpr int emptySpacing = 12;
constexpr int emptyPadding = 12;
constexpr double emptyRadius = 12;
constexpr double emptyFill = 0.035;
constexpr double linkSize = 12;

// The hint while nothing plays: a faint ink box with rounded corners and no border.
class EmptyBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Drawn from the widget's current rectangle, so the box follows any size the layout gives it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ContinuousRect::path(QRectF(rect()), emptyRadius), Color::ink().resolved(emptyFill));
    }
};

} // namespace

// The page keeps pointers to the mixer and the center, which must therefore outlive the card. The
// three layouts are added before the footnote and the link, so later rebuilds can't move content
// below them.
MixerAppsView::MixerAppsView(MixerKit& mixer, Center* center, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_page{&mixer, center}
{
    setObjectName(QStringLiteral("mixerAppsCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    m_header = new QHBoxLayout();
    column->addLayout(m_header);
    // Has no spacing of its own, as it holds at most one widget: the focus text or the empty box.
    m_status = new QVBoxLayout();
    m_status->setSpacing(0);
    column->addLayout(m_status);
    m_rows = new QVBoxLayout();
    m_rows->setSpacing(spacing);
    column->addLayout(m_rows);
    auto* footnote = workspaceDetail(note, this);
    footnote->setObjectName(noteName);
    column->addWidget(footnote);
    auto* link = new PlainButton(this);
    link->setObjectName(linkName);
    link->setText(QStringLiteral("Quick Look sound in Audio…"));
    link->setLabelFont(Fonts::system(linkSize));
    link->setColor(Color::tint());
    link->setCursor(Qt::PointingHandCursor);
    // Captured by value, so the queued call needs nothing from the card's members.
    const MixerPage page = m_page;
    // On a later turn: the page goes away with the navigation.
    connect(
        link, &PlainButton::clicked, this, [page] { page.openAudioTools(); }, Qt::QueuedConnection);
    column->addWidget(link, 0, Qt::AlignLeading);

    // One signal for each optional header button: the focus, the app levels and the silenced
    // applications.
    for (auto signal : {&MixerKit::focusedChanged, &MixerKit::appLevelsChanged, &MixerKit::silencedChanged})
        connect(&mixer, signal, this, &MixerAppsView::rebuildHeader);
    // The clients matter here as well as the focus, because the empty state depends on what the
    // mixer lists.
    for (auto signal : {&MixerKit::focusedChanged, &MixerKit::clientsChanged})
        connect(&mixer, signal, this, &MixerAppsView::rebuildStatus);
    // Level, focus and mute changes don't come here. Rebuilding on those would replace the row
    // whose control is being used.
    connect(&mixer, &MixerKit::clientsChanged, this, &MixerAppsView::rebuildRows);
    // The signals report later changes only, so the first content is filled in by hand.
    rebuildHeader();
    rebuildStatus();
    rebuildRows();
}

void MixerAppsView::rebuildHeader()
{
    // The layout is reused, so without this a second rebuild would add another title beside the
    // first.
    clearLayout(m_header);
    auto* title = new TextBlock(QStringLiteral("Apps & players"), Fonts::headline(), Color::ink(), this);
    title->setWrapping(false);
    m_header->addWidget(title, 0, Qt::AlignVCenter);
    m_header->addStretch(1);
    MixerKit* mixer = m_page.mixer;
    // The action's type is left open because each caller passes a different lambda. Buttons line
    // up at the right, behind the stretch, in the order of the calls.
    auto button = [this](const QString& title, const QString& name, auto action) {
        auto* button = new SoftButton(title, SoftButton::Emphasis::plain, this);
        button->setObjectName(name);
        connect(button, &SoftButton::clicked, this, action);
        m_header->addWidget(button, 0, Qt::AlignVCenter);
    };
    // A button is present only while it has something to undo. Its action captures the mixer
    // rather than the card or the button, since the resulting signal rebuilds this header and
    // clears the button away.
    if (mixer->focused())
        button(QStringLiteral("Clear focus"), clearFocusName, [mixer] { mixer->focus(std::nullopt); });
    if (!mixer->appLevels().isEmpty())
        button(QStringLiteral("Restore app levels"), restoreName, [mixer] { mixer->resetAppLevels(); });
    if (!mixer->silenced().isEmpty())
        button(QStringLiteral("Unmute all"), unmuteAllName, [mixer] { mixer->unmuteAll(); });
}

void MixerAppsView::rebuildStatus()
{
    clearLayout(m_status);
    // The focus text comes first: while there is one, the empty box isn't shown even if nothing
    // plays.
    if (const auto status = m_page.focusStatus()) {
        auto* text = workspaceDetail(*status, this);
        text->setObjectName(focusStatusName);
        m_status->addWidget(text);
        return;
    }
    // With no focus text and no empty state, the section stays without a widget.
    if (!m_page.showsEmptyState())
        return;
    auto* box = new EmptyBox(this);
    box->setObjectName(emptyName);
    box->setSizePolicy(TextBlock::fillingWidth());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(emptyPadding, emptyPadding, emptyPadding, emptyPadding);
    row->setSpacing(emptySpacing);
    row->addWidget(new AccentIcon(QStringLiteral("waveform"), Groups::color(Group::audio), emptyIconSide, box), 0,
                   Qt::AlignVCenter);
    // The stretch gives the hint all the width the icon leaves.
    row->addWidget(workspaceDetail(emptyHint, box), 1, Qt::AlignVCenter);
    m_status->addWidget(box);
}

void MixerAppsView::rebuildRows()
{
    // Rows aren't matched with earlier ones: each change of the clients builds the whole list
    // again, in the mixer's order.
    clearLayout(m_rows);
    for (const MixerClient& client : m_page.mixer->clients()) {
        // The divider goes above its row, so three clients give three dividers, the first one
        // separating the list from what stands above it.
        m_rows->addWidget(new Divider(0, this));
        auto* row = new AppLevelRowView(*m_page.mixer, client, m_page.center, this);
        // The whole row, its controls included, opens the row's menu.
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        const MixerPage page = m_page;
        // The client is copied, because the loop's reference doesn't last until the click; the
        // menu thus shows it as it was at this rebuild. The position arrives in the row's
        // coordinates and is mapped to the screen for the menu.
        connect(row, &QWidget::customContextMenuRequested, this, [page, client, row](const QPoint& at) {
            plat::MenuPresenter::popUp(page.appRow(client), row->mapToGlobal(at));
        });
        m_rows->addWidget(row);
    }
}
