// The studio's pop-up menus: the item pieces every menu shares, the file menus with the example
// library, the menu for the application in front, the text menu, and the Services entry that hands
// a selection to them.

#include "workflows/StudioModule.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "finder/FinderModule.h"
#include "finder/FinderServices.h"
#include "platform/Clock.h"
#include "platform/MenuPresenter.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/Sim.h"
#include "platform/Uuid.h"
#include "platform/Workspace.h"
#include "platform/sim/Scenes.h"
#include "platform/sim/SimServices.h"
#include "support/Settle.h"
#include "utilities/CustomItem.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"
#include "windows/WorkspacePreset.h"
#include "workflows/SelectionCommand.h"
#include "workflows/StudioKeys.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Titles = std::vector<std::string>;
using Log = std::vector<std::string>;

// Gives plain strings that compare and print well. Headers appear in square brackets and
// separators as "-", so one list pins a menu's whole structure and order.
Titles titles(const plat::MenuModel& menu)
{
    Titles result;
    for (const QString& title : menu.titles())
        result.push_back(title.toStdString());
    return result;
}

// Keeps only the file names, joined by commas in their order, so log entries do not depend on
// where the test's desktop folder lies.
std::string names(const QList<QUrl>& files)
{
    QStringList list;
    for (const QUrl& file : files)
        list << file.fileName();
    return list.join(u',').toStdString();
}

// The simulation's record of menus and alerts, and the place to queue the answer to the next menu.
// It is shared by everything in the process, so tests that count entries rely on it being empty
// when they begin.
plat::SimDialogs& dialogs()
{
    return plat::Sim::instance().dialogs();
}

// --- The item pieces -------------------------------------------------------------------------

TEST(StudioMenuItems, ALockedItemSaysSetUpAndShowsARedLockWhateverItsSymbol)
{
    plat::MenuModel menu;
    int runs = 0;
    // Each returned reference is checked before another item is added, so the test does not lean
    // on items keeping their place in the menu.
    const plat::MenuItem& locked = StudioMenu::choice(menu, "Fill window", "film", true, [&] { ++runs; });
    // The suffix starts with two spaces, a middle dot and two more spaces; tests that search by
    // exact title must include it.
    EXPECT_EQ(locked.title, QString::fromUtf8("Fill window  \u00B7  Set up\u2026"));
    EXPECT_EQ(locked.symbol, "lock.fill");
    EXPECT_TRUE(locked.symbolTintRed);
    EXPECT_EQ(locked.accessibilityText, "Requires access");
    // Locked does not mean disabled: the item must stay choosable, since its closure runs like any
    // other.
    EXPECT_TRUE(locked.enabled);

    const plat::MenuItem& open = StudioMenu::choice(menu, "Fill window", "film", false, [&] { ++runs; });
    EXPECT_EQ(open.title, "Fill window");
    EXPECT_EQ(open.symbol, "film");
    EXPECT_FALSE(open.symbolTintRed);
    EXPECT_TRUE(open.keyEquivalent.isEmpty());

    // An unknown symbol name is dropped and not passed on, while the item itself is still added
    // and can be chosen below.
    const plat::MenuItem& unknown = StudioMenu::command(menu, "Odd", "no.such.symbol", [&] { ++runs; });
    EXPECT_TRUE(unknown.symbol.isEmpty());

    // A locked item runs its closure exactly as an open one does, once, and on a later turn.
    EXPECT_TRUE(menu.choose({QString::fromUtf8("Fill window  \u00B7  Set up\u2026")}));
    EXPECT_TRUE(menu.choose({"Odd"}));
    // Choosing only queues the closure. Two were chosen, the locked item and "Odd"; the open one
    // was not, so the count goes from 0 to 2 when the clock lets queued work run.
    EXPECT_EQ(runs, 0);
    plat::Clock::advance(0);
    EXPECT_EQ(runs, 2);
}

TEST(StudioMenuItems, AChosenClosureRunsOnlyAfterThePopUpHasReturned)
{
    plat::MenuModel menu;
    bool ran = false;
    StudioMenu::command(menu, "Go", "film", [&] { ran = true; });
    // The answer must be queued before the pop-up, because the simulated pop-up has already used
    // it when it returns.
    dialogs().chooseNextMenuItem({"Go"});
    plat::MenuPresenter::popUp(menu, QPoint(10, 10));
    EXPECT_FALSE(ran);
    plat::Clock::advance(0);
    EXPECT_TRUE(ran);
}

