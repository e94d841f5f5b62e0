/*
 * Builds the session settings card and keeps its controls in step with the stored profile. The
 * switch, check box and slider read the profile through the page, change one field and write the
 * whole profile back; the output picker goes through setOutput() instead. present() works the
 * other way: it takes over the page, reads the profile and sets those controls with their signals
 * blocked, so showing a value does not store it again. refreshOutputs() ends each present() and
 * also runs alone when the mixer reports a device change.
 */
#include "windows/WorkspaceSessionView.h"

#include "audio/MixerKit.h"
#include "shell/kit/DisclosureGroupView.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/Switch.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/WorkspaceDetail.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int contentTop = 12;
constexpr int spacing = 13;
constexpr double rowSize = 13;

TextBlock* line(const QString& text, QWidget* parent)
{
    auto* block = new TextBlock(text, Fonts::system(rowSize), Color::ink(), parent);
    block->setWrapping(false);
    return block;
}

} // namespace

WorkspaceSessionView::WorkspaceSessionView(const WorkspacePage& page, MixerKit& mixer, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_page(page), m_mixer(mixer)
{
    setObjectName(QStringLiteral("workspaceSessionCard"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(padding, padding, padding, padding);

    const DetailHeading label = detailHeading(QStringLiteral("Session settings"));
    // The heading comes as a widget for the group below and a detail text within it; the text is
    // kept because present() rewrites it as the summary.
    m_summary = label.detail;
    m_summary->setObjectName(summaryName);

    auto* content = new QWidget();
    content->setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, contentTop, 0, 0);
    column->setSpacing(spacing);

    auto* awakeRow = new QHBoxLayout();
    m_awake = new Switch(content);
    m_awake->setObjectName(awakeName);
    m_awake->setAccessibleName(QStringLiteral("Keep awake"));
    // The profile is read at the moment of the change, not captured when the card is built, so
    // edits made since by other controls are kept in the write.
    connect(m_awake, &Switch::toggled, this, [this](bool on) {
        WorkspacePreset preset = m_page.read();
        preset.awake = on;
        m_page.write(preset);
    });
    awakeRow->addWidget(line(QStringLiteral("Keep awake"), content), 0, Qt::AlignVCenter);
    awakeRow->addStretch(1);
    awakeRow->addWidget(m_awake, 0, Qt::AlignVCenter);
    column->addLayout(awakeRow);
    column->addWidget(new Divider(0, content));

    auto* outputRow = new QHBoxLayout();
    outputRow->addWidget(line(QStringLiteral("Sound output"), content), 0, Qt::AlignVCenter);
    outputRow->addStretch(1);
    m_output = new PopUpButton(content);
    m_output->setObjectName(outputName);
    m_output->setAccessibleName(QStringLiteral("Output"));
    m_output->setFieldWidth(outputWidth);
    connect(m_output, &PopUpButton::activated, this,
            [this](int index) { m_page.setOutput(m_output->itemData(index).toString(), m_mixer); });
    outputRow->addWidget(m_output, 0, Qt::AlignVCenter);
    column->addLayout(outputRow);

    auto* volumeRow = new QHBoxLayout();
    m_volume = new QCheckBox(QStringLiteral("Set volume"), content);
    m_volume->setObjectName(volumeName);
    m_volume->setFont(Fonts::system(rowSize));
    connect(m_volume, &QCheckBox::toggled, this, [this](bool on) {
        WorkspacePreset preset = m_page.read();
        preset.adjustVolume = on;
        m_page.write(preset);
    });
    volumeRow->addWidget(m_volume, 0, Qt::AlignVCenter);
    volumeRow->addStretch(1);
    m_level = new QSlider(Qt::Horizontal, content);
    m_level->setObjectName(levelName);
    m_level->setAccessibleName(QStringLiteral("Volume"));
    m_level->setRange(0, 100);
    m_level->setSingleStep(1);
    m_level->setFixedWidth(sliderWidth);
    // Slider tracking is on by default, so a drag stores every step it passes, not just the final
    // one. The value is a whole percent, 0 to 100, which the start run divides by 100.
    connect(m_level, &QSlider::valueChanged, this, [this](int value) {
        WorkspacePreset preset = m_page.read();
        preset.level = value;
        m_page.write(preset);
    });
    volumeRow->addWidget(m_level, 0, Qt::AlignVCenter);
    m_percent = new TextBlock(QString(), Fonts::system(rowSize), Color::ink(), content);
    m_percent->setObjectName(percentName);
    m_percent->setWrapping(false);
    m_percent->setFixedWidth(percentWidth);
    volumeRow->addWidget(m_percent, 0, Qt::AlignVCenter);
    column->addLayout(volumeRow);

    m_group = new DisclosureGroupView(label.widget, content, this);
    m_group->setObjectName(groupName);
    m_group->toggle()->setAccessibleName(QStringLiteral("Session settings"));
    frame->addWidget(m_group);

    connect(&mixer, &MixerKit::devicesChanged, this, &WorkspaceSessionView::refreshOutputs);
    // Comes last because it touches every control made above.
    present(page);
}

void WorkspaceSessionView::present(const WorkspacePage& page)
{
    // Replaced before anything else: the handlers and refreshOutputs() read from the member, not
    // from the argument.
    m_page = page;
    const WorkspacePreset preset = page.read();
    m_summary->setText(WorkspacePage::sessionSummary(preset));
    {
        // Without the blocker a changed state would emit toggled and write the profile from inside
        // its own display. The braces end the block at once, so the user's next click is heard.
        const QSignalBlocker quiet(m_awake);
        m_awake->setChecked(preset.awake);
    }
    {
        const QSignalBlocker quiet(m_volume);
        m_volume->setChecked(preset.adjustVolume);
    }
    m_level->setVisible(preset.adjustVolume);
    m_percent->setVisible(preset.adjustVolume);
    // A slider held by the user keeps its position, as setting it would pull the handle from under
    // the pointer. The percent text below still follows the stored level.
    if (!m_level->isSliderDown()) {
        const QSignalBlocker quiet(m_level);
        m_level->setValue(preset.level);
    }
    m_percent->setText(QString::number(preset.level) + QLatin1Char('%'));
    refreshOutputs();
}

void WorkspaceSessionView::refreshOutputs()
{
    const WorkspacePreset preset = m_page.read();
    const auto choices = WorkspacePage::outputChoices(preset, m_mixer);
    const QSignalBlocker quiet(m_output);
    // Entries are replaced only when they differ from those last shown, since present() comes here
    // even when just the level or the awake switch changed.
    if (choices != m_outputs) {
        m_outputs = choices;
        m_output->clear();
        for (const auto& [label, value] : choices)
            m_output->addItem(label, value);
    }
    // Done even when the entries stayed the same, because the profile may have chosen another of
    // them.
    m_output->setCurrentIndex(m_output->findData(preset.output));
}
