/*
 * Stacks the text lines of a tool row. The constructor creates all the lines once, empty, and
 * present() then fills them and shows or hides the optional ones, so a row can move to another
 * tool without new widgets. The keep-awake line also changes with time: showAwakeLine() starts a
 * repeating timer that calls it again, and stops that timer when nothing is left to count down.
 */
#include "shell/RowDescriptionView.h"

#include "app/Center.h"
#include "platform/Clock.h"
#include "shell/ToolRow.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "utilities/ToolsModule.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RowDescriptionView::RowDescriptionView(Center& center, const Feature& entry, const std::vector<PermissionKey>& missing,
                                       QWidget* parent)
    : QWidget(parent), m_center(center), m_entry(entry)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(spacing));

    m_title = new TextBlock(QString(), Fonts::system(titleSize, Fonts::Weight::semibold), Color::ink(), this);
    m_title->setObjectName(titleName);
    m_detail = new TextBlock(QString(), Fonts::system(detailSize), Color::soft(), this);
    m_detail->setObjectName(detailName);
    m_detail->setLineSpacing(detailLineSpacing);
    m_parentLine = new TextBlock(QString(), Fonts::caption(), Color::soft(), this);
    m_parentLine->setObjectName(parentLineName);
    m_awakeLine = new TextBlock(QString(), Fonts::caption(), Color::verified(), this);
    m_awakeLine->setObjectName(awakeLineName);

    m_missingLine = new QWidget(this);
    m_missingLine->setObjectName(missingLineName);
    auto* missingLayout = new QHBoxLayout(m_missingLine);
    missingLayout->setContentsMargins(0, 0, 0, 0);
    missingLayout->setSpacing(int(missingSpacing));
    missingLayout->addWidget(new SymbolIcon(QStringLiteral("lock.fill"), lockSize, Color::locked(), m_missingLine), 0,
                             Qt::AlignVCenter);
    m_missingText =
        new TextBlock(QString(), Fonts::system(missingSize, Fonts::Weight::semibold), Color::locked(), m_missingLine);
    m_missingText->setObjectName(missingTextName);
    missingLayout->addWidget(m_missingText, 0, Qt::AlignVCenter);
    missingLayout->addWidget(
        new SymbolIcon(QStringLiteral("chevron.right"), chevronSize, Color::locked(), m_missingLine), 0,
        Qt::AlignVCenter);
    missingLayout->addStretch(1);

    // The order here is the order from top to bottom.
    for (QWidget* part : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_detail),
                          static_cast<QWidget*>(m_parentLine), static_cast<QWidget*>(m_awakeLine), m_missingLine})
        layout->addWidget(part);
    present(entry, missing);
}

// Can be called again at any time. Optional lines without content are hidden and not just emptied,
// because the layout gives a hidden widget neither height nor spacing.
void RowDescriptionView::present(const Feature& entry, const std::vector<PermissionKey>& missing)
{
    // Stored before showAwakeLine() is called, which reads m_entry both here and on later ticks of
    // the timer.
    m_entry = entry;
    m_title->setText(entry.title);
    m_detail->setText(entry.detail);
    const auto parentLine = ToolRow::parentLine(m_center, entry);
    m_parentLine->setText(parentLine.value_or(QString()));
    m_parentLine->setVisible(parentLine.has_value());
    showAwakeLine();
    m_missingText->setText(ToolRow::missingReasons(m_center, missing));
    m_missingLine->setVisible(!missing.empty());
}

void RowDescriptionView::showAwakeLine()
{
    const ToolsModule& tools = m_center.tools();
    const std::optional<QDateTime> end = tools.awakeEnd();
    const auto line = ToolRow::awakeLine(m_entry, tools.assertion(), end, plat::Clock::now());
    m_awakeLine->setText(line.value_or(QString()));
    m_awakeLine->setVisible(line.has_value());
    // The timer runs only for a line that has an end time. A line without an end shows no
    // remaining time, so it needs no ticks.
    if (line && end) {
        // This method is also the timer's own callback, and present() can call it between ticks.
        // Starting only an idle timer keeps the running rhythm undisturbed.
        if (!m_countdown.isActive())
            m_countdown.start(countdownInterval, plat::Repeat::repeating, [this] { showAwakeLine(); });
    } else {
        // Reached from a tick as well, so the countdown ends itself once the line or its end time
        // is gone.
        m_countdown.stop();
    }
}

namespace Dashboard {

RowDescriptionView* description(Center& center, const Feature& entry, const std::vector<PermissionKey>& missing)
{
    // Has no parent yet, so the caller must give it one or delete it.
    return new RowDescriptionView(center, entry, missing);
}

} // namespace Dashboard