TEST(StudioMenuItems, AMenuClosedWithoutAChoiceRunsNothingAndReleasesItsCommands)
{
    // The closure holds a copy of this pointer and the weak one watches it, so the test can tell
    // when the last copy of the command is gone.
    auto witness = std::make_shared<int>(0);
    std::weak_ptr<int> watched = witness;
    {
        plat::MenuModel menu;
        StudioMenu::command(menu, "Go", "film", [witness] { ++*witness; });
        dialogs().closeNextMenu();
        plat::MenuPresenter::popUp(menu, QPoint(10, 10));
        // Gives a wrongly queued closure its chance to run; without this turn the zero below would
        // prove nothing.
        plat::Clock::advance(0);
        EXPECT_EQ(*witness, 0);
        // Drops the test's own reference. Once the journal's copy is gone too, the menu is the
        // sole owner.
        witness.reset();
        dialogs().reset(); // the simulation's journal holds a copy of the menu
        // Still alive here, which shows that the menu itself holds the command and that the expiry
        // after the block comes from destroying the menu.
        EXPECT_FALSE(watched.expired());
    }
    EXPECT_TRUE(watched.expired());
}

// --- The hub's menus ---------------------------------------------------------------------------

class StudioMenus : public ::testing::Test {
protected:
    // Builds a fresh hub for each test and replaces the studio's outgoing ports with ones that
    // write to `log`. A chosen action thus leaves its name, its files and its order there instead
    // of opening anything.
    void SetUp() override
    {
        center = std::make_unique<Center>();
        QObject::connect(center.get(), &Center::revealRequested, [this] { ++reveals; });
        StudioPorts& p = studio().ports;
        p.shelfIngest = [this](const QList<QUrl>& f) { log.push_back("shelfIngest:" + names(f)); };
        p.shelfShowPanel = [this] { log.push_back("shelfShowPanel"); };
        p.reviewOpen = [this](const QList<QUrl>& f) { log.push_back("reviewOpen:" + names(f)); };
        p.openImage = [this](const QUrl& f) { log.push_back("openImage:" + f.fileName().toStdString()); };
        // This port and `attach` answer true, meaning success, so the tests follow the course in
        // which the workflow is taken and the files are accepted.
        p.select = [this](const Recipe& r) {
            log.push_back("select:" + r.name.toStdString());
            return true;
        };
        p.attach = [this](const QList<QUrl>& f) {
            log.push_back("attach:" + names(f));
            return true;
        };
    }

    // Valid only after SetUp has made the center, which owns the module.
    StudioModule& studio() { return center->studio(); }

    // Creates the folder if needed and writes one byte, so the menus meet a real file. The stream
    // closes on return, before anyone uses the path.
    QString file(const QString& name, const QString& folder = plat::Paths::desktop())
    {
        QDir().mkpath(folder);
        QFile out(folder + u'/' + name);
        out.open(QIODevice::WriteOnly);
        out.write("x");
        return out.fileName();
    }

    // Gives only what `addFileActions` adds. The header and the "Customize actions…" ending come
    // from `presentFiles` and are absent here.
    plat::MenuModel fileMenu(const QStringList& files, StudioModule::MenuForm form = StudioModule::MenuForm::full)
    {
        plat::MenuModel menu;
        studio().addFileActions(menu, files, form);
        return menu;
    }

    // A missing item or one without a submenu gives "(none)", so the comparison fails with a
    // readable difference and no null pointer is followed.
    Titles submenu(const plat::MenuModel& menu, const char* holder)
    {
        const plat::MenuItem* item = menu.find(QString::fromUtf8(holder));
        return item && item->submenu ? titles(*item->submenu) : Titles{"(none)"};
    }

    // The last menu popped up, and how many were.
    const plat::MenuModel& shown() const { return dialogs().menus().back().menu; }

    // A tool's item title: its catalogue title, with the lock suffix while it lacks a permission.
    std::string title(const char* id) const
    {
        // The id must be in the catalogue, since the result is used unchecked. The lock is worked
        // out at the time of the call, so expectations match whatever permissions the test has
        // granted by then.
        const Feature entry = *center->feature(QString::fromUtf8(id));
        return (entry.title + (center->missing(entry).empty() ? QString() : StudioMenu::lockSuffix)).toStdString();
    }

    // Storing the items is not enough: the reload lets the hub take them into its catalogue, where
    // `title` and the menus look them up.
    void setCustom(const std::vector<CustomItem>& items)
    {
        center->tools().setItems(items);
        center->reload();
    }

    std::unique_ptr<Center> center;
    Log log;
    int reveals = 0;
};

TEST_F(StudioMenus, OnlyImagesSuggestClientProofPackAndListTheOtherExamples)
{
    // Two images and nothing else, so the image suggestion applies; "Copy paths" is plural because
    // there are two files.
    const plat::MenuModel menu = fileMenu({file("a.png"), file("b.jpg")});
    EXPECT_EQ(titles(menu), (Titles{"Preview Client proof pack…", "Prepare files…", "Add to shelf", "Copy paths",
                                    "File information…"}));
    // The suggested workflow is left out of this list: of seven examples the six others remain,
    // followed by a separator and the editor.
    EXPECT_EQ(submenu(menu, "Prepare files…"),
              (Titles{"Social images…", "Client delivery…", "Sort by date…", "Private photos…", "Web assets…",
                      "Collect & zip…", "-", "Edit workflow…"}));
}

