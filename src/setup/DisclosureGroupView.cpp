/*
 * Stacks a title button over a content widget and shows or hides that widget. Clicks and outside
 * callers both go through setExpanded, which keeps the flag, the chevron and the visibility in
 * step.
 */
#include "setup/DisclosureGroupView.h"

#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"

#include <QVBoxLayout>

namespace {

constexpr double titleSize = 13;
constexpr double chevronSize = 10;
constexpr double chevronSpacing = 6;

} // namespace

DisclosureGroupView::DisclosureGroupView(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), m_toggle(new PlainButton(this)), m_content(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toggle->setText(title);
    m_toggle->setAccessibleName(title);
    m_toggle->setLabelFont(Fonts::system(titleSize, Fonts::Weight::medium));
    m_toggle->setSymbol(QStringLiteral("chevron.right"), chevronSize);
    m_toggle->setSpacing(chevronSpacing);
    m_toggle->setColor(Color::ink());
    connect(m_toggle, &PlainButton::clicked, this, [this] { setExpanded(!m_expanded); });
    column->addWidget(m_toggle, 0, Qt::AlignLeading);
    content->setParent(this);
    // Hidden explicitly to match m_expanded, which starts false; otherwise the content would
    // appear along with the group.
    content->setVisible(false);
    column->addWidget(content);
}

void DisclosureGroupView::setExpanded(bool expanded)
{
    // A repeated value emits no signal.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_toggle->setSymbol(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), chevronSize);
    m_content->setVisible(expanded);
    // Emitted last, so that listeners find the new state already in place.
    Q_EMIT expandedChanged(expanded);
}
