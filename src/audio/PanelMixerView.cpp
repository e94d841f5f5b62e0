/*
 * Shows a scrolling column of three cards: application levels, the output with its volume limit,
 * and a link to the full mixer. The fixed frame is built once; the warning, the application rows
 * and the output card have layouts of their own that mixer signals clear and refill. The output
 * card first compares a snapshot of what it draws, because volume changes also reach it and would
 * otherwise replace a picker in use. Show and hide events tell the mixer whether the panel is
 * visible and have it schedule again.
 */
#include "audio/PanelMixerView.h"

#include "audio/AppLevelRowView.h"
#include "audio/MixerKit.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContentButton.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double cardRadius = 17;
constexpr double cardOpacity = 0.94;
constexpr double cardBorderOpacity = 0.07;
constexpr int cardPadding = 14;
constexpr int outputPickerWidth = 220;
constexpr int limitPickerWidth = 84;
constexpr int outputPickerMinimum = 72;
// Between a pop-up's title and its chevron.
constexpr double textGap = 4;

// A card of the application levels: `Color.card`, nearly opaque, with a faint ink border.
class MixerCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The fill and the border use the same box and radius. The 1 given to strokeBorder() and the
    // pen's width describe the same line, so they have to change together.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.fillPath(ContinuousRect::path(box, cardRadius), Color::card().resolved(cardOpacity));
        painter.strokePath(ContinuousRect::strokeBorder(box, cardRadius, 1),
                           QPen(Color::ink().resolved(cardBorderOpacity), 1));
    }
};

// The output pop-up: as wide as its longest device name up to a limit, narrower when the panel is,
// its title then cut short.
class OutputPicker : public PopUpButton {
public:
    // The width follows the longest name in the list and not the chosen one, so picking another
    // device does not resize the button.
    QSize sizeHint() const override
    {
        // Room for the longest name beside the chevron, as the button draws them.
        const QFontMetricsF metrics(font());
        double widest = 0;
        for (int item = 0; item < count(); ++item)
            widest = std::max(widest, metrics.horizontalAdvance(itemText(item)));
        // Padding on both sides, the widest name, the gap and the chevron, with one spare pixel.
        const double natural = 2 * horizontalPadding + widest + textGap + SymbolIcon::side(chevronSize) + 1;
        // Rounding up keeps a fraction of a pixel from cutting the name: 150.2 becomes 151. A
        // natural width of 300 is held at 220.
        return QSize(std::min(int(std::ceil(natural)), outputPickerWidth), PopUpButton::sizeHint().height());
    }
    // A minimum well below the size hint is what lets the row squeeze the picker in a narrow
    // panel.
    QSize minimumSizeHint() const override { return QSize(outputPickerMinimum, PopUpButton::sizeHint().height()); }
};

// The block is made without a parent and gets one when its layout is installed on a widget.
// Wrapping is off unless asked for, as the longer notes do.
TextBlock* text(const QString& content, const QFont& font, const Color::Adaptive& color, bool wraps = false)
{
    auto* block = new TextBlock(content, font, color);
    block->setWrapping(wraps);
    return block;
}

} // namespace

