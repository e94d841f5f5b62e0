/*
 * Draws one push button in two forms and switches between them. setLocked swaps the help text and,
 * when the state really changes, asks for a new layout and a repaint; sizeHint and paintEvent then
 * both branch on the same flag. They also share titleWidth and the class constants, so what is
 * painted fits the size that was asked for; a change to one needs the same change in the other.
 */
#include "capture/StudioCaptureButtonView.h"

#include "capture/ScreenshotStudioPage.h"
#include "platform/Symbols.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

StudioCaptureButtonView::StudioCaptureButtonView(const QString& title, const QString& symbol, const QString& help,
                                                 bool prominent, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_help(help), m_prominent(prominent)
{
    setText(title);
    setAccessibleName(title);
    setFont(Fonts::system(titleSize, Fonts::Weight::semibold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    followAppearance(this);
    // The flag already starts false, so this call returns early and serves only to set the tooltip
    // and the accessible description.
    setLocked(false);
}

void StudioCaptureButtonView::setLocked(bool locked)
{
    const QString help = locked ? ScreenshotStudioPage::lockedHelp : m_help;
    setToolTip(help);
    setAccessibleDescription(help);
    // Checked after the help is written, so the texts are refreshed even when the state stays the
    // same.
    if (locked == m_locked)
        return;
    m_locked = locked;
    // The two forms differ in height (28 against 46) and usually in width, so a repaint alone
    // would leave the old size in the layout.
    updateGeometry();
    update();
}

QString StudioCaptureButtonView::shownSymbol() const
{
    return m_locked ? QStringLiteral("lock.fill") : m_symbol;
}

double StudioCaptureButtonView::titleWidth() const
{
    return SymbolIcon::side(titleSize) + symbolSpacing + QFontMetricsF(font()).horizontalAdvance(text());
}

QSize StudioCaptureButtonView::sizeHint() const
{
    if (!m_locked)
        return QSize(int(std::ceil(titleWidth() + 2 * padding)), capsuleHeight);
    const double line = QFontMetricsF(Fonts::system(lineSize)).horizontalAdvance(ScreenshotStudioPage::lockedLine);
    return QSize(int(std::ceil(std::max(titleWidth(), line) + 2 * lockedPadding)), lockedHeight);
}

void StudioCaptureButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Disabled wins over pressed.
    painter.setOpacity(!isEnabled() ? SoftButton::disabledOpacity : isDown() ? SoftButton::pressedOpacity : 1.0);
    const QFontMetricsF metrics(font());
    const double side = SymbolIcon::side(titleSize);

    if (!m_locked) {
        const QRectF capsule(0, (height() - capsuleHeight) / 2.0, width(), capsuleHeight);
        painter.fillPath(ContinuousRect::capsule(capsule),
                         m_prominent ? Color::ember() : Color::ink().resolved(SoftButton::washOpacity));
        const QColor ink = m_prominent ? QColor(Qt::white) : Color::ink().resolved();
        double x = width() / 2.0 - titleWidth() / 2;
        plat::Symbols::paint(painter, QRectF(x, capsule.center().y() - side / 2, side, side), m_symbol, ink);
        x += side + symbolSpacing;
        painter.setPen(ink);
        painter.setFont(font());
        // Drawing at a point places the baseline, hence the ascent added to the top of the centred
        // line.
        painter.drawText(QPointF(x, capsule.center().y() - metrics.height() / 2 + metrics.ascent()), text());
        return;
    }

    const QRectF box(0, (height() - lockedHeight) / 2.0, width(), lockedHeight);
    painter.fillPath(ContinuousRect::path(box, lockedRadius), Color::locked().resolved(lockedWash));
    const QColor ink = Color::locked().resolved();
    const QFont lineFont = Fonts::system(lineSize);
    const QFontMetricsF lineMetrics(lineFont);
    // Both lines and their gap are centred as one block; across, they start at the left padding
    // instead of being centred like the capsule's title.
    const double lines = metrics.height() + lineSpacing + lineMetrics.height();
    const double top = box.center().y() - lines / 2;
    double x = lockedPadding;
    plat::Symbols::paint(painter, QRectF(x, top + metrics.height() / 2 - side / 2, side, side), shownSymbol(), ink);
    x += side + symbolSpacing;
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QPointF(x, top + metrics.ascent()), text());
    painter.setFont(lineFont);
    painter.drawText(QPointF(lockedPadding, top + metrics.height() + lineSpacing + lineMetrics.ascent()),
                     ScreenshotStudioPage::lockedLine);
}
