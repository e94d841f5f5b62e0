/*
 * Builds and places a small tool window that shows the given text read-only above a fixed message.
 * The button and Esc both go through close(), so closeEvent is the one place that runs the
 * callback. The panel then deletes itself, so a caller must not rely on the pointer from present()
 * after that.
 */
#include "platform/TranslationPanel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace plat {

namespace {

constexpr QSize panelSize(340, 240);

} // namespace

TranslationPanel::TranslationPanel(const QString& text, QWidget* anchor, std::function<void()> closed)
    : QWidget(anchor ? anchor->window() : nullptr, Qt::Tool), m_closed(std::move(closed))
{
    setObjectName(panelName);
    setWindowTitle(QStringLiteral("Translate"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);

    auto* source = new QPlainTextEdit(text, this);
    source->setObjectName(textName);
    source->setReadOnly(true);
    layout->addWidget(source, 1);

    auto* message = new QLabel(unavailable, this);
    message->setObjectName(messageName);
    message->setWordWrap(true);
    layout->addWidget(message);

    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(doneName);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(done);
    layout->addLayout(row);
    resize(panelSize);
}

TranslationPanel* TranslationPanel::present(const QString& text, QWidget* anchor, std::function<void()> closed)
{
    auto* panel = new TranslationPanel(text, anchor, std::move(closed));
    if (anchor) {
        // Below the anchor, kept on the anchor's screen.
        QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 6));
        if (const QScreen* screen = anchor->screen()) {
            const QRect room = screen->availableGeometry();
            // The inner max keeps clamp's bounds in order on a screen narrower than the panel.
            // With room from 0 to 1919, an x of 1800 becomes 1919 - 340 = 1579.
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - panelSize.width())));
            at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - panelSize.height())));
        }
        panel->move(at);
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
    return panel;
}

void TranslationPanel::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Emptied before the call, so a second close event cannot run it again. A panel destroyed
    // along with its window gets no close event and skips it.
    if (const auto closed = std::exchange(m_closed, {}))
        closed();
}

void TranslationPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace plat