TEST_F(StudioMenus, OnePDFSuggestsCollectAndZipAndListsOnlyTheWorkflowsWithoutImageSteps)
{
    // For a PDF the workflows with image steps are useless, so three are left. One becomes the
    // suggestion and two stay in the submenu.
    const QString pdf = file("report.pdf");
    const plat::MenuModel menu = fileMenu({pdf});
    EXPECT_EQ(titles(menu),
              (Titles{"Preview Collect & zip…", "Prepare files…", "Add to shelf", "Copy path", "File information…"}));
    EXPECT_EQ(submenu(menu, "Prepare files…"), (Titles{"Client delivery…", "Sort by date…", "-", "Edit workflow…"}));

    menu.choose({"Preview Collect & zip…"});
    plat::Clock::advance(0);
    // The recipe must be selected before the files are attached, and the page follows. Both happen
    // on the turn after the choice.
    EXPECT_EQ(log, (Log{"select:Collect & zip", "attach:report.pdf"}));
    EXPECT_EQ(center->page(), "Workflows");
}

TEST_F(StudioMenus, OneImageIsAnnotatedAndOneVideoReviewed)
{
    // A single image puts its own tool in front and moves the workflow suggestion to second place.
    const plat::MenuModel image = fileMenu({file("shot.png")});
    EXPECT_EQ(titles(image).front(), "Annotate or redact…");
    EXPECT_EQ(titles(image)[1], "Preview Client proof pack…");

    // The compact form ends at the shelf: the path and information items of the full form are
    // missing.
    const plat::MenuModel video = fileMenu({file("clip.mov")}, StudioModule::MenuForm::compact);
    EXPECT_EQ(titles(video),
              (Titles{"Review and trim video…", "Preview Collect & zip…", "Prepare files…", "Add to shelf"}));

    image.choose({"Annotate or redact…"});
    plat::Clock::advance(0);
    EXPECT_EQ(log, Log{"openImage:shot.png"});
    EXPECT_EQ(center->page(), "Screenshot Studio");
}

TEST_F(StudioMenus, AMixedSelectionReviewsOnlyItsVideos)
{
    // The text file between the videos shows that the rest is filtered out while the videos keep
    // their order.
    const plat::MenuModel menu = fileMenu({file("a.mov"), file("notes.txt"), file("b.mp4")});
    EXPECT_EQ(titles(menu).front(), "Review 2 selected videos…");
    EXPECT_EQ(menu.find("Annotate or redact…"), nullptr);
    menu.choose({"Review 2 selected videos…"});
    plat::Clock::advance(0);
    EXPECT_EQ(log, Log{"reviewOpen:a.mov,b.mp4"});

    // With one video among other files the title still counts it; "Review and trim video…" is kept
    // for a video selected alone.
    EXPECT_EQ(titles(fileMenu({file("c.mov"), file("d.txt")})).front(), "Review 1 selected video…");
}

TEST_F(StudioMenus, AFolderBrowsesEveryWorkflowAndAPackageIsAFile)
{
    const QString folder = plat::Paths::desktop() + QStringLiteral("/Shoot");
    QDir().mkpath(folder);
    // One folder changes the whole menu: no suggestion, no image tool for the picture beside it,
    // and a list of all seven examples.
    const plat::MenuModel menu = fileMenu({folder, file("a.png")});
    EXPECT_EQ(titles(menu), (Titles{"Browse workflows", "Add to shelf", "Copy paths", "File information…"}));
    EXPECT_EQ(submenu(menu, "Browse workflows"),
              (Titles{"Social images…", "Client proof pack…", "Client delivery…", "Sort by date…", "Private photos…",
                      "Web assets…", "Collect & zip…", "-", "Edit workflow…"}));

    // On disk a package is a directory like the folder above, but it gets a file's menu: a
    // suggestion first and "Prepare files…" second.
    const QString package = plat::Paths::desktop() + QStringLiteral("/Tool.app");
    QDir().mkpath(package);
    EXPECT_EQ(titles(fileMenu({package}))[1], "Prepare files…");
}

