/*
 * Answers every question about a group from one constant table. title() and symbol() use the enum
 * value as the row number, fromTitle() searches the rows by title, and allCases() copies out the
 * group column in row order.
 */
#include "app/Group.h"

namespace Groups {

namespace {

struct Info {
    Group group;
    const char* title;
    const char* symbol;
};

// Rows must stand in the order of the enum, because info() does not look at the group field.
// Group::files has the value 2 and reads row 2, so a new group needs its row at the same place and
// a larger size here and in allCases().
constexpr std::array<Info, 18> table{{
    {Group::audio, "Audio", "waveform"},
    {Group::finder, "Finder", "macwindow"},
    {Group::files, "Files", "folder"},
    {Group::windows, "Windows", "rectangle.on.rectangle"},
    {Group::dock, "Dock", "dock.rectangle"},
    {Group::apps, "Apps", "square.grid.2x2"},
    {Group::keyboard, "Keyboard", "keyboard"},
    {Group::pointer, "Mouse & Trackpad", "cursorarrow.motionlines"},
    {Group::capture, "Screen Capture", "viewfinder"},
    {Group::screenshots, "Screenshots", "camera"},
    {Group::clipboard, "Clipboard", "clipboard"},
    {Group::utilities, "Utilities", "wrench.and.screwdriver"},
    {Group::menuBar, "Menu Bar", "menubar.rectangle"},
    {Group::notifications, "Notifications", "bell"},
    {Group::sharing, "Sharing", "square.and.arrow.up"},
    {Group::apple, "Apple Apps", "apple.logo"},
    {Group::toggles, "Toggles", "switch.2"},
    {Group::system, "System", "gearshape.2"},
}};

const Info& info(Group group)
{
    return table[size_t(group)];
}

} // namespace

const std::array<Group, 18>& allCases()
{
    // Filled once, on the first call.
    static const std::array<Group, 18> cases = [] {
        std::array<Group, 18> result{};
        for (size_t i = 0; i < table.size(); ++i)
            result[i] = table[i].group;
        return result;
    }();
    return cases;
}

QString title(Group group)
{
    return QString::fromUtf8(info(group).title);
}

QString symbol(Group group)
{
    return QString::fromUtf8(info(group).symbol);
}

std::optional<Group> fromTitle(const QString& title)
{
    // Titles are read as Latin-1 here but as UTF-8 in title(). The two agree only for ASCII, so
    // the titles must stay ASCII.
    for (const Info& entry : table)
        if (title == QLatin1String(entry.title))
            return entry.group;
    return std::nullopt;
}

} // namespace Groups
