#include "shell/DashboardPage.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "shell/DashboardModel.h"
#include "shell/ToolList.h"
#include "shell/ToolSearch.h"

namespace DashboardPage {

namespace {

void append(QStringList& into, const QString& label, const std::vector<Feature>& entries)
{
    into << label;
    for (const Feature& entry : entries)
        into << entry.id + QLatin1Char('|') + entry.title;
}

} // namespace

QStringList contents(Center& center)
{
    const QString title = DashboardModel::title(center);
    QStringList result{title, center.query()};
    switch (Pages::kind(title)) {
    case Pages::Kind::about:
    case Pages::Kind::permissions:    // follows the permission state itself
    case Pages::Kind::settings:       // follows the settings itself
    case Pages::Kind::mixer:          // follows the mixer itself
    case Pages::Kind::workspaces:     // follows the workspace profiles itself
    case Pages::Kind::workflows:      // follows the workshop itself
    case Pages::Kind::review:         // follows the review session itself
    case Pages::Kind::screenshots:    // follows the studio itself
    case Pages::Kind::clipboard:      // follows the clipboard studio itself
    case Pages::Kind::contextActions: // follows the settings itself
        break;
    case Pages::Kind::overview:
        append(result, QStringLiteral("pinned"), center.pinned());
        append(result, QStringLiteral("suggested"), ToolList::suggestions(center));
        break;
    case Pages::Kind::list: {
        const auto filtered = ToolList::filtered(title, center.scope(), DashboardModel::results(center));
        for (const auto& section : ToolList::sections(title, filtered))
            append(result, QStringLiteral("section:") + section.title, section.entries);
        if (title == Pages::enabled) {
            append(result, QStringLiteral("blocked"), center.blockedChoices());
            append(result, QStringLiteral("configured"), center.configured());
        }
        if (title == Pages::shortcuts)
            for (const auto& group : ToolList::shortcutChoices(center.features()))
                append(result, Groups::title(group.group), group.entries);
        break;
    }
    }
    return result;
}

} // namespace DashboardPage
