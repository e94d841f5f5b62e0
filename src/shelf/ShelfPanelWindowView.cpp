#include "shelf/ShelfPanelWindowView.h"

#include "shelf/ShelfKit.h"
#include "shelf/ShelfPanelView.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/PlainButton.h"

#include <QPainter>
#include <QSizeGrip>
#include <QVBoxLayout>

ShelfWindow* ShelfWindow::make(ShelfKit& kit)
{
    return new ShelfPanelWindowView(kit);
}

ShelfPanelWindowView::ShelfPanelWindowView(ShelfKit& kit)
    : plat::Panel(plat::Panel::Level::floating), m_content(new ShelfPanelView(kit, this)),
      m_close(new PlainButton(this)), m_grip(new QSizeGrip(this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("shelfPanel"));
    setMovableByBackground(true);
    // It follows the user to every desktop.
    setJoinsAllSpaces(true);
    // It opens without taking the focus, but a click may give it the keys: Delete removes the
    // selected rows.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    setMinimumSize(ShelfWindow::minimumSize.toSize());
    resize(ShelfWindow::contentSize.toSize());

    // The title bar is hidden; of its buttons only the close button stays, at its usual corner.
    m_close->setObjectName(closeName);
    m_close->setSymbol(QStringLiteral("xmark.circle.fill"), 13);
    m_close->setColor(Color::soft());
    m_close->setFrame(QSize(16, 16));
    m_close->setAccessibleName(QStringLiteral("Close"));
    m_close->setGeometry(10, 9, 16, 16);
    m_close->raise();
    connect(m_close, &PlainButton::clicked, this, [this] { orderOut(); });
    m_grip->raise();

    // Stopping the model ends the panel; a later showPanel makes a new one.
    connect(&kit, &ShelfKit::panelClosed, this, [this] {
        orderOut();
        deleteLater();
    });
    followAppearance(this);
}

void ShelfPanelWindowView::setTopLeft(const QPointF& bottomLeftPoint)
{
    const QSizeF size = this->size();
    setFrame(QRectF(QPointF(bottomLeftPoint.x(), bottomLeftPoint.y() - size.height()), size));
}

void ShelfPanelWindowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Color::canvas().resolved());
}

void ShelfPanelWindowView::resizeEvent(QResizeEvent* event)
{
    plat::Panel::resizeEvent(event);
    const QSize grip = m_grip->sizeHint();
    m_grip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
}
