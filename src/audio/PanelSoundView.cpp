/*
 * Lays out a fixed-height section with the output's name and a way to the application levels on
 * top, and a volume slider below. The view owns the sound state, which the slider shares by
 * reference. Showing the view starts polling and hiding it stops polling; a reading that differs
 * comes back as a signal that renews the header's text and accessible name. The name is drawn by a
 * small local widget that shortens it to the width the row leaves.
 */
#include "audio/PanelSoundView.h"

#include "audio/VolumeCapsuleView.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContentButton.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The output's name on one line, cut in the middle when short of room (device names differ at
// their ends: "MacBook Pro Speakers", "LG UltraFine Display Audio").
class DeviceName : public QWidget {
public:
    explicit DeviceName(QWidget* parent) : QWidget(parent)
    {
        // Takes the width left over in the row, while the height stays at one line of the font.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Clicks on the name pass through to the header button that contains it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setText(const QString& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        setAccessibleName(text);
        // The size hint is measured from the text, so the layout has to ask for it again.
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        // Rounded up, since a width cut to whole pixels would elide a name that just fits.
        return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height())));
    }
    // A zero minimum width lets a long name shrink and be elided instead of widening the panel.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Color::ink().resolved());
        const QString shown = QFontMetricsF(font()).elidedText(m_text, Qt::ElideMiddle, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

private:
    QString m_text;
};

} // namespace

PanelSoundView::PanelSoundView(MixerKit& mixer, std::function<void()> openMixer, QWidget* parent)
    : QWidget(parent), m_sound(mixer), m_openMixer(std::move(openMixer))
{
    setObjectName(QStringLiteral("panelSoundSection"));
    // Of the 80 points, the margins take 20, the header 26 and the spacing 4, which leaves 30 for
    // the slider.
    setFixedHeight(sectionHeight);
    auto* column = new QVBoxLayout(this);
    // The header's 26-point button overhangs its 17-point row by 4.5 points each way: the margins
    // and spacing place it and the slider where that row would.
    column->setContentsMargins(14, 8, 14, 12);
    column->setSpacing(4);

    m_header = new ContentButton(this);
    m_header->setObjectName(headerName);
    m_header->setFixedHeight(26);
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_header->setToolTip(QStringLiteral("Adjust individual apps, output and volume limit"));
    m_header->setAccessibleDescription(QStringLiteral("Opens app volume controls"));
    auto* label = new QWidget();
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* device = new DeviceName(label);
    device->setObjectName(deviceName);
    device->setFont(Fonts::system(13, Fonts::Weight::semibold));
    m_device = device;
    row->addWidget(device, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    auto* more = new QHBoxLayout();
    more->setSpacing(4);
    more->addWidget(new SymbolIcon(QStringLiteral("slider.horizontal.3"), 12, Color::tint(), label));
    auto* title =
        new TextBlock(QStringLiteral("App volumes"), Fonts::system(12, Fonts::Weight::medium), Color::tint(), label);
    title->setWrapping(false);
    more->addWidget(title, 0, Qt::AlignVCenter);
    more->addWidget(new SymbolIcon(QStringLiteral("chevron.right"), 9, Color::tint(), label));
    row->addLayout(more);
    m_header->setContent(label);
    // Queued, so the callback runs from the event loop once the button has finished handling its
    // click, and may then hide or replace this panel.
    connect(
        m_header, &ContentButton::clicked, this,
        [this] {
            if (m_openMixer)
                m_openMixer();
        },
        Qt::QueuedConnection);
    column->addWidget(m_header);

    m_slider = new VolumeCapsuleView(m_sound, this);
    m_slider->setObjectName(sliderName);
    column->addWidget(m_slider);

    connect(&m_sound, &SoundState::outputChanged, this, &PanelSoundView::outputChanged);
    // The signal comes only when a reading differs, so the header is filled once by hand; before
    // the first reading it says "System output".
    outputChanged();
}

void PanelSoundView::outputChanged()
{
    // The cast holds because the constructor stores nothing but a DeviceName in m_device.
    static_cast<DeviceName*>(m_device)->setText(m_sound.deviceName());
    m_header->setAccessibleName(m_sound.deviceName() + QStringLiteral(", App volumes"));
}

void PanelSoundView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first reading happens inside this call, so the header can change before it returns.
    m_sound.startPolling();
}

void PanelSoundView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_sound.stopPolling();
}
