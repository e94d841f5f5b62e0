#include "shell/kit/AlertLook.h"

#include "shell/kit/Brand.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>

namespace {

const char* const styled = "quorvaAlertLook";

QPixmap drawn(int side, qreal ratio)
{
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Brand::paint(painter, QRectF(0, 0, side, side));
    return pixmap;
}

// Draws the edge of one alert, under its contents: the box paints nothing over its background.
class Edge : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* box = static_cast<QWidget*>(watched);
            QPainter painter(box);
            painter.setPen(box->palette().color(QPalette::Mid));
            painter.drawRect(box->rect().adjusted(0, 0, -1, -1));
        }
        return false;
    }
};

} // namespace

QIcon AlertLook::mark()
{
    QIcon icon;
    for (int side : {16, 32, 64, 128, 256})
        icon.addPixmap(drawn(side, 1));
    icon.addPixmap(drawn(markSide, 2));
    return icon;
}

void AlertLook::apply(QMessageBox& box)
{
    if (box.property(styled).toBool())
        return;
    box.setProperty(styled, true);
    if (auto* title = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
    }
    static Edge edge;
    box.installEventFilter(&edge);
}

bool AlertLook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* box = qobject_cast<QMessageBox*>(watched))
            apply(*box);
    return false;
}