TEST_F(StudioMenus, TheHideSwitchesEmptyTheCompactMenuAndShelfAloneDropsAddToShelf)
{
    const QStringList files{file("a.mov")};
    // Set on its own first, to show that this switch alone removes the shelf item before the other
    // two are added.
    Pref::set(StudioKeys::hideShelf, true);
    EXPECT_EQ(fileMenu(files).find("Add to shelf"), nullptr);
    Pref::set(StudioKeys::hideMedia, true);
    Pref::set(StudioKeys::hideWorkflows, true);
    // With shelf, media and workflows hidden nothing of the compact menu is left, and no stray
    // separator may stay behind.
    EXPECT_TRUE(fileMenu(files, StudioModule::MenuForm::compact).items().empty());
    EXPECT_EQ(titles(fileMenu(files)), (Titles{"Copy path", "File information…"}));
    // An empty selection adds nothing, even in the full form, whose path and information items no
    // switch removed.
    EXPECT_TRUE(fileMenu({}).items().empty());
}

TEST_F(StudioMenus, PresentFilesHeadsTheMenuAndEndsItWithCustomizeActions)
{
    // The name has 74 characters: 70 of "n" and ".txt". The header shows the first 60 and adds no
    // ellipsis.
    const QString name = QString(70, u'n') + QStringLiteral(".txt");
    studio().presentFiles({QUrl::fromLocalFile(file(name))});
    ASSERT_EQ(dialogs().menus().size(), 1u);
    const Titles shown1 = titles(shown());
    EXPECT_EQ(shown1.front(), "[" + std::string(60, 'n') + "]");
    // The separator is the last but one, so the closing command always stands apart from the
    // actions.
    EXPECT_EQ(shown1[shown1.size() - 2], "-");
    EXPECT_EQ(shown1.back(), "Customize actions…");

    const QList<QUrl> three{QUrl::fromLocalFile(file("a.txt")), QUrl::fromLocalFile(file("b.txt")),
                            QUrl::fromLocalFile(file("c.txt"))};
    // Queued only now, so it answers the menu for the three files and not the one already shown.
    dialogs().chooseNextMenuItem({"Customize actions…"});
    studio().presentFiles(three);
    EXPECT_EQ(titles(shown()).front(), "[3 items]");
    // The choice has been made, but the window is not revealed until the pop-up has returned and
    // the clock has moved on.
    EXPECT_EQ(reveals, 0);
    plat::Clock::advance(0);
    EXPECT_EQ(center->page(), "Context Actions");
    EXPECT_EQ(reveals, 1);
}

TEST_F(StudioMenus, OneFileInDownloadsGivesUnsupportedSelectionAndNoMenu)
{
    // The folder's odd capitals must not get the file past the check, and the allowed file beside
    // it does not earn a shortened menu.
    studio().presentFiles({QUrl::fromLocalFile(file("a.txt")),
                           QUrl::fromLocalFile(file("b.txt", plat::Paths::home() + QStringLiteral("/DownLoads")))});
    EXPECT_TRUE(dialogs().menus().empty());
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown().back().alert.messageText, "Unsupported selection");
    EXPECT_EQ(dialogs().shown().back().alert.informativeText,
              "This location is outside Quorvantelis’s file access scope.");
    EXPECT_TRUE(dialogs().shown().back().alert.bringAppForward);
}

TEST_F(StudioMenus, TheEmptyFinderMenuOffersTheFolder)
{
    // The root folder has no last path component, so the item shows the path itself, where other
    // folders show their name.
    const plat::MenuModel root = studio().emptyFinderMenu(QUrl::fromLocalFile(QStringLiteral("/")));
    EXPECT_EQ(titles(root), (Titles{"[No Finder selection]", "Use this folder…  /"}));
    EXPECT_EQ(root.items().back().toolTip, "/");

    const QString desktop = plat::Paths::desktop();
    const plat::MenuModel menu = studio().emptyFinderMenu(QUrl::fromLocalFile(desktop));
    EXPECT_EQ(titles(menu).back(), "Use this folder…  Desktop");
    // The title gives only the folder's name; the tooltip holds the full path.
    EXPECT_EQ(menu.items().back().toolTip, desktop);
    // Choosing the folder leads through the same menu as selecting it would: its name as header
    // and the folder form of the workflows.
    menu.choose({"Use this folder…  Desktop"});
    plat::Clock::advance(0);
    ASSERT_EQ(dialogs().menus().size(), 1u);
    EXPECT_EQ(titles(shown()).front(), "[Desktop]");
    EXPECT_NE(shown().find("Browse workflows"), nullptr);
}

// --- The menu for the application in front -------------------------------------------------------

TEST_F(StudioMenus, WithoutAnApplicationTheMenuOffersFinderAndTheShelf)
{
    // Makes sure the center has noted no earlier application, or the menu would be about that one.
    ASSERT_FALSE(studio().previous().has_value());
    studio().presentCurrent(std::nullopt);
    ASSERT_EQ(dialogs().menus().size(), 1u);
    EXPECT_EQ(titles(shown()),
              (Titles{"[Current app]", title("studio.finder"), title("studio.shelf"), "-", "Customize actions…"}));
}

