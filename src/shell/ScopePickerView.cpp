/*
 * Draws the scope filter as a row of buttons made from one table. A click only writes the value to
 * Center. The highlight follows from Center's scopeChanged signal, so it is also right when the
 * scope is changed elsewhere.
 */
#include "shell/ScopePickerView.h"

#include "app/Center.h"
#include "shell/HeaderBarView.h"
#include "shell/kit/SoftButton.h"

#include <QHBoxLayout>

// The two texts can differ: the segment shown as "Commands" stores "Actions".
const std::vector<std::pair<QString, QString>>& ScopePickerView::options()
{
    static const std::vector<std::pair<QString, QString>> value{
        {QStringLiteral("All"), QStringLiteral("All")},
        {QStringLiteral("Commands"), QStringLiteral("Actions")},
        {QStringLiteral("Settings"), QStringLiteral("Settings")},
    };
    return value;
}

ScopePickerView::ScopePickerView(Center& center, QWidget* parent) : QWidget(parent), m_center(center)
{
    setAccessibleName(QStringLiteral("Show"));
    setToolTip(QStringLiteral("Commands perform a task once. Settings change how your Mac behaves."));
    setFixedWidth(width);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (const auto& [shown, value] : options()) {
        auto* button = new SoftButton(shown, SoftButton::Emphasis::plain, this);
        button->setObjectName(HeaderBarView::scopeOptionName(value));
        connect(button, &SoftButton::clicked, this, [this, value = value] { m_center.setScope(value); });
        // Equal stretch shares the width evenly: 238 less two gaps of 2 leaves 78 for each button.
        row->addWidget(button, 1);
        m_buttons.emplace_back(value, button);
    }
    // The signal reports only later changes, so the first highlight is set here.
    refresh();
    connect(&center, &Center::scopeChanged, this, &ScopePickerView::refresh);
}

void ScopePickerView::refresh()
{
    // Any stored value other than "All" and "Actions" filters like "Settings".
    QString current = m_center.scope();
    if (current != QLatin1String("All") && current != QLatin1String("Actions"))
        current = QStringLiteral("Settings");
    // After the mapping above, exactly one value matches, so one button is prominent.
    for (const auto& [value, button] : m_buttons)
        button->setProminent(value == current);
}
