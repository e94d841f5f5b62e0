#include "platform/StatusBarView.h"

#include "platform/Appearance.h"
#include "platform/Screens.h"
#include "platform/StatusItem.h"
#include "platform/Symbols.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <utility>

namespace plat {

namespace {

constexpr int iconSize = 18;
constexpr int padding = 8;
constexpr int rightInset = 120; // room for the clock and the system's own items

// The bar and its text in the system's appearance, which the menu bar follows rather than this
// application's own.
QColor barColor()
{
    return Appearance::shared().system() == Appearance::Mode::dark ? QColor(0x24, 0x24, 0x28)
                                                                   : QColor(0xEC, 0xEC, 0xEE);
}

QColor barInk()
{
    return Appearance::shared().system() == Appearance::Mode::dark ? QColor(0xF2, 0xF2, 0xF7)
                                                                   : QColor(0x1D, 0x1D, 0x1F);
}

// The hot beverage of the keep-awake mark, in its text presentation: drawn as the cup symbol, as
// the desktop's fonts have only a glyph too small to read in the bar.
constexpr char16_t cup = 0x2615;
constexpr char16_t textPresentation = 0xFE0E;
constexpr int cupSide = 15;

// The title in pieces: runs of text, and the cups between them (an empty text).
QStringList pieces(const QString& title)
{
    QStringList parts{QString()};
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == QChar(cup)) {
            parts << QString() << QString();
            if (i + 1 < title.size() && title[i + 1] == QChar(textPresentation))
                ++i;
        } else {
            parts.last() += title[i];
        }
    }
    return parts;
}

// Text runs at even places, cups at odd ones.
int titleWidth(const QString& title, const QFontMetrics& metrics)
{
    const QStringList parts = pieces(title);
    int width = 0;
    for (qsizetype i = 0; i < parts.size(); ++i)
        width += i % 2 ? cupSide : metrics.horizontalAdvance(parts[i]);
    return width;
}

} // namespace

StatusBarView::StatusBarView(StatusItem& item)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_item(item)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The bar never becomes active, and Qt shows tool tips only in active windows unless told.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowTitle(QStringLiteral("Menu bar"));
    const Screen& main = Screens::shared().main();
    setGeometry(0, 0, int(main.frame.width()), int(main.menuBarHeight));
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = std::make_unique<QSystemTrayIcon>();
        connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            m_item.simulateClick(reason == QSystemTrayIcon::Context ? StatusItem::Click::right
                                                                    : StatusItem::Click::left);
        });
        m_tray->show();
    }
    connect(&Appearance::shared(), &Appearance::systemChanged, this, qOverload<>(&QWidget::update));
    show();
}

QRect StatusBarView::buttonArea() const
{
    const int textWidth = titleWidth(m_item.title(), QFontMetrics(font()));
    const int width = padding + iconSize + textWidth + padding;
    return QRect(this->width() - rightInset - width, 0, width, height());
}

void StatusBarView::refresh()
{
    if (m_tray) {
        m_tray->setIcon(m_item.image());
        m_tray->setToolTip(m_item.toolTip() + m_item.title());
    }
    update();
}

void StatusBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), barColor());
    // The notch: the bar continues on both sides of it.
    const Screen& main = Screens::shared().main();
    if (main.hasNotch() && main.notchAreas.size() == 2) {
        const double left = main.notchAreas[0].right();
        const double right = main.notchAreas[1].left();
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(left, -8, right - left, main.safeAreaTop + 8), 8, 8);
    }
    const QRect area = buttonArea();
    const QRect iconRect(area.left() + padding, (height() - iconSize) / 2, iconSize, iconSize);
    QPixmap pixmap = m_item.image().pixmap(iconSize, iconSize);
    if (m_item.isTemplate()) {
        // A template image takes the bar's text colour.
        QPainter tint(&pixmap);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), barInk());
    }
    painter.drawPixmap(iconRect, pixmap);
    painter.setPen(barInk());
    const QFontMetrics metrics(font());
    const QStringList parts = pieces(m_item.title());
    int x = iconRect.right() + 1;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i % 2) {
            const QRect mark(x, (height() - cupSide) / 2, cupSide, cupSide);
            painter.drawPixmap(mark, Symbols::icon(QStringLiteral("cup.and.saucer.fill"), barInk()).pixmap(cupSide));
            x += cupSide;
        } else if (!parts[i].isEmpty()) {
            const int width = metrics.horizontalAdvance(parts[i]);
            painter.drawText(QRect(x, 0, width + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, parts[i]);
            x += width;
        }
    }
}

bool StatusBarView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The item's tool tip belongs to its button, not to the whole bar.
        auto* help = static_cast<QHelpEvent*>(event);
        if (buttonArea().contains(help->pos()) && !m_item.toolTip().isEmpty())
            QToolTip::showText(help->globalPos(), m_item.toolTip(), this, buttonArea());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void StatusBarView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = buttonArea().contains(event->position().toPoint()) ? event->button() : Qt::NoButton;
}

void StatusBarView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without its press (the press closed a popup) is no click.
    const Qt::MouseButton pressed = std::exchange(m_pressed, Qt::NoButton);
    if (pressed != event->button() || !buttonArea().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::RightButton)
        m_item.simulateClick(StatusItem::Click::right);
    else if (event->button() == Qt::LeftButton)
        m_item.simulateClick(StatusItem::Click::left);
}

} // namespace plat