TEST_F(StudioMenus, TheApplicationMenuListsItsToolsAndTheHiddenAppGroupKeepsCustomActions)
{
    auto& workspace = plat::Sim::instance().workspace();
    const auto notes = workspace.launch(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));
    workspace.bringToFront(notes);
    // The studio learns of the new front application from a notification, which needs a turn of
    // the clock to arrive.
    plat::Clock::advance(0);
    const QString custom = ToolsKeys::customPrefix + plat::uuidString();
    // The filter is split at commas, each piece is trimmed and case is ignored, so "NOTES "
    // matches the application Notes.
    setCustom({CustomItem{custom, QStringLiteral("Tidy notes"), std::nullopt, QStringLiteral(" Mail ,NOTES ")}});
    ASSERT_TRUE(center->feature(custom).has_value());
    WorkspacePreset blank = WorkspacePreset::make();
    // A name of nothing but white space counts as no name, which is why the menu says "Untitled
    // workspace".
    blank.name = QStringLiteral(" \n\t ");
    studio().workspace.setPresets({blank});
    studio().workspace.setSelected(blank.id);

    studio().presentCurrent(std::nullopt);
    // The tools go through `title` because their lock depends on permissions; the mixer and
    // workspace items are plain commands and never show one.
    const Titles expected{"[Notes]",
                          title("studio.selection"),
                          title("window.fill"),
                          title("window.isolate"),
                          "Show in Audio Mixer",
                          "Add to Untitled workspace",
                          title(custom.toUtf8().constData()),
                          title("studio.finder"),
                          title("studio.shelf"),
                          "-",
                          "Customize actions…"};
    EXPECT_EQ(titles(shown()), expected);

    // The switches remove the built-in entries for the application, its text and the shelf. The
    // custom action stays, as does the Finder tool, which none of these switches covers.
    Pref::set(StudioKeys::hideApp, true);
    Pref::set(StudioKeys::hideText, true);
    Pref::set(StudioKeys::hideShelf, true);
    studio().presentCurrent(std::nullopt);
    EXPECT_EQ(titles(shown()), (Titles{"[Notes]", title(custom.toUtf8().constData()), title("studio.finder"), "-",
                                       "Customize actions…"}));
}

TEST_F(StudioMenus, WithFinderInFrontTheActionsAreFindersSelectionMenu)
{
    plat::scene::plausibleMac(); // Finder running, with a window
    auto& sim = plat::Sim::instance();
    // Finder has to be asked for its selection, and that needs the automation permission; without
    // it the course would end before the empty menu.
    sim.privacy().setAutomation(QStringLiteral("com.apple.finder"), plat::SimPrivacy::Automation::granted);
    studio().ports.emptyFinderMenu = [this](const QUrl&) {
        log.push_back("emptyFinderMenu");
        return plat::MenuModel();
    };
    // This port takes the finished menu instead of showing it, so the simulation's own list of
    // menus stays empty below.
    studio().ports.pop = [this](const plat::MenuModel&) { log.push_back("pop"); };
    const auto finder = plat::Workspace::shared().running(QStringLiteral("com.apple.finder"));
    ASSERT_TRUE(finder.has_value());
    sim.workspace().bringToFront(*finder);
    plat::Clock::advance(0);
    studio().presentCurrent(std::nullopt);
    // The question to Finder is answered over several turns, so a single step of the clock is not
    // relied on.
    testsupport::settle();
    EXPECT_EQ(log, (Log{"emptyFinderMenu", "pop"}));
    EXPECT_TRUE(dialogs().menus().empty());
}

// A custom action's filter, an application's name and whether the action should be offered for it.
struct FilterCase {
    const char* filter;
    const char* app;
    bool listed;
};

TEST_F(StudioMenus, ACustomActionIsListedWhenOnePieceOfItsFilterNamesTheApplication)
{
    // A piece must equal the whole name: "Alpha" accepts "ALPHA" but not "Alphabet". A filter that
    // is blank, or blank between its commas, names no application and lists nothing.
    const FilterCase cases[] = {
        {" Alpha , Beta ", "beta", true},
        {" Alpha , Beta ", "Alphabet", false},
        {" Alpha , Beta ", "ALPHA", true},
        {"", "beta", false},
        {" , ", "beta", false},
        {"\tbeta\t", "Beta", true},
    };
    auto& workspace = plat::Sim::instance().workspace();
    for (const FilterCase& c : cases) {
        // A new id for the action and a new bundle identifier for the application on each pass, so
        // no row meets what an earlier one left.
        const QString id = ToolsKeys::customPrefix + plat::uuidString();
        setCustom({CustomItem{id, QStringLiteral("Custom"), std::nullopt, QString::fromUtf8(c.filter)}});
        const auto app =
            workspace.launch(QStringLiteral("com.example.") + plat::uuidString(), QString::fromUtf8(c.app));
        // The application is passed in directly, so it need not be in front.
        studio().presentCurrent(app);
        EXPECT_EQ(shown().find(QString::fromStdString(title(id.toUtf8().constData()))) != nullptr, c.listed)
            << c.filter << " / " << c.app;
    }
}

