/*
 * Shows the output in two passes: a comparison of shapes decides whether the widgets must be
 * rebuilt, then the current level is written into the slider and the percentage. Five mixer
 * signals lead to the same refresh, so a change of volume alone takes only the second pass. User
 * input runs the other way, from the picker through MixerPage and from the slider straight to the
 * mixer. The slider and percentage pointers are null whenever the built shape has no volume row.
 */
#include "audio/MixerOutputView.h"

#include "app/Group.h"
#include "audio/MixerKit.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/WorkspaceDetail.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int spacing = 14;
constexpr int headerSpacing = 13;
constexpr double iconSide = 42;
constexpr int titleSpacing = 4;
constexpr int volumeSpacing = 12;
constexpr double volumeSymbol = 13;
constexpr int percentWidth = 42;
constexpr int labelSpacing = 4;

} // namespace

MixerOutputView::MixerOutputView(MixerKit& mixer, Center* center, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_page{&mixer, center}
{
    setObjectName(QStringLiteral("mixerOutputCard"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(spacing);
    for (auto signal : {&MixerKit::devicesChanged, &MixerKit::currentChanged, &MixerKit::volumeChanged,
                        &MixerKit::volumeSettableChanged, &MixerKit::rulesChanged})
        connect(&mixer, signal, this, &MixerOutputView::refresh);
    refresh();
}

// Holds what decides which widgets exist and what the picker and limit say. The volume itself is
// left out on purpose: with it, each step of a drag would rebuild the slider being dragged.
// Anything new that rebuild draws from the mixer must be added here, or its changes won't show.
MixerOutputView::Shape MixerOutputView::shape() const
{
    const MixerKit& mixer = *m_page.mixer;
    return {mixer.devices(), mixer.current(), mixer.output().has_value(), m_page.adjustableLevel().has_value(),
            m_page.limitLabel()};
}

void MixerOutputView::refresh()
{
    // m_built is empty before the first build and so differs from any shape, which makes the
    // constructor's call build the card.
    if (m_built != shape())
        rebuild();
    updateLevel();
}

void MixerOutputView::rebuild()
{
    clearLayout(m_column);
    // Cleared along with the layout, because not every branch below makes a slider and updateLevel
    // takes a null one to mean there is no volume row.
    m_slider = nullptr;
    m_percent = nullptr;
    const Shape built = shape();
    m_built = built;
    MixerKit& mixer = *m_page.mixer;

    auto* header = new QHBoxLayout();
    header->setSpacing(headerSpacing);
    header->addWidget(new AccentIcon(QStringLiteral("hifispeaker.2"), Groups::color(Group::audio), iconSide, this), 0,
                      Qt::AlignVCenter);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(titleSpacing);
    auto* title = new TextBlock(QStringLiteral("Sound output"), Fonts::headline(), Color::ink(), this);
    title->setWrapping(false);
    titles->addWidget(title);
    titles->addWidget(workspaceDetail(QStringLiteral("System playback device"), this));
    header->addLayout(titles, 1);
    if (built.devices.empty()) {
        auto* none = new TextBlock(QStringLiteral("No output connected"), Fonts::system(WorkspaceDetail::size),
                                   Color::soft(), this);
        none->setObjectName(noOutputName);
        none->setWrapping(false);
        header->addWidget(none, 0, Qt::AlignVCenter);
    } else {
        auto* picker = new PopUpButton(this);
        picker->setObjectName(pickerName);
        picker->setAccessibleName(QStringLiteral("Sound output"));
        picker->setFieldWidth(pickerWidth);
        for (const auto& [label, value] : m_page.outputChoices())
            picker->addItem(label, value);
        // With no current output the id is empty, and outputChoices has then put an entry with an
        // empty id first for it to match.
        picker->setCurrentIndex(picker->findData(mixer.current()));
        const MixerPage page = m_page;
        // The choice is read from the item's data, not its label, so two outputs with the same
        // name stay distinct.
        connect(picker, &PopUpButton::activated, this,
                [page, picker](int index) { page.selectOutput(picker->itemData(index).toString()); });
        header->addWidget(picker, 0, Qt::AlignVCenter);
    }
    m_column->addLayout(header);

    // There are three cases: a volume that can be set gets the slider, an output without one gets
    // the note "Controlled on device", and no output gets neither.
    if (built.adjustable) {
        auto* volume = new QHBoxLayout();
        volume->setSpacing(volumeSpacing);
        volume->addWidget(new SymbolIcon(QStringLiteral("speaker.fill"), volumeSymbol, Color::soft(), this), 0,
                          Qt::AlignVCenter);
        m_slider = new QSlider(Qt::Horizontal, this);
        m_slider->setObjectName(sliderName);
        m_slider->setRange(0, sliderSteps);
        m_slider->setAccessibleName(QStringLiteral("Output volume"));
        const MixerPage page = m_page;
        // Steps become a fraction of full volume, so 350 of 1000 sets 0.35.
        connect(m_slider, &QSlider::valueChanged, this,
                [page](int value) { page.mixer->setLevel(float(value) / float(sliderSteps)); });
        volume->addWidget(m_slider, 1, Qt::AlignVCenter);
        volume->addWidget(new SymbolIcon(QStringLiteral("speaker.wave.3.fill"), volumeSymbol, Color::soft(), this), 0,
                          Qt::AlignVCenter);
        // Starts empty; refresh calls updateLevel right after the rebuild and fills it in.
        m_percent = new TextBlock(QString(), Fonts::system(13, Fonts::Weight::semibold), Color::ink(), this);
        m_percent->setObjectName(percentName);
        m_percent->setWrapping(false);
        // A fixed width keeps the slider from changing length as the text grows from 5% to 100%.
        m_percent->setFixedWidth(percentWidth);
        volume->addWidget(m_percent, 0, Qt::AlignVCenter);
        m_column->addLayout(volume);
        // The limit is shown only beneath a slider, so an output whose volume can't be set here
        // doesn't show one.
        if (built.limit) {
            auto* limit = new QWidget(this);
            limit->setObjectName(limitName);
            auto* row = new QHBoxLayout(limit);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(labelSpacing);
            row->addWidget(new SymbolIcon(QStringLiteral("shield"), Fonts::captionSize, Color::tint(), limit), 0,
                           Qt::AlignVCenter);
            auto* text = new TextBlock(*built.limit, Fonts::caption(), Color::tint(), limit);
            text->setWrapping(false);
            row->addWidget(text, 0, Qt::AlignVCenter);
            row->addStretch(1);
            m_column->addWidget(limit);
        }
    } else if (built.hasOutput) {
        auto* onDevice = new QWidget(this);
        onDevice->setObjectName(onDeviceName);
        auto* row = new QHBoxLayout(onDevice);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(labelSpacing);
        row->addWidget(new SymbolIcon(QStringLiteral("speaker.wave.2"), WorkspaceDetail::size, Color::soft(), onDevice),
                       0, Qt::AlignVCenter);
        row->addWidget(workspaceDetail(QStringLiteral("Controlled on device"), onDevice), 1, Qt::AlignVCenter);
        m_column->addWidget(onDevice);
    }
}

// Runs after each refresh, with or without a rebuild, and does nothing when there is no volume
// row.
void MixerOutputView::updateLevel()
{
    if (!m_slider)
        return;
    const auto level = m_page.adjustableLevel();
    if (!level)
        return;
    // The percentage is updated even during a drag, while the slider below is not.
    m_percent->setText(MixerPage::percentText(*level));
    // The slider follows the model without telling it back what it already knows.
    const QSignalBlocker quiet(m_slider);
    // A slider held by the user is left alone, or a late reading would pull it from under the
    // pointer. Rounding matters because 0.42 as a float lies just under 0.42, and cutting off the
    // fraction would give 419 instead of 420. Without the blocker, a level of 0.3337 would move
    // the slider to 334 and be sent back as 0.334.
    if (!m_slider->isSliderDown())
        m_slider->setValue(int(std::lround(double(*level) * sliderSteps)));
}

// The menu is empty only when there is no output; the ignored event then passes to the parent
// widget.
void MixerOutputView::contextMenuEvent(QContextMenuEvent* event)
{
    const plat::MenuModel menu = m_page.outputMenu();
    if (menu.items().empty()) {
        event->ignore();
        return;
    }
    plat::MenuPresenter::popUp(menu, event->globalPos());
}