PanelMixerView::PanelMixerView(MixerKit& mixer, Center* center, std::function<void()> openMixer, QWidget* parent)
    : QScrollArea(parent), m_mixer(mixer), m_center(center), m_openMixer(std::move(openMixer))
{
    setObjectName(QStringLiteral("panelMixer"));
    // The content follows the viewport's width, which matters because there is no horizontal
    // scroll bar to reach anything wider.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);

    auto* content = new QWidget();
    content->setAutoFillBackground(false); // the panel shows through
    auto* cards = new QVBoxLayout(content);
    cards->setContentsMargins(1, 0, 1, 0);
    cards->setSpacing(9);

    // Applications.
    auto* apps = new MixerCard();
    auto* appsColumn = new QVBoxLayout(apps);
    appsColumn->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    appsColumn->setSpacing(9);
    auto* header = new QHBoxLayout();
    auto* title = text(QStringLiteral("App volume"), Fonts::system(13, Fonts::Weight::semibold), Color::ink());
    title->setAccessibleDescription(QStringLiteral("Heading"));
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    auto* restore = new PlainButton();
    restore->setObjectName(restoreName);
    restore->setText(QStringLiteral("Restore levels"));
    restore->setLabelFont(Fonts::system(12, Fonts::Weight::medium));
    restore->setColor(Color::tint());
    restore->setToolTip(QStringLiteral("Restore original app levels. Music and Spotify keep their player volume."));
    connect(restore, &PlainButton::clicked, this, [this] { m_mixer.resetAppLevels(); });
    m_restore = restore;
    header->addWidget(restore, 0, Qt::AlignVCenter);
    appsColumn->addLayout(header);
    // The warning and the application rows each get a layout of their own, so either can be
    // emptied without touching the header or the other.
    m_warning = new QVBoxLayout();
    m_warning->setSpacing(0);
    appsColumn->addLayout(m_warning);
    m_clients = new QVBoxLayout();
    m_clients->setSpacing(9);
    appsColumn->addLayout(m_clients);
    cards->addWidget(apps);

    // Output.
    auto* output = new MixerCard();
    m_output = new QVBoxLayout(output);
    m_output->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    m_output->setSpacing(9);
    cards->addWidget(output);

    // The mixer page.
    auto* link = new MixerCard();
    auto* linkRow = new QVBoxLayout(link);
    linkRow->setContentsMargins(0, 0, 0, 0);
    auto* open = new ContentButton();
    open->setObjectName(openName);
    open->setAccessibleName(QStringLiteral("Open Audio Mixer"));
    open->setFixedHeight(36);
    auto* openLabel = new QWidget();
    auto* openRow = new QHBoxLayout(openLabel);
    openRow->setContentsMargins(cardPadding, 0, cardPadding, 0);
    openRow->addWidget(
        text(QStringLiteral("Open Audio Mixer"), Fonts::system(12, Fonts::Weight::semibold), Color::ink()), 0,
        Qt::AlignVCenter);
    openRow->addStretch(1);
    openRow->addWidget(new SymbolIcon(QStringLiteral("arrow.up.forward.app"), 12, Color::ink()), 0, Qt::AlignVCenter);
    open->setContent(openLabel);
    // The queued connection runs the callback from the event loop, after the button has finished
    // handling its click, so the callback may close or delete the panel without destroying the
    // button inside its own signal.
    connect(
        open, &ContentButton::clicked, this,
        [this] {
            // Calling an empty std::function would throw, so a panel made without a callback
            // ignores the click.
            if (m_openMixer)
                m_openMixer();
        },
        Qt::QueuedConnection);
    linkRow->addWidget(open);
    cards->addWidget(link);
    cards->addStretch(1);
    // The scroll area takes ownership of the content here. The content's layout has to be in place
    // before this call.
    setWidget(content);

    connect(&m_mixer, &MixerKit::issueChanged, this, &PanelMixerView::rebuildWarning);
    connect(&m_mixer, &MixerKit::clientsChanged, this, &PanelMixerView::rebuildClients);
    // A change of application levels only updates the restore button. Rebuilding the rows on this
    // signal would replace the very row whose level is being changed.
    connect(&m_mixer, &MixerKit::appLevelsChanged, this, &PanelMixerView::restoreShown);
    for (auto signal :
         {&MixerKit::devicesChanged, &MixerKit::currentChanged, &MixerKit::volumeChanged, &MixerKit::rulesChanged})
        connect(&m_mixer, signal, this, &PanelMixerView::rebuildOutput);
    // The first fill comes after the cards are assembled. By now the restore button has a parent;
    // setVisible(true) on a widget without one would open it as a separate window.
    restoreShown();
    rebuildWarning();
    rebuildClients();
    rebuildOutput();
}

void PanelMixerView::restoreShown()
{
    // The button is offered only while the mixer holds at least one application level to restore.
    m_restore->setVisible(!m_mixer.appLevels().isEmpty());
}