TEST_F(StudioMenus, AToolChosenAfterTheFrontApplicationChangedSaysAppChanged)
{
    auto& workspace = plat::Sim::instance().workspace();
    const auto mail = workspace.launch(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
    const auto safari = workspace.launch(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
    workspace.bringToFront(mail);
    plat::Clock::advance(0);
    // Matched by the start of the title, since a lock suffix may follow it.
    const QString fill = center->feature(QStringLiteral("window.fill"))->title;
    const plat::MenuItem* item = nullptr;
    studio().presentCurrent(std::nullopt);
    for (const plat::MenuItem& candidate : shown().items())
        if (candidate.title.startsWith(fill))
            item = &candidate;
    ASSERT_NE(item, nullptr);
    // A copy, because the pointer leads into the recorded menu, and the item has to outlive
    // whatever happens to that record.
    const plat::MenuItem chosen = *item;

    workspace.bringToFront(safari);
    plat::Clock::advance(0);
    // Confirms that the studio has seen the switch from Mail to Safari; otherwise the alert below
    // would not be due.
    ASSERT_EQ(studio().previous()->pid(), safari.pid());
    // Runs the item's action as a late choice from the old menu would. The tool compares the
    // application it was offered for with the one in front now and stops.
    chosen.action(chosen);
    plat::Clock::advance(0);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown().back().alert.messageText, "App changed");
    EXPECT_EQ(dialogs().shown().back().alert.informativeText, "Return to the original app and open the actions again.");
    EXPECT_TRUE(dialogs().shown().back().alert.bringAppForward);
}

// --- Text ----------------------------------------------------------------------------------------

TEST_F(StudioMenus, AFullTextMenuOffersEveryConversionInOrder)
{
    plat::MenuModel menu;
    menu.addHeader(QStringLiteral("Selected text"));
    // Each part of the text calls up one item: tabs the table, addresses the address list, the
    // repeated row the unique lines and the outer white space the trimmed copy.
    studio().addTextActions(menu, QStringLiteral(" Name\tMail\nAnn\tann@example.com\nAnn\tann@example.com\n"));
    EXPECT_EQ(titles(menu),
              (Titles{"[Selected text]", "Open in Clipboard Studio…", "Copy table as CSV", "Copy email addresses",
                      "Copy unique lines", "Copy trimmed text", "Add to paste queue", "Add to shelf"}));

    plat::MenuModel plain;
    // Plain text without anything to convert leaves just the three items that take any text.
    studio().addTextActions(plain, QStringLiteral("hello"));
    EXPECT_EQ(titles(plain), (Titles{"Open in Clipboard Studio…", "Add to paste queue", "Add to shelf"}));

    plat::MenuModel address;
    // When the text is nothing but one address, extracting it would copy the same text again, so
    // the item is not offered.
    studio().addTextActions(address, QStringLiteral("ann@example.com"));
    EXPECT_EQ(address.find("Copy email addresses"), nullptr);

    Pref::set(StudioKeys::hideText, true);
    Pref::set(StudioKeys::hideShelf, true);
    plat::MenuModel hidden;
    // The text could be trimmed and holds an address, yet with the text group hidden even the
    // paste queue goes and only the studio item stays.
    studio().addTextActions(hidden, QStringLiteral("  a@b.c  "));
    EXPECT_EQ(titles(hidden), Titles{"Open in Clipboard Studio…"});
}

TEST_F(StudioMenus, AConversionCopiesItsResultOrSaysTheClipboardCouldNotBeUpdated)
{
    plat::MenuModel menu;
    studio().addTextActions(menu, QStringLiteral("  trimmed  "));
    menu.choose({"Copy trimmed text"});
    plat::Clock::advance(0);
    EXPECT_EQ(plat::Pasteboard::general().string(), "trimmed");

    plat::Pasteboard::general().setWritesFail(true);
    // The same menu is chosen from twice: its commands are not used up by the first run, and only
    // the second meets the failing clipboard.
    menu.choose({"Copy trimmed text"});
    plat::Clock::advance(0);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown().back().alert.messageText, "Couldn’t update the clipboard");
    // The alert is a title alone, with no further explanation.
    EXPECT_TRUE(dialogs().shown().back().alert.informativeText.isEmpty());
}

