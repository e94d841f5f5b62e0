// The Option-right-click menu: its header, the studio's actions, the tasks by section, favourite
// folders and sharing services, the refusals before it opens, and what its choices do.

#include "FinderFixture.h"

#include "app/Pref.h"
#include "capture/CaptureAX.h"
#include "capture/CaptureKeys.h"
#include "finder/FinderKeys.h"
#include "platform/Clock.h"
#include "platform/MenuModel.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/Screens.h"

#include <QFile>

namespace {

using namespace findertest;

// The titles are matched by find and by the simulated menu choices, so they have to equal the text
// of the menu exactly.
const QString moreActions = QStringLiteral("More Finder actions");
const QString favoritesTitle = QStringLiteral("Favorite destinations");
const QString shareVia = QStringLiteral("Share via");
// The order counts as well as the wording: the tests compare this list with the run of titles that
// follows the header and the studio's items.
const QStringList frequentTitles{"Copy path", "File details", "Open with another app", "New text file",
                                 "Open in Terminal"};

plat::SimDialogs& dialogs()
{
    return plat::Sim::instance().dialogs();
}

// Starts from a state in which the menu may open: the setting is on, Finder access is granted, and
// Finder is in front with a window on a folder of three files. The refusal tests further down then
// spoil one of these conditions at a time.
class FinderMenu : public FinderTaskScene {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the lines below work on the finder and the module
        // it provides.
        FinderTaskScene::SetUp();
        Pref::set(FinderKeys::menu, true);
        // Access is asked through a replaceable callback. A constant yes keeps the privacy prompt
        // out of these tests; the guard cases swap in a no, or no callback.
        module.finderAuthorized = [] { return true; };
        folder = folderWith(QStringLiteral("Work"), {"a.txt", "b.txt", "c.txt"});
        finder->openWindow(folder);
        plat::Sim::instance().workspace().bringToFront(finder->app());
    }

    // Joins the names to the folder's path without looking at the disk, so a name gets a URL
    // whether or not its file exists.
    QList<QUrl> urls(const QStringList& names) const
    {
        QList<QUrl> list;
        for (const QString& name : names)
            list.append(QUrl::fromLocalFile(folder + QLatin1Char('/') + name));
        return list;
    }
    // Opens the menu on the items selected in Finder, at a point of the screens' bottom-left space.
    void open(const QStringList& names, const QPointF& at = QPointF(300, 500))
    {
        QStringList selected;
        for (const QUrl& url : urls(names))
            selected.append(url.toLocalFile());
        // The selection has to be in place before showMenu, which is given a point and no files.
        finder->select(selected);
        module.showMenu(at);
        // A chosen task starts after the menu has closed, so its effects can be checked once the
        // pending work has run.
        testsupport::settle();
    }
    // Covers the first level only; a submenu's entries need a call of their own. A header comes
    // out in square brackets and a separator as "-", as in "[Selected · a.txt]".
    static QStringList titles(const plat::MenuModel& menu)
    {
        QStringList list;
        for (const QString& title : menu.titles())
            list.append(title);
        return list;
    }
    // Joins both texts of an alert, so that comparing the list checks the number of alerts, their
    // titles and their messages at once.
    static QStringList alerts()
    {
        QStringList list;
        for (const auto& shown : dialogs().shown())
            list.append(shown.alert.messageText + QStringLiteral(": ") + shown.alert.informativeText);
        return list;
    }

    QString folder;
};

