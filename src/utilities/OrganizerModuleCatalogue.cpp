#include "utilities/OrganizerModule.h"

#include "utilities/OrganizerKeys.h"

namespace {
using G = Group;
using K = Feature::Kind;
} // namespace

// The module's fixed catalogue entries, in display order.
std::vector<Feature> OrganizerModule::catalogue()
{
    // clang-format off
    return {
        {OrganizerKeys::folder, G::files, "Choose a working folder",
         "Enable rules for one folder. Downloads and system folders are excluded.",
         K::config(), "", false, "Folder rules"},
        {OrganizerKeys::archive, G::files, "Archive old files",
         "Move older local files to an Archive subfolder. Preserve every copy.",
         K::toggle(), "", false, "Folder rules"},
        {OrganizerKeys::age, G::files, "Archive after",
         "Files must be both added and last modified before this cutoff.",
         K::choice({"30 days", "7 days", "14 days", "60 days", "90 days", "180 days"}),
         "", false, "Folder rules"},
        {OrganizerKeys::lower, G::files, "Lowercase new extensions",
         "Rename incoming suffixes such as .JPG to .jpg.",
         K::toggle(), "", false, "Folder rules"},
        {OrganizerKeys::ics, G::files, "Open new calendar files",
         "Open incoming .ics files in Calendar. Confirm import before moving to Trash.",
         K::toggle(), "", false, "Folder rules"},
        {OrganizerKeys::alarms, G::files, "Remove calendar alarms",
         "Open a temporary copy without VALARM entries. Keep the original intact.",
         K::toggle(), "", false, "Folder rules"},
        {OrganizerKeys::review, G::files, "Preview folder rules",
         "Check the selected folder and see the eligible archive count.",
         K::action(), "", false, "Folder rules"},
        {OrganizerKeys::eject, G::files, "Eject external volumes",
         "Review the list of ejectable volumes and confirm first.",
         K::action(), "", false, "Volumes & Trash"},
        {OrganizerKeys::exclusions, G::files, "Keep mounted",
         "Comma-separated volume names to leave connected.",
         K::field("Backups, Media"), "", false, "Volumes & Trash"},
        {OrganizerKeys::trash, G::files, "Empty Trash",
         "Permanently remove items after confirmation.",
         K::action(), "", false, "Volumes & Trash"},
        {OrganizerKeys::mount, G::apps, "Offer to install from disk images",
         "Check newly mounted disk images. Always ask before copying to Applications.",
         K::toggle(), "", false, "Installation"},
    };
    // clang-format on
}
