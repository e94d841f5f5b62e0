/*
 * Shows where two images will meet and lets the user shift the join before merging. rebuild()
 * recreates the content when the source or the staged section changes, while followTrim() updates
 * just what depends on the trim, so the controls survive a drag. The trim itself lives in
 * CreativeKit: the stepper and the slider write to it, and trimChanged brings the value back to
 * both. m_join doubles as the sign that there is content, and followTrim() does nothing without
 * it.
 */
#include "capture/StudioSeamView.h"

#include "capture/CreativeKit.h"
#include "capture/StudioGeometry.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/Stepper.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int controlSpacing = 8;
constexpr double bodySize = 13;

// An image scaled to the width it is given, its aspect ratio kept.
class FittedImage : public QWidget {
public:
    FittedImage(const QImage& image, const QString& name, QWidget* parent) : QWidget(parent), m_image(image)
    {
        setObjectName(name);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setImage(const QImage& image)
    {
        m_image = image;
        // The new image may have other proportions, so the layout must ask for the height again;
        // update() repaints even when the size stays the same.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override { return m_image.size(); }
    // A zero minimum lets a wide image shrink with the card instead of forcing the card to the
    // image's full width.
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // An image of 1200 by 300 shown 400 wide gets a height of 100; at 401 the exact 100.25 is
        // rounded up to 101. A null image has width 0 and gets height 0, which avoids the
        // division.
        return m_image.width() > 0 ? int(std::ceil(double(width) * m_image.height() / m_image.width())) : 0;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_image);
    }

private:
    QImage m_image;
};

// The accent line across the join.
class JoinLine : public QWidget {
public:
    explicit JoinLine(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Color::ember()); }
};

QImage crop(const std::optional<QImage>& image, const std::optional<QRect>& rect)
{
    // QImage::copy does not fail on a rectangle reaching outside the image but fills the excess
    // with blank pixels, so such a rectangle yields a null image here.
    if (!image || !rect || !image->rect().contains(*rect))
        return {};
    return image->copy(*rect);
}

} // namespace

StudioSeamView::StudioSeamView(const ScreenshotStudioPage& page, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_page(page)
{
    setObjectName(QStringLiteral("studioSeam"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(spacing);
    CreativeKit* kit = page.kit;
    connect(kit, &CreativeKit::sourceChanged, this, &StudioSeamView::rebuild);
    connect(kit, &CreativeKit::stagingChanged, this, &StudioSeamView::rebuild);
    connect(kit, &CreativeKit::trimChanged, this, &StudioSeamView::followTrim);
    rebuild();
}

void StudioSeamView::rebuild()
{
    clearLayout(m_column);
    // These fields point into the content just cleared, so they are emptied before the early
    // return below can leave them dangling.
    m_join = nullptr;
    m_lowerStrip = nullptr;
    m_stepper = nullptr;
    m_slider = nullptr;
    const CreativeKit& kit = *m_page.kit;
    if (!kit.source() || !kit.staging())
        return;
    auto* title = TextBlock::filling(ScreenshotStudioPage::seamTitle, Fonts::headline(), Color::ink(), this);
    m_column->addWidget(title);
    m_column->addWidget(
        TextBlock::filling(ScreenshotStudioPage::seamText, Fonts::system(bodySize), Color::soft(), this));

    m_join = new QVBoxLayout();
    m_join->setSpacing(0);
    m_upper = crop(kit.source(), StudioGeometry::upperStrip(kit.source()->size()));
    if (!m_upper.isNull())
        m_join->addWidget(new FittedImage(m_upper, upperName, this));
    m_join->addWidget(new JoinLine(this));
    // Starts without an image; followTrim() at the end of this method supplies it.
    m_lowerStrip = new FittedImage(QImage(), lowerName, this);
    m_join->addWidget(m_lowerStrip);
    m_column->addLayout(m_join);

    auto* controls = new QHBoxLayout();
    controls->setSpacing(controlSpacing);
    const qint64 stagedHeight = kit.staging()->height();
    // The reference above is const, so the setters need this pointer. The handlers capture it by
    // value because they run long after this method has returned.
    CreativeKit* model = m_page.kit;
    m_stepper = new Stepper(this);
    m_stepper->setObjectName(stepperName);
    // The largest trim still leaves one row: a section 80 rows high allows 0 to 79. The lower
    // bound of 0 keeps the range valid for a height of 0.
    m_stepper->setRange(0, std::max<qint64>(stagedHeight - 1, 0));
    connect(m_stepper, &Stepper::stepped, model, [model](qint64 value) { model->setTrim(value); });
    controls->addWidget(m_stepper, 0, Qt::AlignVCenter);
    // A single row allows no trim but 0, so there is nothing to slide. The stretch then takes the
    // slider's place and keeps the buttons at the far end.
    if (stagedHeight >= 2) {
        m_slider = new QSlider(Qt::Horizontal, this);
        m_slider->setObjectName(sliderName);
        m_slider->setAccessibleName(QStringLiteral("Trim"));
        m_slider->setRange(0, int(stagedHeight - 1));
        m_slider->setSingleStep(1);
        connect(m_slider, &QSlider::valueChanged, model, [model](int value) { model->setTrim(value); });
        controls->addWidget(m_slider, 1, Qt::AlignVCenter);
    } else {
        controls->addStretch(1);
    }
    auto* cancel = new SoftButton(ScreenshotStudioPage::cancelTitle, SoftButton::Emphasis::plain, this);
    cancel->setObjectName(cancelName);
    // With nothing staged, rebuild() stops after clearing and leaves the card empty.
    connect(cancel, &SoftButton::clicked, model, [model] { model->setStaging(std::nullopt); });
    controls->addWidget(cancel, 0, Qt::AlignVCenter);
    auto* join = new SoftButton(ScreenshotStudioPage::joinTitle, SoftButton::Emphasis::prominent, this);
    join->setObjectName(joinName);
    connect(join, &SoftButton::clicked, model, [model] { model->merge(); });
    controls->addWidget(join, 0, Qt::AlignVCenter);
    m_column->addLayout(controls);
    // Comes last because followTrim() uses the lower strip and the stepper without checking them
    // for null.
    followTrim();
}

void StudioSeamView::followTrim()
{
    // rebuild() sets m_join only after finding both a source and a staged section, and the
    // dereferences below rest on that.
    if (!m_join)
        return;
    const CreativeKit& kit = *m_page.kit;
    const qint64 trim = kit.trim();
    m_lower = crop(kit.staging(), StudioGeometry::lowerStrip(kit.source()->size(), kit.staging()->size(), trim));
    // A crop that cannot be made is left out.
    static_cast<FittedImage*>(m_lowerStrip)->setImage(m_lower);
    m_lowerStrip->setVisible(!m_lower.isNull());
    m_stepper->setLabel(QString::number(trim) + QStringLiteral(" px"));
    m_stepper->setValue(trim);
    // Moving a held slider would pull the handle from under the pointer. It is null for a staged
    // section of one row.
    if (m_slider && !m_slider->isSliderDown()) {
        // Keeps the slider from writing the trim back to the kit. The 64-bit trim is clamped to
        // the slider's range before it is narrowed to int.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(int(std::clamp<qint64>(trim, 0, m_slider->maximum())));
    }
}
