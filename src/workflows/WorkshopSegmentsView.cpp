/*
 * Makes one button per title and reports a click through chosen without changing its own look; the
 * holder then calls setCurrent() to move the prominence.
 */
#include "workflows/WorkshopSegmentsView.h"

#include "shell/kit/SoftButton.h"

#include <QHBoxLayout>

WorkshopSegmentsView::WorkshopSegmentsView(const QStringList& titles, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (const QString& title : titles) {
        auto* button = new SoftButton(title, SoftButton::Emphasis::plain, this);
        button->setObjectName(QStringLiteral("segment:") + title);
        connect(button, &SoftButton::clicked, this, [this, title] { Q_EMIT chosen(title); });
        row->addWidget(button, 1);
        m_buttons.emplace_back(title, button);
    }
}

void WorkshopSegmentsView::setCurrent(const QString& title)
{
    m_current = title;
    // Every button is set, so a title that matches none leaves no button prominent, though
    // current() still returns it.
    for (const auto& [shown, button] : m_buttons)
        button->setProminent(shown == title);
}

// Null when no button has that title.
SoftButton* WorkshopSegmentsView::button(const QString& title) const
{
    for (const auto& [shown, button] : m_buttons)
        if (shown == title)
            return button;
    return nullptr;
}