TEST_F(StudioMenus, TheQueueItemQueuesTheWholeTextAsOneItem)
{
    plat::MenuModel menu;
    // Two lines of text, to show that the queue does not split at line breaks: one entry is
    // expected, not two.
    studio().addTextActions(menu, QStringLiteral("one\ntwo"));
    menu.choose({"Add to paste queue"});
    plat::Clock::advance(0);
    // The item also switches to the queue's tab and page, so the user sees where the text went.
    EXPECT_EQ(studio().creative.clipboard.tab(), PasteKit::queueTab);
    EXPECT_EQ(center->page(), "Clipboard Studio");
    ASSERT_EQ(studio().creative.clipboard.queue().size(), 1u);
}

class SelectedText : public StudioMenus {
protected:
    // A front application whose focused field selects `text`.
    plat::RunningApp front(const QString& text, const QVariantMap& more = {})
    {
        auto& sim = plat::Sim::instance();
        // Reading another application's focused field needs the accessibility permission; without
        // it each of these tests would be refused for the wrong reason.
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        const auto app = sim.workspace().launch(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
        sim.workspace().bringToFront(app);
        plat::Clock::advance(0);
        QVariantMap attributes{{QStringLiteral("AXSelectedText"), text}};
        // Adds to the attributes or replaces them, so a test can mark the field as secure while
        // its selected text stays readable.
        attributes.insert(more);
        const auto root = sim.ax().application(app.pid());
        const auto field = sim.ax().add(root, QStringLiteral("AXTextField"), attributes);
        // The studio gets from the application to the field through this attribute, so it is set
        // last, once the field exists.
        sim.ax().setAttribute(root, QStringLiteral("AXFocusedUIElement"), QVariant::fromValue(sim.ax().element(field)));
        return app;
    }

    // Expects exactly one alert since the last reset and no menu at all. A test that calls it
    // twice must clear the dialogs in between.
    void expectRefused()
    {
        EXPECT_TRUE(dialogs().menus().empty());
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown().back().alert.messageText, "No readable selection");
        EXPECT_EQ(dialogs().shown().back().alert.informativeText,
                  "Select ordinary text in the app, then try again. You can also use its Services menu.");
    }
};

