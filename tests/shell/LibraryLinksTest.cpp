// The explanation block above a group page's rows: its content per group, the folder lines, the
// list filter's effect, and where its buttons lead.

#include "shell/LibraryLinks.h"
#include "platform/Paths.h"
#include "shell/LibraryLinksView.h"
#include "shell/ShellFixture.h"
#include "shell/ToolListView.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QDir>
#include <QLabel>
#include <QTest>

using namespace shelltest;

namespace {

// One row for a group under a list filter. The test compares each list as a whole and in order, so
// an empty list is a claim too: nothing of that kind may be shown. When all four lists are empty,
// the view itself has to be hidden.
struct Content {
    const char* name;
    // Without a value the view is built for a page that has no group, as in the "noGroup" row,
    // which expects an empty and hidden block.
    std::optional<Group> group;
    QString scope;
    QStringList texts;   // the soft explanation texts, in order
    QStringList folders; // the folder lines
    QStringList links;   // "title → page" of every link button, in order
    QStringList runs;    // the titles of the buttons that run a tool
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Content. Failure messages then show the row's name instead of the raw bytes of the struct.
void PrintTo(const Content& row, std::ostream* os)
{
    *os << row.name;
}

const QString rulesText = "File rules manage one working folder. A folder workflow runs saved steps on incoming files.";

class LinksContent : public ShellFixture, public ::testing::WithParamInterface<Content> {
protected:
    // Asks whether each widget would show if the window did, so the result leaves out hidden
    // widgets but does not depend on the window being on screen. The comparisons by position below
    // rely on the order in which findChildren returns the widgets.
    template <class T> QList<T*> visible(const QString& name) const
    {
        QList<T*> found;
        for (T* widget : window->findChildren<T*>(name))
            if (widget->isVisibleTo(window.get()))
                found.append(widget);
        return found;
    }
};

TEST_P(LinksContent, ShowsTheGroupsExplanationsFoldersAndLinks)
{
    startCenter();
    // The filter is set before the view is built, so this test covers only the first build. A
    // change of filter under an existing view is covered by
    // FilterSwitchHidesTheFolderLineAndKeepsTheButtons.
    center->setScope(GetParam().scope);
    auto* view = show(new LibraryLinksView(*center, GetParam().group));

    QStringList texts, folders, links, runs;
    for (auto* text : visible<TextBlock>(LibraryLinksView::textName))
        texts.append(text->text());
    // A folder line is a container, so its text is read from the label inside it.
    for (auto* line : visible<QWidget>(LibraryLinksView::folderName))
        folders.append(line->findChild<QLabel*>()->text());
    for (auto* link : visible<SoftButton>(LibraryLinksView::linkName)) {
        EXPECT_EQ(link->symbol(), "arrow.up.right");
        EXPECT_FALSE(link->isProminent());
        links.append(link->text());
    }
    for (auto* run : visible<SoftButton>(LibraryLinksView::runName))
        runs.append(run->text());
    EXPECT_EQ(texts, GetParam().texts);
    EXPECT_EQ(folders, GetParam().folders);
    EXPECT_EQ(runs, GetParam().runs);
    QStringList expectedLinks;
    // Each expected link holds title and target in one string. The first section of "Edit image →
    // Screenshot Studio" is "Edit image", the button's text; the rest is the page that the click
    // must reach.
    for (const QString& link : GetParam().links)
        expectedLinks.append(link.section(" → ", 0, 0));
    EXPECT_EQ(links, expectedLinks);
    const bool empty = texts.isEmpty() && folders.isEmpty() && links.isEmpty() && runs.isEmpty();
    EXPECT_EQ(view->isVisibleTo(window.get()), !empty);

    // Every link goes to its page.
    const auto buttons = visible<SoftButton>(LibraryLinksView::linkName);
    // Buttons and expected links are paired by position, which works because the titles were
    // compared in the same order above.
    for (int i = 0; i < buttons.size(); ++i) {
        // Leaves the target page before each click. Otherwise a button that does nothing would
        // pass whenever the Center was already on the expected page.
        center->navigate("Overview");
        QTest::mouseClick(buttons[i], Qt::LeftButton);
        EXPECT_EQ(center->page(), GetParam().links[i].section(" → ", 1)) << GetParam().links[i].toStdString();
    }
}

// Two groups appear under both filters. "files" loses its text and folder line under Actions but
// keeps its link and run button, while "utilities" has its one text only under Actions and is
// hidden under All.
INSTANTIATE_TEST_SUITE_P(
    Groups, LinksContent,
    ::testing::Values(
        Content{"finder",
                Group::finder,
                "All",
                {"Right-click selected files in Finder and choose Services → Quorvantelis Actions."},
                {},
                {"Customize selection menus → Context Actions"},
                {}},
        Content{"filesAll",
                Group::files,
                "All",
                {rulesText},
                {"File rules  ·  No folder selected"},
                {"Prepare files → Workflows"},
                {"Folder workflows"}},
        Content{"filesActions", Group::files, "Actions", {}, {}, {"Prepare files → Workflows"}, {"Folder workflows"}},
        Content{"dock", Group::dock, "All", {}, {}, {"Show Quorvantelis in the Dock → Settings"}, {}},
        Content{"capture",
                Group::capture,
                "All",
                {},
                {},
                {"Edit image → Screenshot Studio", "Screenshot automation → Screenshots"},
                {"Capture region…"}},
        Content{"screenshots",
                Group::screenshots,
                "All",
                {},
                {"Screenshot automation  ·  No folder selected"},
                {"Capture and edit → Screenshot Studio", "Capture text or codes → Screen Capture"},
                {}},
        Content{"utilitiesAll", Group::utilities, "All", {}, {}, {}, {}},
        Content{"utilitiesActions",
                Group::utilities,
                "Actions",
                {"Commands run once. Choose All to see switches and saved settings too."},
                {},
                {},
                {}},
        Content{"menuBar", Group::menuBar, "All", {}, {}, {"Menu bar symbol and primary click → Settings"}, {}},
        Content{"sharing",
                Group::sharing,
                "All",
                {"Sharing opens a chooser. You confirm the recipient before the transfer."},
                {},
                {},
                {}},
        Content{"audio", Group::audio, "All", {}, {}, {}, {}}, Content{"noGroup", std::nullopt, "All", {}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// In both strings "$HOME" stands for the home folder, which is known only at run time. The test
// body replaces it before storing and comparing.
struct Folder {
    const char* name;
    QString stored;
    QString shown;
};

void PrintTo(const Folder& row, std::ostream* os)
{
    *os << row.name;
}

// Needs no window or Center, because folderText is static and is given the preference key and the
// title directly.
class FolderLine : public ::testing::TestWithParam<Folder> {};

TEST_P(FolderLine, ShowsTheStoredFolderWithATildeForHome)
{
    const QString home = plat::Paths::home();
    Pref::set("organizer.folder", QString(GetParam().stored).replace("$HOME", home));
    EXPECT_EQ(LibraryLinks::folderText("organizer.folder", "File rules"),
              "File rules  ·  " + QString(GetParam().shown).replace("$HOME", home));
}

// "homeLookalike" begins with the same characters as the home folder but is a sibling of it. A
// plain prefix check would shorten it to "~-old/x"; the path has to stay whole. "home" covers the
// opposite edge, where nothing follows the tilde.
INSTANTIATE_TEST_SUITE_P(Values, FolderLine,
                         ::testing::Values(Folder{"empty", "", "No folder selected"},
                                           Folder{"insideHome", "$HOME/Inbox/Rules", "~/Inbox/Rules"},
                                           Folder{"home", "$HOME", "~"},
                                           Folder{"outsideHome", "/Volumes/Work", "/Volumes/Work"},
                                           Folder{"homeLookalike", "$HOME-old/x", "$HOME-old/x"}),
                         [](const auto& info) { return std::string(info.param.name); });

class Links : public ShellFixture {};

TEST_F(Links, RunButtonsRunTheirTools)
{
    startCenter();
    show(new LibraryLinksView(*center, Group::capture));
    auto* capture = child<SoftButton>(LibraryLinksView::runName);
    EXPECT_EQ(capture->text(), "Capture region…");
    // The capture tool lacks permissions here, so its run opens the permission flow.
    QTest::mouseClick(capture, Qt::LeftButton);
    testsupport::settle();
    // Either state counts as the permission flow having opened; the test does not settle which of
    // the two the tool uses.
    EXPECT_TRUE(center->setup().has_value() || center->pendingAccess().has_value());
}

TEST_F(Links, FilterSwitchHidesTheFolderLineAndKeepsTheButtons)
{
    startCenter();
    Pref::set("organizer.folder", plat::Paths::home() + "/Sorted");
    show(new LibraryLinksView(*center, Group::files));
    EXPECT_EQ(window->findChild<QWidget*>(LibraryLinksView::folderName)->findChild<QLabel*>()->text(),
              "File rules  ·  ~/Sorted");
    center->setScope("Actions");
    testsupport::settle();
    // findChild also returns hidden widgets, so null means that the folder line has left the
    // window's widget tree and is not merely hidden.
    EXPECT_EQ(window->findChild<QWidget*>(LibraryLinksView::folderName), nullptr);
    EXPECT_NE(window->findChild<SoftButton*>(LibraryLinksView::linkName), nullptr);
    EXPECT_NE(window->findChild<SoftButton*>(LibraryLinksView::runName), nullptr);
}

TEST_F(Links, EveryListPageStartsWithTheBlockOfItsGroup)
{
    startCenter();
    for (const auto& [page, hasGroup] : std::vector<std::pair<QString, bool>>{
             {"Screen Capture", true}, {"Audio", true}, {"Pinned", false}, {"Enabled", false}}) {
        center->navigate(page);
        auto* list = show(new ToolListView(*center));
        // The lookup finds hidden widgets too, so the block must exist even on "Pinned" and
        // "Enabled", where there may be nothing to show.
        auto* links = list->findChild<LibraryLinksView*>(LibraryLinksView::viewName);
        // Stops the test here, since the checks after it need the block.
        ASSERT_NE(links, nullptr) << page.toStdString();
        EXPECT_EQ(list->layout()->itemAt(0)->widget(), links) << page.toStdString();
    }
    center->navigate("Screen Capture");
    auto* list = show(new ToolListView(*center));
    // Visibility is asked only for a page whose group has links, because a block without content
    // hides itself.
    EXPECT_TRUE(list->findChild<LibraryLinksView*>()->isVisibleTo(window.get()));
}

} // namespace
