/*
 * Shows a header button above content that it opens and closes. The header is either a title,
 * whose button draws the chevron itself, or a given widget beside a separate chevron icon; both
 * constructors finish in the same step, which stacks the parts and connects the click. Later code
 * tells the two kinds apart by whether the chevron icon exists.
 */
#include "shell/kit/DisclosureGroupView.h"

#include "shell/kit/Color.h"
#include "shell/kit/ContentButton.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr double titleSize = 13;
constexpr double chevronSize = 10;
constexpr double chevronSpacing = 6;

QString chevron(bool expanded)
{
    return expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
}

} // namespace

DisclosureGroupView::DisclosureGroupView(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content)
{
    auto* toggle = new PlainButton(this);
    toggle->setText(title);
    toggle->setAccessibleName(title);
    toggle->setLabelFont(Fonts::system(titleSize, Fonts::Weight::medium));
    toggle->setSymbol(chevron(false), chevronSize);
    toggle->setSpacing(chevronSpacing);
    toggle->setColor(Color::ink());
    m_toggle = toggle;
    place(content);
}

DisclosureGroupView::DisclosureGroupView(QWidget* label, QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content)
{
    auto* toggle = new ContentButton(this);
    auto* face = new QWidget();
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(chevronSpacing));
    m_chevron = new SymbolIcon(chevron(false), chevronSize, Color::ink(), face);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    // The label now belongs to the face, and through it to the button, and is deleted with them.
    label->setParent(face);
    row->addWidget(label, 1);
    toggle->setContent(face);
    toggle->setSizePolicy(TextBlock::fillingWidth()); // a label that wraps is as tall as its lines
    m_toggle = toggle;
    place(content);
}

// Must run last in a constructor, since it reads the toggle and the chevron icon set there.
void DisclosureGroupView::place(QWidget* content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    connect(m_toggle, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    // A laid-out label takes the width; a title keeps to its own.
    if (m_chevron)
        column->addWidget(m_toggle);
    else
        column->addWidget(m_toggle, 0, Qt::AlignLeading);
    content->setParent(this);
    // Starts closed, matching the right-pointing chevron both constructors set; hidden content
    // takes no room in the column.
    content->setVisible(false);
    column->addWidget(content);
}

void DisclosureGroupView::setExpanded(bool expanded)
{
    // An unchanged state sends no signal, so a listener that sets the same value back cannot start
    // a loop.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // Only the title constructor leaves the icon unset, and its toggle is a PlainButton, which is
    // what makes the cast valid.
    if (m_chevron)
        m_chevron->setSymbol(chevron(expanded));
    else
        static_cast<PlainButton*>(m_toggle)->setSymbol(chevron(expanded), chevronSize);
    m_content->setVisible(expanded);
    // Sent last, so listeners find the state, the chevron and the content's visibility already
    // changed.
    Q_EMIT expandedChanged(expanded);
}
