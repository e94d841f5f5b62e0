#include "shell/kit/AlertLook.h"

#include "shell/kit/Brand.h"

#include <QEvent>
#include <QIconEngine>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>

namespace {

const char* const styled = "quorvaAlertLook";

// The mark drawn at whatever size is asked for, when it is asked for: nothing is drawn at start.
class MarkEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        Brand::paint(*painter, Brand::square(QRectF(rect)));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap drawn(size);
        drawn.fill(Qt::transparent); // the mark's rounded corners show what lies behind
        QPainter painter(&drawn);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return drawn;
    }
    QIconEngine* clone() const override { return new MarkEngine; }
};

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
    return QIcon(new MarkEngine);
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