void PanelMixerView::rebuildWarning()
{
    clearLayout(m_warning);
    if (m_mixer.issue().isEmpty())
        return;
    auto* row = new QWidget();
    row->setObjectName(warningName);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    line->addWidget(text(m_mixer.issue(), Fonts::system(12), Color::locked(), true), 1, Qt::AlignTop);
    auto* dismiss = new PlainButton();
    dismiss->setObjectName(dismissName);
    dismiss->setSymbol(QStringLiteral("xmark.circle.fill"), 12);
    dismiss->setColor(Color::locked());
    dismiss->setAccessibleName(QStringLiteral("Dismiss audio warning"));
    dismiss->setToolTip(QStringLiteral("Dismiss audio warning"));
    // Emptying the issue can lead through issueChanged to rebuildWarning(), which clears the row
    // this button sits in. Queuing lets the click finish before that happens.
    connect(
        dismiss, &PlainButton::clicked, this, [this] { m_mixer.setIssue({}); }, Qt::QueuedConnection);
    line->addWidget(dismiss, 0, Qt::AlignTop);
    m_warning->addWidget(row);
}

void PanelMixerView::rebuildClients()
{
    clearLayout(m_clients);
    // When clients() hands out the mixer's own list, this reference is only good while the list
    // stays unchanged, so nothing below may alter it.
    const auto& clients = m_mixer.clients();
    // An empty list gives the hint alone, with neither the note nor a divider.
    if (clients.empty()) {
        auto* empty = new QWidget();
        empty->setObjectName(emptyName);
        auto* row = new QHBoxLayout(empty);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new SymbolIcon(QStringLiteral("waveform"), 12, Color::soft()), 0, Qt::AlignTop);
        row->addWidget(text(QStringLiteral("Play sound in an app to see its controls here. Some apps don’t expose a "
                                           "separate audio stream."),
                            Fonts::system(12), Color::soft(), true),
                       1);
        m_clients->addWidget(empty);
        return;
    }
    // One application that is not a player is enough to show the note; a list of players only goes
    // without it.
    if (std::any_of(clients.begin(), clients.end(),
                    [](const MixerClient& client) { return !MixerKit::isPlayer(client.id); })) {
        auto* note = text(QStringLiteral("For apps without their own player controls, 100% restores normal sound. "
                                         "Lower levels may need System Audio Recording. Audio stays in memory."),
                          Fonts::system(11.5), Color::soft(), true);
        note->setObjectName(noteName);
        m_clients->addWidget(note);
    }
    for (const MixerClient& client : clients) {
        // The divider comes before each row, so the first row is also set apart from the note or
        // header above it.
        m_clients->addWidget(new Divider());
        m_clients->addWidget(new AppLevelRowView(m_mixer, client, m_center));
    }
}

// Only the presence of a volume is recorded, not its level: going from 0.3 to 0.4 gives an equal
// shape, while losing the volume gives a different one. An output without a rule and one whose
// rule has only a preset both end with no ceiling, and look the same on the card.
PanelMixerView::OutputShape PanelMixerView::outputShape() const
{
    OutputShape shape{m_mixer.devices(), m_mixer.current(), m_mixer.volume().has_value(), std::nullopt};
    if (const auto rule = m_mixer.rules().constFind(m_mixer.current()); rule != m_mixer.rules().constEnd())
        shape.ceiling = rule->ceiling;
    return shape;
}

