/*
 * Lays out the framing controls in three rows and binds them both ways to the CreativeKit. An edit
 * copies the kit's style, changes one field and sets the whole style back; the kit's signals then
 * run the follow methods, which bring the widgets up to date. The loop ends there for the text
 * fields, because they write on textEdited, which setText does not emit. The follow methods also
 * run once after everything is built, since they use widgets from all rows.
 */
#include "capture/StudioFramingView.h"

#include "capture/CreativeKit.h"
#include "capture/StudioAdjustView.h"
#include "capture/StudioSwatchView.h"
#include "shell/kit/Color.h"
#include "shell/kit/ControlPalette.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PullDownButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The limits given to the three sliders, each in the unit of the style field it writes.
constexpr double paddingLimit = 20;
constexpr double cornersLimit = 12;
constexpr double shadowLimit = 100;

QLineEdit* field(const QString& placeholder, const QString& name, QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    line->setPlaceholderText(placeholder);
    // The field has no label beside it, so the placeholder doubles as its accessible name.
    line->setAccessibleName(placeholder);
    line->setMaximumWidth(StudioFramingView::fieldWidth);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyControlPalette(line);
    return line;
}

// Writes one field of the style, keeping the others.
std::function<void(double)> writer(CreativeKit* kit, double PixelStyle::*member)
{
    // The style is read when the value arrives, not when the writer is made, so edits made
    // elsewhere in the meantime survive. With gutter 10 and corners 8, writing 14 through the
    // gutter's writer gives 14 and 8. The kit is held as a plain pointer and must outlive the
    // writer.
    return [kit, member](double value) {
        PixelStyle style = kit->style();
        style.*member = value;
        kit->setStyle(style);
    };
}

} // namespace

StudioFramingView::StudioFramingView(const ScreenshotStudioPage& page, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_page(page)
{
    setObjectName(QStringLiteral("studioFraming"));
    CreativeKit* kit = page.kit;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(spacing);

    auto* themes = new QHBoxLayout();
    themes->setSpacing(themeSpacing);
    auto* title = new TextBlock(ScreenshotStudioPage::frameTitle, Fonts::headline(), Color::ink(), this);
    title->setWrapping(false);
    themes->addWidget(title, 0, Qt::AlignVCenter);
    for (int theme = 0; theme < int(PixelStyle::themes.size()); ++theme) {
        // The swatch is told its theme by index, so the order of PixelStyle::themes is the order
        // shown. The card owns it as its parent; m_swatches only refers to it.
        auto* swatch = new StudioSwatchView(page, theme, this);
        m_swatches.push_back(swatch);
        themes->addWidget(swatch, 0, Qt::AlignVCenter);
    }
    // The field takes the room first, up to its widest; the gap only what is left.
    themes->addStretch(0);
    m_brand = field(ScreenshotStudioPage::brandPlaceholder, brandName, this);
    // Being textEdited and not textChanged, this answers typing only; a caption set by followStyle
    // does not write the style again.
    connect(m_brand, &QLineEdit::textEdited, kit, [kit](const QString& text) {
        PixelStyle style = kit->style();
        style.brand = text;
        kit->setStyle(style);
    });
    // The stretch of 1 against the gap's 0 gives the field the spare width until it reaches
    // fieldWidth.
    themes->addWidget(m_brand, 1, Qt::AlignVCenter);
    auto* reset = new SoftButton(ScreenshotStudioPage::resetTitle, SoftButton::Emphasis::plain, this);
    reset->setObjectName(resetName);
    connect(reset, &SoftButton::clicked, this, [this] { m_page.resetStyle(); });
    themes->addWidget(reset, 0, Qt::AlignVCenter);
    column->addLayout(themes);

    auto* sliders = new QHBoxLayout();
    sliders->setSpacing(sliderSpacing);
    m_padding =
        new StudioAdjustView(ScreenshotStudioPage::paddingTitle, paddingLimit, writer(kit, &PixelStyle::gutter), this);
    m_corners =
        new StudioAdjustView(ScreenshotStudioPage::cornersTitle, cornersLimit, writer(kit, &PixelStyle::corners), this);
    m_shadow =
        new StudioAdjustView(ScreenshotStudioPage::shadowTitle, shadowLimit, writer(kit, &PixelStyle::shadow), this);
    for (StudioAdjustView* adjust : {m_padding, m_corners, m_shadow})
        sliders->addWidget(adjust, 1, Qt::AlignVCenter);
    column->addLayout(sliders);

    column->addWidget(new Divider(0, this));

    auto* presets = new QHBoxLayout();
    presets->setSpacing(presetSpacing);
    m_presetName = field(ScreenshotStudioPage::presetPlaceholder, presetFieldName, this);
    connect(m_presetName, &QLineEdit::textEdited, kit, [kit](const QString& text) { kit->setPresetName(text); });
    presets->addWidget(m_presetName, 1, Qt::AlignVCenter);
    m_save = new SoftButton(ScreenshotStudioPage::savePresetTitle, SoftButton::Emphasis::plain, this);
    m_save->setObjectName(saveName);
    connect(m_save, &SoftButton::clicked, kit, [kit] { kit->savePreset(); });
    presets->addWidget(m_save, 0, Qt::AlignVCenter);
    // The menu functions run after the constructor has returned, when its page reference may no
    // longer be valid, so they capture this copy by value.
    const ScreenshotStudioPage held = page;
    m_apply = new PullDownButton(
        ScreenshotStudioPage::applyTitle, [held] { return held.applyMenu(false); }, this);
    m_apply->setObjectName(applyName);
    m_remove = new PullDownButton(
        ScreenshotStudioPage::removeTitle, [held] { return held.removeMenu(); }, this);
    m_remove->setObjectName(removeName);
    presets->addWidget(m_apply, 0, Qt::AlignVCenter);
    presets->addWidget(m_remove, 0, Qt::AlignVCenter);
    presets->addStretch(0);
    column->addLayout(presets);

    connect(kit, &CreativeKit::styleChanged, this, &StudioFramingView::followStyle);
    connect(kit, &CreativeKit::presetsChanged, this, &StudioFramingView::followPresets);
    connect(kit, &CreativeKit::presetNameChanged, this, &StudioFramingView::followPresetName);
    // The connections report only later changes; these calls show the style, presets and name the
    // kit already has. The section may be built long after the kit was filled.
    followStyle();
    followPresets();
    followPresetName();
}

void StudioFramingView::followStyle()
{
    // Every slider is set on each style change, including the one whose own writer caused it.
    const PixelStyle& style = m_page.kit->style();
    // A field being typed in already shows what it wrote; setting it again would move the cursor.
    if (m_brand->text() != style.brand)
        m_brand->setText(style.brand);
    m_padding->setValue(style.gutter);
    m_corners->setValue(style.corners);
    m_shadow->setValue(style.shadow);
}

void StudioFramingView::followPresets()
{
    // With no presets both menus would have nothing to offer, so they are hidden together.
    const bool any = !m_page.kit->presets().empty();
    m_apply->setVisible(any);
    m_remove->setVisible(any);
}

void StudioFramingView::followPresetName()
{
    // The comparison keeps the cursor in place while the user types, as for the caption; a name
    // changed by the kit itself differs from the field and is written.
    if (m_presetName->text() != m_page.kit->presetName())
        m_presetName->setText(m_page.kit->presetName());
    // Asked after each change of the name, so the button follows the typing.
    m_save->setEnabled(m_page.canSavePreset());
}