struct HeaderCase {
    const char* name;
    QStringList items;
    QString header;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class FinderMenuHeader : public FinderMenu, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(FinderMenuHeader, NamesTheSelectionWithinItsLength)
{
    // The cases use names that the fixture's folder lacks, so the files are written before the
    // menu is built on them.
    for (const QString& item : GetParam().items)
        fx::write(folder + QLatin1Char('/') + item, "x");
    const plat::MenuModel menu = module.menu(urls(GetParam().items));
    ASSERT_FALSE(menu.items().empty());
    EXPECT_TRUE(menu.items()[0].header);
    // A header carries no action, so there is nothing to run if it is picked.
    EXPECT_FALSE(menu.items()[0].action);
    EXPECT_EQ(menu.items()[0].title, GetParam().header);
    EXPECT_LE(menu.items()[0].title.size(), FinderModule::menuHeaderLength);
}

// "Selected · " is 11 characters: a 57-character name fills the 68 exactly.
const QString name57 = QString(53, QLatin1Char('n')) + QStringLiteral(".txt");
// One character more makes 11 + 58 = 69, over the limit of 68. The title is then cut to its first
// 65 characters and gets a one-character ellipsis, 66 in all, so a shortened header ends up below
// the limit and not on it.
const QString name58 = QString(54, QLatin1Char('n')) + QStringLiteral(".txt");

// A single item is named and several are counted, so three files give "3 selected items" whatever
// their names are. The lambda turns the case's name into the test's suffix, which GoogleTest
// requires to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinderMenuHeader,
    ::testing::Values(HeaderCase{"one", {"Report.pdf"}, QStringLiteral("Selected · Report.pdf")},
                      HeaderCase{"several", {"x.txt", "y.txt", "z.txt"}, QStringLiteral("3 selected items")},
                      HeaderCase{"exactlyTheLength", {name57}, QStringLiteral("Selected · ") + name57},
                      HeaderCase{"oneLonger", {name58}, (QStringLiteral("Selected · ") + name58).left(65) + "…"}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// The exact comparison also shows what stays out: no separator under the header, no paste entry
// while nothing is held, and no favourites while none are stored.
TEST_F(FinderMenu, WithoutStudioActionsTheTasksFollowTheHeader)
{
    const plat::MenuModel menu = module.menu(urls({"a.txt"}));
    QStringList expected{"[Selected · a.txt]"};
    expected << frequentTitles << moreActions << shareVia;
    EXPECT_EQ(titles(menu), expected);
}

// The callback gets the menu while it is being built, after the header and before the tasks. The
// result is header at 0, the studio's item at 1, "-" at 2 and the first task at 3.
TEST_F(FinderMenu, StudioActionsGetASeparatorBelowThem)
{
    QStringList handed;
    // The lambda writes to a local by reference, so it must not be called once the test body has
    // ended.
    module.fillContext = [&handed](plat::MenuModel& menu, const QStringList& files) {
        handed = files;
        menu.add(plat::MenuItem::make(QStringLiteral("Add to studio"), [] {}));
    };
    const plat::MenuModel menu = module.menu(urls({"a.txt", "b.txt"}));
    EXPECT_EQ(handed, paths(urls({"a.txt", "b.txt"})));
    EXPECT_EQ(titles(menu).mid(0, 4), (QStringList{"[2 selected items]", "Add to studio", "-", "Copy path"}));
}

// The held files are looked up when a menu is built: the first menu has no paste entry, and the
// one built after hold() does.
TEST_F(FinderMenu, PasteCutFilesOnlyWhileFilesAreHeld)
{
    EXPECT_EQ(module.menu(urls({"a.txt"})).find(QStringLiteral("Paste cut files")), nullptr);
    module.families().organize.hold(urls({"b.txt"}));
    const plat::MenuModel menu = module.menu(urls({"a.txt"}));
    // Skips the header and takes six titles, the five frequent tasks and the paste entry. The
    // constant list is copied first because << changes the list it is applied to.
    EXPECT_EQ(titles(menu).mid(1, 6), QStringList(frequentTitles) << "Paste cut files");
    EXPECT_EQ(menu.find(QStringLiteral("Paste cut files"))->symbol, "doc.on.clipboard");
}

TEST_F(FinderMenu, MoreActionsListsTheNineSectionsWithEveryOtherTaskOnce)
{
    // Holding a file puts the paste entry on the first level, which lets the end of the test check
    // that it is not repeated in a section.
    module.families().organize.hold(urls({"b.txt"}));
    const plat::MenuModel menu = module.menu(urls({"a.txt"}));
    const plat::MenuItem* more = menu.find(moreActions);
    ASSERT_NE(more, nullptr);
    ASSERT_NE(more->submenu, nullptr);
    EXPECT_EQ(titles(*more->submenu), (QStringList{"Create", "Navigation", "Organize", "Inspect", "Copy",
                                                   "Apps & development", "Images & documents", "Send", "Manage"}));
    QStringList listed;
    for (const plat::MenuItem& section : more->submenu->items()) {
        SCOPED_TRACE(section.title.toStdString());
        ASSERT_NE(section.submenu, nullptr);
        EXPECT_FALSE(section.submenu->items().empty());
        EXPECT_FALSE(section.symbol.isEmpty());
        for (const plat::MenuItem& item : section.submenu->items()) {
            // Turns the title back into its task, which works only while titles identify tasks.
            // The task's own section must then be the submenu it was found in.
            const auto task = FinderTasks::fromTitle(item.title);
            ASSERT_TRUE(task) << item.title.toStdString();
            EXPECT_EQ(FinderTasks::section(*task), section.title);
            EXPECT_TRUE(item.symbol.isEmpty());
            listed.append(item.title);
        }
    }
    // "New text file" is a creating task too, but it stands on the first level and so is left out
    // here.
    EXPECT_EQ(titles(*more->submenu->find(QStringLiteral("Create"))->submenu),
              (QStringList{FinderTasks::title(FinderTask::newFolder), FinderTasks::title(FinderTask::fromTemplate),
                           FinderTasks::title(FinderTask::pasteFile)}));
    // With the six first-level tasks this makes 59, the number of file entries in the catalogue:
    // 80 less the 21 Finder rows. A new task changes this count unless it goes on the first level.
    EXPECT_EQ(listed.size(), 53);
    // A set drops duplicates, so equal sizes mean that no title is listed twice.
    EXPECT_EQ(listed.size(), QSet<QString>(listed.begin(), listed.end()).size());
    const QStringList firstLevel = QStringList(frequentTitles) << "Paste cut files";
    for (const QString& title : firstLevel)
        EXPECT_FALSE(listed.contains(title)) << title.toStdString();
}

// Without stored favourites the entry is absent, not empty. The seven folders are not created on
// disk, so the menu goes by the stored paths and names an entry after the last part of its path.
TEST_F(FinderMenu, FavoritesOfferTheFirstFiveAsMoveAndCopyPairs)
{
    EXPECT_EQ(module.menu(urls({"a.txt"})).find(favoritesTitle), nullptr);

    QStringList favorites;
    for (int i = 1; i <= 7; ++i)
        favorites.append(fx::root() + QStringLiteral("/Fav%1").arg(i));
    Pref::set(FinderKeys::favorites, favorites);
    const plat::MenuModel menu = module.menu(urls({"a.txt"}));
    const plat::MenuItem* item = menu.find(favoritesTitle);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->symbol, "star");
    QStringList expected;
    // Stops at the limit, so a pair for a later favourite would make the lists differ. Favourite i
    // takes positions 2i - 2 and 2i - 1: Fav1 is at 0 and 1, Fav2 at 2 and 3.
    for (int i = 1; i <= FinderModule::favoriteLimit; ++i)
        expected << QStringLiteral("Move to Fav%1").arg(i) << QStringLiteral("Copy to Fav%1").arg(i);
    EXPECT_EQ(titles(*item->submenu), expected);
    EXPECT_EQ(item->submenu->items()[0].symbol, "folder");
    EXPECT_EQ(item->submenu->items()[1].symbol, "doc.on.doc");
}

// Hiding the three services drops the whole entry, so no empty submenu is left behind.
TEST_F(FinderMenu, EveryServiceHiddenLeavesNoShareVia)
{
    for (const QString& key : {CaptureKeys::hideAirdrop, CaptureKeys::hideMail, CaptureKeys::hideMessages})
        Pref::defaults().set(key, true);
    EXPECT_EQ(module.menu(urls({"a.txt"})).find(shareVia), nullptr);
}

// Calls showMenu directly instead of open(), because open() settles at once and would hide the
// moment between the menu closing and the task running.
TEST_F(FinderMenu, OpensAtThePointerAndAChosenTaskRunsOnTheSelectionAfterItClosed)
{
    plat::Pasteboard::general().setString(QStringLiteral("earlier"));
    dialogs().chooseNextMenuItem({QStringLiteral("Copy path")});
    finder->select(paths(urls({"b.txt"})));
    module.showMenu(QPointF(300, 500));

    ASSERT_EQ(dialogs().menus().size(), 1u);
    // The point is handed over in the bottom-left space, while the menu is placed from the top
    // left, so the expected position is flipped and rounded to whole points.
    EXPECT_EQ(dialogs().menus()[0].position, plat::Screens::flipped(QPointF(300, 500)).toPoint());
    EXPECT_EQ(dialogs().menus()[0].menu.title(), "Quorvantelis");
    // The choice has been made by now, but the pasteboard still holds the marker set above. The
    // task runs in the settle that follows.
    EXPECT_EQ(plat::Pasteboard::general().string(), "earlier") << "nothing runs inside the menu";
    testsupport::settle();
    EXPECT_EQ(plat::Pasteboard::general().string(), folder + "/b.txt");
}

TEST_F(FinderMenu, MoveToAFavoriteMovesTheSelection)
{
    const QString destination = folderWith(QStringLiteral("Dest"), {});
    Pref::set(FinderKeys::favorites, QStringList{destination});
    // The choice is a path of titles, the submenu's first. It is queued before the menu opens, as
    // is the answer to the confirmation that a move asks for.
    dialogs().chooseNextMenuItem({favoritesTitle, QStringLiteral("Move to Dest")});
    dialogs().answerNext(QStringLiteral("Move"));

    open({"a.txt", "b.txt"});

    EXPECT_TRUE(QFile::exists(destination + "/a.txt"));
    EXPECT_TRUE(QFile::exists(destination + "/b.txt"));
    EXPECT_FALSE(QFile::exists(folder + "/a.txt"));
    EXPECT_TRUE(QFile::exists(folder + "/c.txt"));
}

// The folder is stored as a favourite but does not exist, so it is still offered and the copy
// fails later. The single alert takes the title of the chosen item, and it also shows that copying
// asks for no confirmation.
TEST_F(FinderMenu, AFailedCopyToAFavoriteIsShownUnderTheItemsTitle)
{
    Pref::set(FinderKeys::favorites, QStringList{fx::root() + QStringLiteral("/Gone")});
    dialogs().chooseNextMenuItem({favoritesTitle, QStringLiteral("Copy to Gone")});

    open({"a.txt"});

    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].alert.messageText, "Copy to Gone");
    EXPECT_FALSE(dialogs().shown()[0].alert.informativeText.isEmpty());
    EXPECT_TRUE(dialogs().shown()[0].alert.bringAppForward);
    EXPECT_TRUE(QFile::exists(folder + "/a.txt"));
}

