#pragma once

#include <QString>

#include <vector>

// The main window's pages, declared once: their titles, the symbols of their sidebar rows and
// what each shows. The sidebar, the page switch and navigation all read this table.
namespace Pages {

// What a page shows. Titles without a page of their own (list pages, groups, search results and
// pages still to be built) show the tool list.
enum class Kind {
    overview,
    about,
    permissions,
    settings,
    mixer,
    workspaces,
    workflows,
    review,
    screenshots,
    clipboard,
    contextActions,
    list
};

struct Page {
    QString title;
    QString symbol; // the symbol of its sidebar row; empty for pages without a row
    Kind kind = Kind::list;
};

inline const QString overview = QStringLiteral("Overview");
inline const QString pinned = QStringLiteral("Pinned");
inline const QString enabled = QStringLiteral("Enabled");
inline const QString shortcuts = QStringLiteral("Shortcuts");
inline const QString lockedTools = QStringLiteral("Locked tools");
inline const QString searchResults = QStringLiteral("Search results");
inline const QString about = QStringLiteral("About");
inline const QString permissions = QStringLiteral("Permissions");
inline const QString settings = QStringLiteral("Settings");
inline const QString workflows = QStringLiteral("Workflows");
inline const QString mediaReview = QStringLiteral("Media Review");
inline const QString screenshotStudio = QStringLiteral("Screenshot Studio");
inline const QString clipboardStudio = QStringLiteral("Clipboard Studio");
inline const QString workspaceProfiles = QStringLiteral("Workspace Profiles");
inline const QString audioMixer = QStringLiteral("Audio Mixer");
inline const QString contextActions = QStringLiteral("Context Actions");

// The rows at the top of the sidebar: the overview and the fixed lists.
const std::vector<Page>& top();
// The studio pages, under their own sidebar section.
const std::vector<Page>& studio();
// The rows kept at the bottom of the sidebar.
const std::vector<Page>& bottom();
// Every page with a sidebar row, in sidebar order, groups aside (they come from `Group`).
std::vector<Page> withRows();

Kind kind(const QString& title);

} // namespace Pages
