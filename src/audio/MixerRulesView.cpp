/*
 * Builds a collapsible card of output rules from the mixer's state and writes choices back through
 * MixerPage or straight to the mixer. Six mixer signals lead to one refresh(), which compares a
 * snapshot of the state with the one last built and remakes the rows only when they differ. A mere
 * change of level therefore ends in a new title on the save button. Handlers made for an output's
 * rows hold copies of that output, so they act on the one the rows were drawn for.
 */
#include "audio/MixerRulesView.h"

#include "audio/MixerKit.h"
#include "shell/kit/Color.h"
#include "shell/kit/DisclosureGroupView.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/WorkspaceDetail.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int contentTop = 12;
constexpr int spacing = 12;
constexpr double rowSize = 13;

// The text stays on one line, so a long label widens its row instead of making it taller.
TextBlock* line(const QString& text, Fonts::Weight weight, QWidget* parent)
{
    auto* block = new TextBlock(text, Fonts::system(rowSize, weight), Color::ink(), parent);
    block->setWrapping(false);
    return block;
}

} // namespace

MixerRulesView::MixerRulesView(MixerKit& mixer, Center* center, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_page{&mixer, center}
{
    setObjectName(QStringLiteral("mixerRulesCard"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(padding, padding, padding, padding);

    const DetailHeading label =
        detailHeading(QStringLiteral("Output rules"),
                      QStringLiteral("Choose a preferred device and set limits on supported outputs."));

    auto* content = new QWidget();
    content->setSizePolicy(TextBlock::fillingWidth());
    m_rules = new QVBoxLayout(content);
    m_rules->setContentsMargins(0, contentTop, 0, 0);
    m_rules->setSpacing(spacing);
    m_group = new DisclosureGroupView(label.widget, content, this);
    m_group->setObjectName(groupName);
    m_group->toggle()->setAccessibleName(QStringLiteral("Output rules"));
    frame->addWidget(m_group);

    // The braced list compiles only while these signals share one signature. Each of them can
    // alter something the card draws: volumeSettableChanged, for instance, makes the lower rows
    // come or go, and volumeChanged alters the save title.
    for (auto signal : {&MixerKit::devicesChanged, &MixerKit::currentChanged, &MixerKit::preferredChanged,
                        &MixerKit::rulesChanged, &MixerKit::volumeChanged, &MixerKit::volumeSettableChanged})
        connect(&mixer, signal, this, &MixerRulesView::refresh);
    // The signals report later changes only, so the first rows come from this call. It needs
    // m_group and m_rules to be set, because rebuild() uses both.
    refresh();
}

// The output and its rule are filled in together or not at all, so a caller that has checked one
// may read the other. This needs the mixer to have an output whenever adjustableLevel() has a
// value. The level itself is not a field: if it were, moving the volume from 40% to 41% would
// count as a new shape and replace the rows.
MixerRulesView::Shape MixerRulesView::shape() const
{
    Shape shape{m_page.mixer->devices(), m_page.mixer->preferred(), std::nullopt, std::nullopt};
    if (m_page.adjustableLevel()) {
        shape.output = m_page.mixer->output();
        shape.rule = m_page.rule(*shape.output);
    }
    return shape;
}

void MixerRulesView::refresh()
{
    // Before the first build m_built is empty, and an empty optional differs from any shape, so
    // the constructor's call always builds.
    if (m_built != shape())
        rebuild();
    // This also runs after a rebuild, since rebuild() creates the save button without a title.
    updateSave();
}

void MixerRulesView::rebuild()
{
    clearLayout(m_rules);
    // The pointer belonged to the rows just cleared. The early return below may leave the card
    // without a save button, and updateSave() takes null to mean exactly that.
    m_save = nullptr;
    const Shape built = shape();
    m_built = built;
    QWidget* content = m_group->content();
    // A MixerPage is just two pointers, so the handlers below can each hold their own copy
    // cheaply.
    const MixerPage page = m_page;

    if (page.mixer->keepsUnreadableRules()) {
        auto* kept = new TextBlock(MixerKit::keptAsideRules, Fonts::system(rowSize), Color::soft(), content);
        kept->setObjectName(keptAsideName);
        kept->setSizePolicy(TextBlock::fillingWidth());
        m_rules->addWidget(kept);
    }
    auto* preferredRow = new QHBoxLayout();
    preferredRow->addWidget(line(QStringLiteral("Switch on connection"), Fonts::Weight::medium, content), 0,
                            Qt::AlignVCenter);
    preferredRow->addStretch(1);
    auto* preferred = new PopUpButton(content);
    preferred->setObjectName(preferredName);
    preferred->setAccessibleName(QStringLiteral("Preferred device"));
    preferred->setFieldWidth(preferredWidth);
    for (const auto& [label, value] : page.preferredChoices())
        preferred->addItem(label, value);
    preferred->setCurrentIndex(preferred->findData(built.preferred));
    connect(preferred, &PopUpButton::activated, this,
            [page, preferred](int index) { page.mixer->setPreferred(preferred->itemData(index).toString()); });
    preferredRow->addWidget(preferred, 0, Qt::AlignVCenter);
    m_rules->addLayout(preferredRow);
    // Without an adjustable output the card ends after the connection row, and neither built.rule
    // nor m_save has a value.
    if (!built.output)
        return;

    // The output is copied because the click handlers capture it and outlive this call. The rule
    // is only a reference into the local snapshot, so no handler may capture it.
    const MixerOutput output = *built.output;
    const OutputRule& rule = *built.rule;
    m_rules->addWidget(new Divider(0, content));
    auto* name = new TextBlock(output.name, Fonts::system(rowSize, Fonts::Weight::semibold), Color::ink(), content);
    name->setObjectName(outputNameName);
    name->setSizePolicy(TextBlock::fillingWidth());
    m_rules->addWidget(name);

    auto* limitRow = new QHBoxLayout();
    limitRow->addWidget(line(QStringLiteral("Volume limit"), Fonts::Weight::regular, content), 0, Qt::AlignVCenter);
    limitRow->addStretch(1);
    auto* ceiling = new PopUpButton(content);
    ceiling->setObjectName(ceilingName);
    ceiling->setAccessibleName(QStringLiteral("Maximum level"));
    ceiling->setFieldWidth(ceilingWidth);
    for (const auto& [label, value] : MixerPage::ceilingChoices())
        ceiling->addItem(label, value);
    // No ceiling is looked up as 0, the value of "Off", while a ceiling of 60 selects "60%". The
    // maximum keeps a lookup that finds nothing on the first entry.
    ceiling->setCurrentIndex(std::max(0, ceiling->findData(rule.ceiling.value_or(0))));
    connect(ceiling, &PopUpButton::activated, this,
            [page, output, ceiling](int index) { page.setCeiling(output, ceiling->itemData(index).toInt()); });
    limitRow->addWidget(ceiling, 0, Qt::AlignVCenter);
    m_rules->addLayout(limitRow);

    auto* savedRow = new QHBoxLayout();
    auto* saved = line(rule.preset ? QStringLiteral("Saved level · ") + QString::number(*rule.preset) + QLatin1Char('%')
                                   : QStringLiteral("No saved level"),
                       Fonts::Weight::regular, content);
    saved->setObjectName(savedName);
    savedRow->addWidget(saved, 0, Qt::AlignVCenter);
    savedRow->addStretch(1);
    if (const auto preset = rule.preset) {
        // The saved percentage is copied for the handler, which turns it into the mixer's 0...1
        // scale: 45 becomes 0.45.
        const int level = *preset;
        auto* apply = new SoftButton(QStringLiteral("Apply"), SoftButton::Emphasis::plain, content);
        apply->setObjectName(applyName);
        connect(apply, &SoftButton::clicked, this, [page, level] { page.mixer->setLevel(float(level) / 100.0f); });
        savedRow->addWidget(apply, 0, Qt::AlignVCenter);
        auto* clear = new SoftButton(QStringLiteral("Clear"), SoftButton::Emphasis::plain, content);
        clear->setObjectName(clearName);
        connect(clear, &SoftButton::clicked, this, [page, output] { page.clearPreset(output); });
        savedRow->addWidget(clear, 0, Qt::AlignVCenter);
    }
    m_save = new SoftButton(QString(), SoftButton::Emphasis::plain, content);
    m_save->setObjectName(saveName);
    // The level when clicked: the button's title follows the volume.
    connect(m_save, &SoftButton::clicked, this, [page, output] {
        // Nothing is saved if the volume has stopped being adjustable by the time of the click.
        if (const auto level = page.adjustableLevel())
            page.savePreset(output, MixerPage::percent(*level));
    });
    savedRow->addWidget(m_save, 0, Qt::AlignVCenter);
    m_rules->addLayout(savedRow);
    m_rules->addWidget(workspaceDetail(detail, content));
}

void MixerRulesView::updateSave()
{
    if (!m_save)
        return;
    if (const auto level = m_page.adjustableLevel()) {
        m_save->setText(QStringLiteral("Save ") + MixerPage::percentText(*level));
        // Titles differ in width, as "Save 9%" and "Save 10%" do, so the row is asked to measure
        // the button again.
        m_save->updateGeometry();
    }
}