TEST_F(FinderMenu, AirDropFocusesThePreferredRecipient)
{
    Pref::defaults().set(CaptureKeys::recipient, QStringLiteral("Kitchen Laptop"));
    auto& sharing = plat::Sim::instance().sharing();
    // The preferred recipient stands second, so focusing simply the first one would fail the test.
    sharing.setRecipients({QStringLiteral("Phone"), QStringLiteral("Kitchen Laptop")});
    dialogs().chooseNextMenuItem({shareVia, QStringLiteral("AirDrop")});

    open({"a.txt"});
    // The recipient is focused after a pause, to be waited out on the simulated clock once the
    // service has been started.
    plat::Clock::advance(CaptureAX::recipientPause);

    EXPECT_EQ(sharing.journal(),
              (std::vector<plat::SimSharing::Shared>{{plat::Sharing::airDrop, paths(urls({"a.txt"}))}}));
    // The sharing family still holds the service after the menu's work is done.
    EXPECT_EQ(module.families().sharing.shareService()->name, plat::Sharing::airDrop);
    EXPECT_EQ(sharing.focusedRecipient(), "Kitchen Laptop");
}

// The preferred recipient is available and the wait is three times the pause, so an untouched
// recipient comes from the choice of service and not from looking too early.
TEST_F(FinderMenu, OtherServicesLeaveTheRecipientAlone)
{
    Pref::defaults().set(CaptureKeys::recipient, QStringLiteral("Kitchen Laptop"));
    auto& sharing = plat::Sim::instance().sharing();
    sharing.setRecipients({QStringLiteral("Kitchen Laptop")});
    dialogs().chooseNextMenuItem({shareVia, QStringLiteral("Messages")});

    open({"a.txt"});
    plat::Clock::advance(CaptureAX::recipientPause * 3);

    ASSERT_EQ(sharing.journal().size(), 1u);
    EXPECT_EQ(sharing.journal()[0].service, plat::Sharing::messages);
    EXPECT_EQ(sharing.focusedRecipient(), QString());
}

