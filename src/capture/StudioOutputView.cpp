/*
 * Binds the format choice, the quality slider and the copy and export buttons to CreativeKit. User
 * input is written to the kit, and the kit's change signals run follow methods that put its values
 * back into the controls. Both buttons use the same export call, told apart by its flag. The row
 * is enabled or disabled as a whole, since child widgets follow their parent.
 */
#include "capture/StudioOutputView.h"

#include "capture/CreativeKit.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

// These strings are the segments' identifiers: the chosen handler compares against them and
// followFormat() selects by them. Whatever is not the JPEG one counts as PNG.
const QString pngSegment = QStringLiteral("png");
const QString jpegSegment = QStringLiteral("jpeg");
constexpr double lowestQuality = 0.1;
constexpr double qualityFont = 12;

} // namespace

StudioOutputView::StudioOutputView(const ScreenshotStudioPage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("studioOutput"));
    CreativeKit* kit = page.kit;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    m_format = new SegmentedControl(this);
    m_format->setAccessibleName(ScreenshotStudioPage::formatTitle);
    m_format->addSegment(ScreenshotStudioPage::pngTitle, pngSegment);
    m_format->addSegment(ScreenshotStudioPage::jpegTitle, jpegSegment);
    m_format->setObjectName(formatName);
    m_format->setFixedWidth(formatWidth);
    connect(m_format, &SegmentedControl::chosen, kit,
            [kit](const QString& format) { kit->setJpeg(format == jpegSegment); });
    row->addWidget(m_format, 0, Qt::AlignVCenter);
    m_quality = new QSlider(Qt::Horizontal, this);
    m_quality->setObjectName(qualityName);
    m_quality->setAccessibleName(QStringLiteral("JPEG quality"));
    m_quality->setFixedWidth(qualityWidth);
    // The range is 100 to 1000, which stands for a quality of 0.1 to 1. It is set before
    // valueChanged is connected, because raising the minimum moves the slider off its initial 0
    // and would otherwise write the lowest quality to the kit.
    m_quality->setRange(int(std::lround(lowestQuality * qualitySteps)), qualitySteps);
    connect(m_quality, &QSlider::valueChanged, kit,
            [kit](int value) { kit->setQuality(double(value) / qualitySteps); });
    row->addWidget(m_quality, 0, Qt::AlignVCenter);
    m_qualityText = new TextBlock(QString(), Fonts::system(qualityFont), Color::ink(), this);
    m_qualityText->setObjectName(qualityTextName);
    m_qualityText->setWrapping(false);
    row->addWidget(m_qualityText, 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* copy = new SoftButton(ScreenshotStudioPage::copyImage, SoftButton::Emphasis::plain, this);
    copy->setObjectName(copyName);
    connect(copy, &SoftButton::clicked, kit, [kit] { kit->exportImage(true); });
    row->addWidget(copy, 0, Qt::AlignVCenter);
    auto* save = new SoftButton(ScreenshotStudioPage::exportTitle, SoftButton::Emphasis::prominent, this);
    save->setObjectName(exportName);
    connect(save, &SoftButton::clicked, kit, [kit] { kit->exportImage(false); });
    row->addWidget(save, 0, Qt::AlignVCenter);

    connect(kit, &CreativeKit::jpegChanged, this, &StudioOutputView::followFormat);
    connect(kit, &CreativeKit::qualityChanged, this, &StudioOutputView::followQuality);
    for (auto signal : {&CreativeKit::possibleChanged, &CreativeKit::previewChanged, &CreativeKit::beforeChanged})
        connect(kit, signal, this, &StudioOutputView::followUsable);
    followFormat();
    followQuality();
    followUsable();
}

void StudioOutputView::followFormat()
{
    const bool jpeg = m_page.kit->jpeg();
    m_format->setCurrent(jpeg ? jpegSegment : pngSegment);
    m_quality->setVisible(jpeg);
    m_qualityText->setVisible(jpeg);
}

void StudioOutputView::followQuality()
{
    const double quality = m_page.kit->quality();
    // The text is set before the check below, so it keeps up while the slider is being dragged.
    m_qualityText->setText(ScreenshotStudioPage::percent(quality * 100));
    if (m_quality->isSliderDown())
        return;
    // Without the blocker the slider would send its rounded value back: a quality of 0.8504
    // becomes step 850, which would return to the kit as 0.85.
    const QSignalBlocker quiet(m_quality);
    m_quality->setValue(int(std::lround(quality * qualitySteps)));
}

void StudioOutputView::followUsable()
{
    setEnabled(m_page.outputEnabled());
}