void PanelMixerView::rebuildOutput()
{
    const OutputShape shape = outputShape();
    // This has to come before the clearing below: volumeChanged arrives here too, and a cleared
    // layout would take an open pop-up with it.
    if (m_outputShown == shape)
        return;
    m_outputShown = shape;
    clearLayout(m_output);

    auto* deviceRow = new QHBoxLayout();
    deviceRow->addWidget(text(QStringLiteral("Output"), Fonts::system(13, Fonts::Weight::semibold), Color::ink()), 0,
                         Qt::AlignVCenter);
    deviceRow->addSpacing(8);
    deviceRow->addStretch(1);
    auto* picker = new OutputPicker();
    picker->setObjectName(outputName);
    picker->setAccessibleName(QStringLiteral("Output device"));
    picker->setMaximumWidth(outputPickerWidth);
    picker->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto output = m_mixer.output();
    // The placeholder carries the current identifier as its value, so the lookup below can select
    // it while no listed device is the output. The devices follow it and can still be chosen.
    if (!output)
        picker->addItem(QStringLiteral("Unavailable"), m_mixer.current());
    for (const MixerOutput& device : shape.devices)
        picker->addItem(device.name, device.id);
    picker->setCurrentIndex(picker->findData(m_mixer.current()));
    // With no devices the picker holds at most the placeholder, so there is nothing to choose.
    picker->setEnabled(!shape.devices.empty());
    connect(picker, &PopUpButton::activated, this, [this, picker](int index) {
        const QString chosen = picker->itemData(index).toString();
        const auto& devices = m_mixer.devices();
        // The choice is looked up in the mixer's present list, not the one the picker was filled
        // from. A device that has gone since then, or the placeholder, matches nothing and the
        // choice is ignored.
        const auto found = std::find_if(devices.begin(), devices.end(),
                                        [&](const MixerOutput& device) { return device.id == chosen; });
        if (found != devices.end())
            m_mixer.panelSelect(*found);
    });
    deviceRow->addWidget(picker);
    m_output->addLayout(deviceRow);
    m_output->addWidget(new Divider());

    auto* limitRow = new QHBoxLayout();
    limitRow->addWidget(text(QStringLiteral("Volume limit"), Fonts::system(12, Fonts::Weight::medium), Color::ink()), 0,
                        Qt::AlignVCenter);
    limitRow->addStretch(1);
    // Both are needed: the output gives the picker its accessible name and the identifier its
    // handler checks, and without a volume there is nothing to limit. Otherwise a plain text takes
    // the picker's place.
    if (output && shape.hasVolume) {
        auto* limit = new PopUpButton();
        limit->setObjectName(limitName);
        limit->setAccessibleName(QStringLiteral("Volume limit for ") + output->name);
        limit->setFixedWidth(limitPickerWidth);
        limit->addItem(QStringLiteral("Off"), 0);
        for (int percent = 10; percent <= 90; percent += 10)
            limit->addItem(QString::number(percent) + QLatin1Char('%'), percent);
        // The entries run "Off", 10%, 20% and so on, so a ceiling of 60 selects index 6. No
        // ceiling is looked up as 0 and selects "Off" at index 0, where a lookup that finds
        // nothing also lands.
        limit->setCurrentIndex(std::max(0, limit->findData(shape.ceiling.value_or(0))));
        // A choice made for one output is dropped when another has become the output meanwhile.
        const QString drawnFor = output->id;
        connect(limit, &PopUpButton::activated, this, [this, limit, drawnFor](int index) {
            // panelLimit() is given a percentage and no output, so this comparison is what ties
            // the choice to the device the row was drawn for.
            if (m_mixer.current() == drawnFor)
                m_mixer.panelLimit(limit->itemData(index).toInt());
        });
        limitRow->addWidget(limit);
    } else {
        auto* unavailable = text(QStringLiteral("Unavailable"), Fonts::system(12), Color::soft());
        unavailable->setObjectName(limitUnavailableName);
        limitRow->addWidget(unavailable, 0, Qt::AlignVCenter);
    }
    m_output->addLayout(limitRow);
}

void PanelMixerView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (!m_mixer.running())
        return;
    // The flag is set before schedule(), as it is in hideEvent(), so that the mixer schedules with
    // the new visibility. While the mixer is not running, neither event touches it.
    m_mixer.panelVisible = true;
    m_mixer.readPanelDevices();
    // The devices and the applications are both brought up to date on showing, ahead of whatever
    // schedule() arranges.
    m_mixer.updateClients();
    m_mixer.schedule();
}

void PanelMixerView::hideEvent(QHideEvent* event)
{
    QScrollArea::hideEvent(event);
    if (!m_mixer.running())
        return;
    // Hiding reads nothing; it only withdraws the flag and lets the mixer schedule again without
    // the panel.
    m_mixer.panelVisible = false;
    m_mixer.schedule();
}