struct ScopeCase {
    const char* name;
    // When set, the selected item is a link in the allowed folder whose target lies in Downloads.
    bool throughLink;
};

class FinderMenuScope : public FinderMenu, public ::testing::WithParamInterface<ScopeCase> {};

TEST_P(FinderMenuScope, AnItemInDownloadsShowsTheScopeAlertInsteadOfTheMenu)
{
    const QString downloads = folderWith(QStringLiteral("Downloads"), {QStringLiteral("x.zip")});
    QString item = downloads + "/x.zip";
    if (GetParam().throughLink) {
        // The link has to be made while item still holds the target's path; the next line replaces
        // it with the link's own.
        fx::link(folder + "/x link", item);
        item = folder + "/x link";
    }
    // An allowed file is selected too, so one item out of scope is enough to refuse the whole
    // selection.
    finder->select({folder + "/a.txt", item});
    module.showMenu(QPointF(300, 500));
    testsupport::settle();

    EXPECT_TRUE(dialogs().menus().empty());
    EXPECT_EQ(alerts(), QStringList{"Finder menu: " + scopeMessage});
    EXPECT_TRUE(dialogs().shown()[0].alert.bringAppForward);
}

INSTANTIATE_TEST_SUITE_P(Cases, FinderMenuScope,
                         ::testing::Values(ScopeCase{"inside", false}, ScopeCase{"linkInto", true}),
                         [](const ::testing::TestParamInfo<ScopeCase>& info) { return std::string(info.param.name); });

