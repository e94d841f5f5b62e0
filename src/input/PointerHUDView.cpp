/*
 * Presents the level HUD as a panel that exists only while the HUD is shown. `attach` listens to
 * the HUD's change signal: a change while shown builds the panel if there is none, hands it the
 * current text and level and brings it to the front, and a change to hidden deletes it. The
 * position is read only when a panel is built, which works because the HUD's frame stays fixed
 * while it is on screen.
 */
#include "input/PointerHUDView.h"

#include "input/PointerHUD.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>

#include <cmath>
#include <memory>

namespace {

// Geometry inside the 212 × 60 plate, top-left origin.
const QRect labelAlone(0, 21, 212, 18);
const QRect labelWithLevel(0, 13, 212, 18);
// Centred across the plate: 18 + 176 + 18 = 212. With the label it leaves equal margins of 13
// above and below, as the bar ends at 47 of 60.
const QRect barRect(18, 39, 176, 8);
constexpr int barSteps = 1000;

} // namespace

PointerHUDView::PointerHUDView(const QRectF& frame)
    : plat::Panel(plat::Panel::Level::statusBar), m_label(new QLabel(this)), m_bar(new QProgressBar(this))
{
    setObjectName(panelName);
    setAttribute(Qt::WA_TranslucentBackground);
    setIgnoresMouseEvents(true);
    setFrame(frame);

    m_label->setObjectName(labelName);
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("color: white;"));

    m_bar->setObjectName(barName);
    m_bar->setRange(0, barSteps);
    m_bar->setTextVisible(false);
    m_bar->setGeometry(barRect);
    m_bar->hide();
    m_label->setGeometry(labelAlone);
}

void PointerHUDView::display(const QString& text, std::optional<float> value)
{
    m_label->setText(text);
    if (value) {
        m_label->setGeometry(labelWithLevel);
        // Rounded rather than truncated: 0.45f is slightly below 0.45, so truncation would give
        // step 449 instead of 450.
        m_bar->setValue(int(std::lround(double(*value) * barSteps)));
        m_bar->show();
    } else {
        m_label->setGeometry(labelAlone);
        m_bar->setValue(0);
        m_bar->hide();
    }
}

void PointerHUDView::attach(PointerHUD& hud)
{
    // Both handlers share this pointer. It turns null when the panel is deleted, so the next show
    // builds a new one and a second delete does nothing.
    auto panel = std::make_shared<QPointer<PointerHUDView>>();
    QObject::connect(&hud, &PointerHUD::displayChanged, &hud, [&hud, panel] {
        if (!hud.isShown()) {
            if (*panel) {
                (*panel)->orderOut();
                delete panel->data();
            }
            return;
        }
        if (!*panel)
            *panel = new PointerHUDView(hud.frame());
        (*panel)->display(hud.text(), hud.value());
        (*panel)->orderFront();
    });
    // Covers a HUD destroyed while shown, when no hidden change would come to remove the panel.
    QObject::connect(&hud, &QObject::destroyed, [panel] { delete panel->data(); });
}

void PointerHUDView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(plate, QColor(30, 30, 30, 210)); // the dark HUD material, in light and dark mode
}
