/*
 * Holds the sidebar's pages in three fixed lists and finds what a page shows from its title. Each
 * list is built on its first call and then shared by reference, while withRows() joins copies of
 * them in sidebar order. kind() does not read the lists but has its own chain of titles, so a new
 * page with its own view needs both a row in a list and a branch there, with the same kind.
 */
#include "app/Pages.h"

namespace Pages {

const std::vector<Page>& top()
{
    static const std::vector<Page> pages{
        {overview, QStringLiteral("square.grid.2x2.fill"), Kind::overview},
        {pinned, QStringLiteral("pin"), Kind::list},
        {enabled, QStringLiteral("checkmark.circle"), Kind::list},
        {shortcuts, QStringLiteral("command"), Kind::list},
    };
    return pages;
}

const std::vector<Page>& studio()
{
    static const std::vector<Page> pages{
        {workflows, QStringLiteral("square.stack.3d.up"), Kind::workflows},
        {mediaReview, QStringLiteral("film"), Kind::review},
        {screenshotStudio, QStringLiteral("photo.on.rectangle.angled"), Kind::screenshots},
        {clipboardStudio, QStringLiteral("doc.on.clipboard"), Kind::clipboard},
        {workspaceProfiles, QStringLiteral("rectangle.3.group"), Kind::workspaces},
        {audioMixer, QStringLiteral("slider.horizontal.3"), Kind::mixer},
        {contextActions, QStringLiteral("cursorarrow.click.2"), Kind::contextActions},
    };
    return pages;
}

const std::vector<Page>& bottom()
{
    static const std::vector<Page> pages{
        {permissions, QStringLiteral("lock.shield"), Kind::permissions},
        {settings, QStringLiteral("gearshape"), Kind::settings},
    };
    return pages;
}

std::vector<Page> withRows()
{
    // A copy, so the pages added below do not end up in the shared top() list.
    std::vector<Page> all = top();
    all.insert(all.end(), studio().begin(), studio().end());
    all.insert(all.end(), bottom().begin(), bottom().end());
    return all;
}

// Titles must match exactly, including case. The about page has a branch here but no row in the
// lists.
Kind kind(const QString& title)
{
    if (title == overview)
        return Kind::overview;
    if (title == about)
        return Kind::about;
    if (title == permissions)
        return Kind::permissions;
    if (title == settings)
        return Kind::settings;
    if (title == audioMixer)
        return Kind::mixer;
    if (title == workspaceProfiles)
        return Kind::workspaces;
    if (title == workflows)
        return Kind::workflows;
    if (title == mediaReview)
        return Kind::review;
    if (title == screenshotStudio)
        return Kind::screenshots;
    if (title == clipboardStudio)
        return Kind::clipboard;
    if (title == contextActions)
        return Kind::contextActions;
    // Pinned, Enabled and Shortcuts end here, as do group titles and any unknown text, so there is
    // no error result.
    return Kind::list;
}

} // namespace Pages
