/*
 * Builds a label and a percent text above a slider and keeps them in step with a value owned
 * elsewhere. A move of the slider goes out through the write callback; the text changes only in
 * setValue(), so the owner has to call that after a write.
 */
#include "capture/StudioAdjustView.h"

#include "capture/ScreenshotStudioPage.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

StudioAdjustView::StudioAdjustView(const QString& label, double limit, std::function<void(double)> write,
                                   QWidget* parent)
    : QWidget(parent), m_write(std::move(write))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    auto* title = new TextBlock(label, Fonts::system(fontSize), Color::ink(), this);
    title->setWrapping(false);
    row->addWidget(title);
    row->addStretch(1);
    m_value = new TextBlock(QString(), Fonts::system(fontSize), Color::soft(), this);
    m_value->setWrapping(false);
    row->addWidget(m_value);
    column->addLayout(row);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(label);
    m_slider->setAccessibleName(label);
    // A fractional limit is cut: 12.9 gives a slider that ends at 12.
    m_slider->setRange(0, int(limit));
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) { m_write(value); });
    column->addWidget(m_slider);
}

void StudioAdjustView::setValue(double value)
{
    m_value->setText(ScreenshotStudioPage::percent(value));
    // Held by the user, the slider is where the pointer put it; it must not jump under it.
    if (m_slider->isSliderDown())
        return;
    // Without the blocker the slider would write back its own limited number: 150 on a slider up
    // to 100 would become 100.
    const QSignalBlocker quiet(m_slider);
    // Clamped first because converting a double outside int's range is undefined.
    m_slider->setValue(std::isfinite(value) ? int(std::clamp(std::trunc(value), -1e9, 1e9)) : 0);
}

QString StudioAdjustView::valueText() const
{
    return m_value->text();
}