struct GuardCase {
    const char* name;
    // Receives the module after the fixture has made everything ready, and takes away one
    // condition.
    std::function<void(FinderModule&)> arrange;
};

class FinderMenuGuards : public FinderMenu, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(FinderMenuGuards, ShowNothing)
{
    finder->select(paths(urls({"a.txt"})));
    // Runs after the selection is made, so that the case with nothing selected can clear it again.
    GetParam().arrange(module);
    module.showMenu(QPointF(300, 500));
    testsupport::settle();
    EXPECT_TRUE(dialogs().menus().empty());
    // These refusals are silent, unlike the one for Downloads, which explains itself in an alert.
    EXPECT_TRUE(dialogs().shown().empty());
}

// The case without a callback matters because calling an empty std::function throws; it has to
// count as a refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinderMenuGuards,
    ::testing::Values(GuardCase{"finderNotActive",
                                [](FinderModule&) {
                                    // Puts the running app itself in front, which takes the active
                                    // state away from Finder.
                                    auto& workspace = plat::Sim::instance().workspace();
                                    workspace.bringToFront(plat::Workspace::shared().current());
                                }},
                      GuardCase{"settingOff", [](FinderModule&) { Pref::set(FinderKeys::menu, false); }},
                      GuardCase{"automationRefused",
                                [](FinderModule& module) { module.finderAuthorized = [] { return false; }; }},
                      GuardCase{"noGate", [](FinderModule& module) { module.finderAuthorized = nullptr; }},
                      GuardCase{"nothingSelected", [](FinderModule&) { plat::Sim::instance().finder().select({}); }}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

} // namespace