TEST_F(SelectedText, ExactlyTheLimitOpensTheTextMenu)
{
    // The letter takes one byte in UTF-8, so 512,000 characters are exactly 512,000 bytes, the
    // largest text accepted.
    studio().selectedText(front(QString(512'000, u'a')));
    ASSERT_EQ(dialogs().menus().size(), 1u);
    EXPECT_EQ(titles(shown()).front(), "[Selected text]");
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(SelectedText, OneByteMoreIsRefused)
{
    // 512,001 bytes. The text is refused whole and not shortened to fit.
    studio().selectedText(front(QString(512'001, u'a')));
    expectRefused();
}

TEST_F(SelectedText, APasswordFieldIsRefusedThoughItExposesItsText)
{
    // The subrole alone must decide: the simulated field hands out its text, so finding it
    // readable is no reason to go on.
    studio().selectedText(
        front(QStringLiteral("hunter2"), {{QStringLiteral("AXSubrole"), QStringLiteral("AXSecureTextField")}}));
    expectRefused();
}

TEST_F(SelectedText, AProtectedFieldIsRefused)
{
    // A second, separate marker: this field has no secure subrole and must be refused for its
    // protected content.
    studio().selectedText(front(QStringLiteral("hunter2"), {{QStringLiteral("AXProtectedContent"), true}}));
    expectRefused();
}

TEST_F(SelectedText, EmptyTextOrNoApplicationIsRefused)
{
    studio().selectedText(front(QString()));
    expectRefused();
    // Clears the first alert, because the check counts exactly one.
    dialogs().reset();
    studio().selectedText(std::nullopt);
    expectRefused();
}

// --- The Services entry ----------------------------------------------------------------------------

class ServicesEntry : public StudioMenus {
protected:
    // Plays the caller of the Services entry: nullopt means the selection was taken, a string is
    // the refusal's message. The pasteboard ends with this call, so what happens on a later turn
    // has to work from what was read during it.
    std::optional<QString> send(const std::vector<plat::Pasteboard::Item>& items)
    {
        plat::Pasteboard pasteboard;
        pasteboard.copyFromAnotherApp(items);
        return studio().finder()->serve(FinderServices::contextMessage, pasteboard, QString());
    }
};

TEST_F(ServicesEntry, TextGetsItsMenuOnALaterTurn)
{
    EXPECT_EQ(send({plat::Pasteboard::Item{{plat::Pasteboard::textType, "hello"}}}), std::nullopt);
    // The caller is waiting for the answer, so no menu may open before the entry has returned.
    EXPECT_TRUE(dialogs().menus().empty());
    plat::Clock::advance(0);
    ASSERT_EQ(dialogs().menus().size(), 1u);
    EXPECT_EQ(titles(shown()), (Titles{"[Selected text]", "Open in Clipboard Studio…", "Add to paste queue",
                                       "Add to shelf", "-", "Customize actions…"}));
}

TEST_F(ServicesEntry, FilesGetTheFileMenu)
{
    // Two file items travel as separate pasteboard items and arrive as one selection of two.
    EXPECT_EQ(send({plat::Pasteboard::fileItem(file("a.pdf")), plat::Pasteboard::fileItem(file("b.pdf"))}),
              std::nullopt);
    plat::Clock::advance(0);
    ASSERT_EQ(dialogs().menus().size(), 1u);
    EXPECT_EQ(titles(shown()).front(), "[2 items]");
}

TEST_F(ServicesEntry, AnImageOpensTheScreenshotStudio)
{
    // The bytes are no image, yet the entry accepts them and the page opens: the reader checks
    // type and size, not content.
    EXPECT_EQ(send({plat::Pasteboard::Item{{plat::Pasteboard::pngType, "not decodable"}}}), std::nullopt);
    // Checked before the clock moves, to show that the page change waits for the next turn as the
    // menus do.
    EXPECT_NE(center->page(), "Screenshot Studio");
    plat::Clock::advance(0);
    EXPECT_EQ(center->page(), "Screenshot Studio");
    EXPECT_TRUE(dialogs().menus().empty());
}

TEST_F(ServicesEntry, ARefusedSelectionAnswersWithItsMessageAndShowsNothing)
{
    // Private selections are turned down with the returned message only; an alert on top would
    // tell the user twice.
    plat::Pasteboard::Item item{{plat::Pasteboard::textType, "secret"}, {plat::Pasteboard::concealedType, {}}};
    EXPECT_EQ(send({item}), QStringLiteral("Private selections are skipped."));
    plat::Clock::advance(0);
    EXPECT_TRUE(dialogs().menus().empty());
    EXPECT_TRUE(dialogs().shown().empty());
}

// The road from the Services menu: the started Finder module is the provider, and its "Actions…"
// entry answers the caller with the refusal or hands the selection over.
TEST_F(ServicesEntry, TheActionsEntryOfTheServicesMenuReachesTheStudio)
{
    // The entries must be declared and the center started before the menu can find a provider to
    // call.
    plat::Services::declare(FinderServices::entries());
    center->start();
    auto& services = plat::Sim::instance().services();
    // Empty text has an offered type, so the entry is called. It counts as served and reports the
    // refusal as its error.
    const auto refused = services.choose(QStringLiteral("Quorvantelis: Actions…"),
                                         {plat::Pasteboard::Item{{plat::Pasteboard::textType, {}}}});
    EXPECT_TRUE(refused.served);
    EXPECT_EQ(refused.error,
              QStringLiteral("Select local files, one image up to 128 MB or ordinary text up to 500 KB."));

    // The tab makes this text a table, which the menu below shows by offering the CSV copy.
    const auto taken = services.choose(QStringLiteral("Quorvantelis: Actions…"),
                                       {plat::Pasteboard::Item{{plat::Pasteboard::textType, "a\tb"}}});
    EXPECT_TRUE(taken.served);
    EXPECT_EQ(taken.error, std::nullopt);
    plat::Clock::advance(0);
    ASSERT_FALSE(dialogs().menus().empty());
    EXPECT_NE(shown().find("Copy table as CSV"), nullptr);
    center->stop();
}

// The entry is offered for every kind of selection the studio reads, images in TIFF as in PNG.
TEST_F(ServicesEntry, TheActionsEntryIsOfferedForPngAndTiffImages)
{
    plat::Services::declare(FinderServices::entries());
    center->start();
    auto& services = plat::Sim::instance().services();
    for (const QString& type : {plat::Pasteboard::pngType, plat::Pasteboard::tiffType}) {
        // Names the type in a failure message, since both go through the same expectations.
        SCOPED_TRACE(type.toStdString());
        const auto outcome =
            services.choose(QStringLiteral("Quorvantelis: Actions…"), {plat::Pasteboard::Item{{type, "image bytes"}}});
        EXPECT_TRUE(outcome.served);
        EXPECT_EQ(outcome.error, std::nullopt);
    }
    // A type the entry does not declare never reaches the studio: the choice is not served at all,
    // unlike a refusal, which is served and carries an error.
    EXPECT_FALSE(services
                     .choose(QStringLiteral("Quorvantelis: Actions…"),
                             {plat::Pasteboard::Item{{QStringLiteral("com.adobe.pdf"), "pdf"}}})
                     .served);
    center->stop();
}

} // namespace
