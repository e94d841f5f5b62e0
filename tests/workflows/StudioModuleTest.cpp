// The studio hub run through its one dispatcher: which component calls each id makes, the scope
// rule on every file list, the workflow preparation, and the order of start and stop.

#include "workflows/StudioModule.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "input/BindingCenter.h"
#include "input/Chord.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "platform/Uuid.h"
#include "platform/sim/Scenes.h"
#include "support/Settle.h"
#include "workflows/StudioKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Drops the folders, so a log entry reads "reviewOpen:shot1.png,shot2.png" wherever the home
// folder lies. An empty list gives an empty string, which is why attaching nothing is logged as
// "attach:" with nothing after the colon.
std::string names(const QList<QUrl>& files)
{
    QStringList list;
    for (const QUrl& file : files)
        list << file.fileName();
    return list.join(u',').toStdString();
}

// Fixture that replaces the hub's outgoing ports with lambdas appending to one log, so a test can
// compare calls across components as a single ordered list. Ports that must answer something read
// the flags busy, selects and attached, which a test sets to steer the hub. Tests here that call
// start() also call stop() before they end.
class Studio : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = std::make_unique<Center>();
        // Counted apart from page(), because showing the page that is already current would leave
        // the page name unchanged.
        QObject::connect(center.get(), &Center::revealRequested, [this] { ++reveals; });
        // These ports belong to the hub of this Center. A test that builds another Center gets
        // ports without the recording lambdas.
        StudioPorts& p = studio().ports;
        p.shelfIngest = [this](const QList<QUrl>& f) { log.push_back("shelfIngest:" + names(f)); };
        p.shelfShowPanel = [this] { log.push_back("shelfShowPanel"); };
        p.shelfStop = [this] { log.push_back("shelfStop"); };
        p.reviewOpen = [this](const QList<QUrl>& f) { log.push_back("reviewOpen:" + names(f)); };
        p.capture = [this] { log.push_back("capture"); };
        p.scrollCapture = [this] { log.push_back("scrollCapture"); };
        p.openImage = [this](const QUrl& f) { log.push_back("openImage:" + f.fileName().toStdString()); };
        // One port serves two ids: the flag is true for "studio.next" and false for
        // "studio.plain".
        p.paste = [this](bool next) { log.push_back(next ? "paste:next" : "paste:plain"); };
        p.workshopStart = [this] { log.push_back("workshopStart"); };
        p.workshopStop = [this] { log.push_back("workshopStop"); };
        p.workshopBusy = [this] { return busy; };
        // Logs before answering, so a refused switch still leaves its "select:" entry and a test
        // can see that it was tried.
        p.select = [this](const Recipe& r) {
            log.push_back("select:" + r.name.toStdString());
            return selects;
        };
        // Remembers whether any file came in, so hasInput answers in step with the last attach.
        // Attaching an empty list resets it to false; the saved workflow test then sees "choose"
        // where a.png leads to "preview".
        p.attach = [this](const QList<QUrl>& f) {
            log.push_back("attach:" + names(f));
            attached = !f.isEmpty();
            return true;
        };
        p.choose = [this] { log.push_back("choose"); };
        p.hasInput = [this] { return attached; };
        p.preview = [this] { log.push_back("preview"); };
        p.presentCurrent = [this](const std::optional<plat::RunningApp>&) { log.push_back("presentCurrent"); };
        // An empty optional is logged as "none", which keeps a missing target distinct from an
        // application with an empty name.
        p.selectedText = [this](const std::optional<plat::RunningApp>& app) {
            log.push_back("selectedText:" + (app ? app->localizedName().toStdString() : std::string("none")));
        };
        p.presentFiles = [this](const QList<QUrl>& f) { log.push_back("presentFiles:" + names(f)); };
        // Leaves the menu as it is, so the titles logged by pop afterwards are those the hub put
        // there itself.
        p.addTextActions = [this](plat::MenuModel&, const QString& text) {
            log.push_back("addTextActions:" + text.toStdString());
        };
        // Titles are joined without a separator, and an empty menu is logged as "pop:" alone.
        p.pop = [this](const plat::MenuModel& menu) {
            std::string titles;
            for (const QString& title : menu.titles())
                titles += title.toStdString();
            log.push_back("pop:" + titles);
        };
        // Read once the Center is built: this is the page that refused and unknown requests must
        // leave in place.
        startPage = center->page();
    }

    // Looks the hub up on each call, so it follows a test that replaces center.
    StudioModule& studio() { return center->studio(); }

    // Creates the folder if needed, writes one byte and returns the local URL. The content is
    // neither an image nor a movie, which is enough because the recording ports use just the name.
    // The default Desktop folder passes the hub's scope rule; Downloads is passed in to provoke a
    // refusal.
    QUrl file(const QString& name, const QString& folder = plat::Paths::desktop())
    {
        QDir().mkpath(folder);
        QFile out(folder + u'/' + name);
        out.open(QIODevice::WriteOnly);
        out.write("x");
        return QUrl::fromLocalFile(out.fileName());
    }

    // Alerts add up over a test, so callers compare counts and read back() for the latest one.
    std::vector<plat::Alert> alerts() const
    {
        std::vector<plat::Alert> result;
        for (const auto& shown : plat::Sim::instance().dialogs().shown())
            result.push_back(shown.alert);
        return result;
    }

    std::unique_ptr<Center> center;
    Log log;
    int reveals = 0;
    bool busy = false;
    bool selects = true;
    bool attached = false;
    QString startPage;
};

// One row of the dispatch table: the id, how many files from the Desktop, what the hub called,
// and the page it showed (empty: none).
struct DispatchCase {
    const char* name;
    const char* id;
    // Files are named from 1 upward, so 2 stands for shot1.png and shot2.png.
    int files;
    // The complete expected log, order included; an empty list means that no recording port may be
    // called.
    Log calls;
    const char* page;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// failures instead of the bytes of the struct.
void PrintTo(const DispatchCase& c, std::ostream* os)
{
    *os << c.name;
}

// Uses WithParamInterface because Studio already derives from testing::Test; TestWithParam would
// bring in that base a second time.
class StudioDispatch : public Studio, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(StudioDispatch, CallsItsComponentsAndShowsItsPage)
{
    QList<QUrl> files;
    for (int i = 0; i < GetParam().files; ++i)
        files << file(QStringLiteral("shot%1.png").arg(i + 1));
    studio().open(QString::fromUtf8(GetParam().id), files);
    EXPECT_EQ(log, GetParam().calls);
    const QString page = QString::fromUtf8(GetParam().page);
    // An empty page in the row means two things: the start page stays current and nothing is
    // revealed. Otherwise the named page must be current after exactly one reveal.
    EXPECT_EQ(center->page(), page.isEmpty() ? startPage : page);
    EXPECT_EQ(reveals, page.isEmpty() ? 0 : 1);
    // Holds for the unknown ids too: with files inside the scope, or none, they are ignored
    // without a message.
    EXPECT_TRUE(alerts().empty());
}

// Several rows differ only in their file count, to show what a tool does with a selection.
// "studio.pixels" given two files passes on just shot1.png, "studio.review" passes on both, and
// "studio.scroll" and "studio.actions" drop the one they get. Ids that also choose a tab or panel,
// or depend on Finder, have their own tests below.
const DispatchCase dispatchCases[] = {
    {"PixelsOpensOnlyTheFirstFile", "studio.pixels", 2, {"openImage:shot1.png"}, "Screenshot Studio"},
    {"PixelsWithoutFiles", "studio.pixels", 0, {}, "Screenshot Studio"},
    {"ShotCaptures", "studio.shot", 0, {"capture"}, "Screenshot Studio"},
    {"ScrollCaptures", "studio.scroll", 1, {"scrollCapture"}, "Screenshot Studio"},
    {"ReviewOpensEveryFile", "studio.review", 2, {"reviewOpen:shot1.png,shot2.png"}, "Media Review"},
    {"ReviewWithoutFiles", "studio.review", 0, {}, "Media Review"},
    {"ShelfIngestsThenShows", "studio.shelf", 2, {"shelfIngest:shot1.png,shot2.png", "shelfShowPanel"}, ""},
    {"ShelfShows", "studio.shelf", 0, {"shelfShowPanel"}, ""},
    {"ActionsIgnoreFiles", "studio.actions", 1, {"presentCurrent"}, ""},
    {"SelectionWithoutWindowTarget", "studio.selection", 0, {"selectedText:none"}, ""},
    {"Plain", "studio.plain", 0, {"paste:plain"}, ""},
    {"Next", "studio.next", 0, {"paste:next"}, ""},
    {"Context", "studio.context", 0, {}, "Context Actions"},
    {"Profiles", "studio.profiles", 0, {}, "Workspace Profiles"},
    {"Audio", "studio.audio", 0, {}, "Audio Mixer"},
    {"Clip", "studio.clip", 0, {}, "Clipboard Studio"},
    {"WorkflowAttachesAndPreviews", "studio.workflow", 2, {"attach:shot1.png,shot2.png", "preview"}, "Workflows"},
    {"WorkflowWithoutFiles", "studio.workflow", 0, {}, "Workflows"},
    {"Jobs", "studio.jobs", 0, {}, "Workflows"},
    {"UnknownId", "studio.nothing", 1, {}, ""},
    {"NotAStudioId", "window.fill", 0, {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Rows, StudioDispatch, ::testing::ValuesIn(dispatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One file outside the scope refuses the whole request: a.mov on the Desktop is fine, b.mov in
// Downloads is not, and neither reaches a port. "studio.nothing" is in the list because the scope
// is checked before the id is recognised; the same unknown id with a Desktop file raises no alert.
TEST_F(Studio, AFileInDownloadsStopsEveryIdWithUnsupportedSelection)
{
    for (const char* id : {"studio.review", "studio.actions", "studio.pixels", "studio.workflow", "studio.nothing"}) {
        // The alerts of earlier rounds remain, so each round expects one more than it found.
        const auto before = alerts().size();
        const QList<QUrl> files{file("a.mov"), file("b.mov", plat::Paths::home() + "/Downloads")};
        studio().open(QString::fromUtf8(id), files);
        EXPECT_TRUE(log.empty()) << id;
        EXPECT_EQ(center->page(), startPage) << id;
        ASSERT_EQ(alerts().size(), before + 1) << id;
        EXPECT_EQ(alerts().back().messageText, "Unsupported selection");
        EXPECT_EQ(alerts().back().informativeText, "This location is outside Quorvantelis’s file access scope.");
    }
}

// Both ids lead to the same page, so the tab is what tells them apart.
TEST_F(Studio, QueueAndHistoryChooseTheClipboardTab)
{
    studio().open(StudioKeys::queue, {});
    EXPECT_EQ(studio().creative.clipboard.tab(), PasteKit::queueTab);
    EXPECT_EQ(center->page(), "Clipboard Studio");
    studio().run(StudioKeys::history);
    EXPECT_EQ(studio().creative.clipboard.tab(), PasteKit::historyTab);
}

// Jobs runs first, so finding "Build" afterwards proves that the workflow id switches the panel
// and does not merely meet a default.
TEST_F(Studio, JobsAndWorkflowChooseTheWorkflowSection)
{
    studio().run(StudioKeys::jobs);
    EXPECT_EQ(studio().workshop.panel(), "Folder rules");
    studio().run(StudioKeys::workflow);
    EXPECT_EQ(studio().workshop.panel(), "Build");
}

TEST_F(Studio, AddingFilesWhileAWorkflowRunsIsRefusedButShowingThePageIsNot)
{
    busy = true;
    // Starts from a panel other than "Build", so the last checks can show that the second call
    // switched it.
    studio().workshop.setPanel(Workshop::resultsPanel);
    studio().open(StudioKeys::workflow, {file("a.png")});
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().back().messageText, "Workflow busy");
    EXPECT_EQ(alerts().back().informativeText, "Finish the current job before adding another selection.");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(center->page(), startPage);

    // Still busy, but there is nothing to attach: the page is shown and the alert count stays at
    // one.
    studio().open(StudioKeys::workflow, {});
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(studio().workshop.panel(), "Build");
    EXPECT_EQ(center->page(), "Workflows");
}

TEST_F(Studio, ASavedWorkflowIsPreparedByItsUpperCaseIdOnly)
{
    const Recipe& social = studio().workshop.recipes().front();
    // The same UUID in lower case finds nothing, so ids are matched as text and not as UUID
    // values. Anything that builds such an id has to keep the case that toolId() produces.
    studio().run(StudioKeys::recipePrefix + plat::uuidString(social.id).toLower());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(center->page(), startPage);
    // A well-formed id that no saved workflow has, such as one left from a removed workflow, is
    // ignored as well.
    studio().run(StudioKeys::recipePrefix + plat::uuidString(QUuid::createUuid()));
    EXPECT_TRUE(log.empty());

    // run() carries no files, so the empty list is attached and the user is asked to choose input.
    studio().run(social.toolId());
    EXPECT_EQ(log, (Log{"select:Social images", "attach:", "choose"}));
    EXPECT_EQ(center->page(), "Workflows");

    log.clear();
    studio().open(social.toolId(), {file("a.png")});
    EXPECT_EQ(log, (Log{"select:Social images", "attach:a.png", "preview"}));
}

TEST_F(Studio, PrepareStopsWhenBusyOrWhenTheSwitchIsRefused)
{
    busy = true;
    studio().prepare(Recipe::examples()[2], {file("a.png")});
    // prepare() shows the page before it refuses. Adding files through "studio.workflow" while
    // busy leaves the page alone and uses a different text.
    EXPECT_EQ(center->page(), "Workflows");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().back().messageText, "Workflow busy");
    EXPECT_EQ(alerts().back().informativeText, "Finish the current job, then try again.");
    EXPECT_TRUE(log.empty());

    // The page has already changed by now, so the log decides this half: the switch is tried once,
    // and neither attach nor preview follows the refusal.
    busy = false;
    selects = false;
    studio().prepare(Recipe::examples()[2], {file("a.png")});
    EXPECT_EQ(log, Log{"select:Client delivery"});
}

TEST_F(Studio, PicksGoToTheFirstWorkflowWhoseOnlyStepIsZip)
{
    studio().start();
    // Drops the "workshopStart" entry, leaving just the calls caused by the picks.
    log.clear();
    // Among the examples, "Collect & zip" alone has Package as ZIP as its only step. The review
    // hands its picks over through the callback the hub installed.
    studio().review.preparePicks({file("a.mov")});
    EXPECT_EQ(log, (Log{"select:Collect & zip", "attach:a.mov", "preview"}));
    EXPECT_EQ(center->page(), "Workflows");
    studio().stop();
}

TEST_F(Studio, WithoutAZipOnlyWorkflowEachPickGetsANewUnsavedSelectedClips)
{
    // This workflow contains the zip step but also a rename, so it must not count as zip-only. As
    // the sole saved workflow, it leaves picksRecipe() without a match.
    Recipe zipAndRename;
    zipAndRename.name = QStringLiteral("Zip and rename");
    zipAndRename.steps = {Recipe::Operation::zip, Recipe::Operation::rename};
    Pref::defaults().set(StudioKeys::recipes,
                         QJsonDocument(QJsonArray{zipAndRename.toJson()}).toJson(QJsonDocument::Compact));
    // A new Center is needed for the hub to load the library just written; the one from SetUp was
    // built before that.
    center = std::make_unique<Center>();
    ASSERT_EQ(studio().workshop.recipes().size(), 1u);
    const Recipe a = studio().picksRecipe();
    const Recipe b = studio().picksRecipe();
    EXPECT_EQ(a.name, "Selected clips");
    EXPECT_EQ(a.ordered(), std::vector<Recipe::Operation>{Recipe::Operation::zip});
    EXPECT_EQ(a.pattern, "{name}-{n}");
    // Two calls in a row give separate recipes with their own ids, not one shared fallback.
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(studio().workshop.recipes().size(), 1u); // not added to the library
}

TEST_F(Studio, StartInstallsTheCallbacksThenStartsTheMixerThenTheLibrary)
{
    MixerKit& mixer = studio().workspace.mixer;
    // Stopped beforehand, so a mixer found running inside workshopStart must have been started by
    // this start().
    mixer.stop();
    // Cleared for the same reason: a callback found there later must come from start().
    studio().ports.shelfPrepare = nullptr;
    bool mixerBeforeLibrary = false, callbacksFirst = false;
    // Takes its readings at the moment the library starts. Checking after start() returned would
    // show that everything happened, but not in which order.
    studio().ports.workshopStart = [&] {
        mixerBeforeLibrary = mixer.running();
        callbacksFirst = studio().ports.shelfPrepare && studio().ports.shelfActions &&
                         studio().ports.shelfTextActions && studio().ports.reviewPreparePicks &&
                         studio().review.preparePicks && studio().workshop.onLibraryChanged &&
                         studio().workshop.onRecipeRemoved;
    };
    studio().start();
    EXPECT_TRUE(mixerBeforeLibrary);
    EXPECT_TRUE(callbacksFirst);
    studio().stop();
}

TEST_F(Studio, StopEndsTheLibraryReviewStudioShelfThenTheMixer)
{
    studio().start();
    MixerKit& mixer = studio().workspace.mixer;
    ASSERT_TRUE(mixer.running());
    // A filled queue gives stop() something to empty, and the resulting queueChanged signal marks
    // the creative part's turn in the log.
    studio().creative.clipboard.setQueue({QStringLiteral("queued")});
    QObject::connect(&studio().review, &MediaReview::playbackStopped, [this] { log.push_back("reviewStop"); });
    QObject::connect(&studio().creative.clipboard, &PasteKit::queueChanged, [this] { log.push_back("creativeStop"); });
    // The mixer has no port that could log its stop. The shelf entry therefore carries the mixer's
    // state: if the mixer ended too early, the text becomes "shelfStop after the mixer" and the
    // comparison fails.
    studio().ports.shelfStop = [&] { log.push_back(mixer.running() ? "shelfStop" : "shelfStop after the mixer"); };
    log.clear();
    studio().stop();
    EXPECT_EQ(log, (Log{"workshopStop", "reviewStop", "creativeStop", "shelfStop"}));
    EXPECT_FALSE(mixer.running());
}

// These ports run the other way: start() fills them in and the shelf calls them to reach the hub.
// Files sent through shelfPrepare go to the current workflow, so no "select:" entry precedes the
// attach.
TEST_F(Studio, TheShelfCallbacksReachTheWorkflowPageAndTheMenus)
{
    studio().start();
    log.clear();
    studio().ports.shelfPrepare({file("a.png")});
    EXPECT_EQ(log, (Log{"attach:a.png", "preview"}));
    EXPECT_EQ(center->page(), "Workflows");
    log.clear();
    studio().ports.shelfActions({file("b.png")});
    studio().ports.shelfTextActions(QStringLiteral("words"));
    EXPECT_EQ(log, (Log{"presentFiles:b.png", "addTextActions:words", "pop:[Selected text]"}));
    studio().stop();
}

TEST_F(Studio, ARemovedWorkflowLosesItsShortcutAndEveryPin)
{
    studio().start();
    const QString id = studio().workshop.recipes().front().toolId();
    center->bindings().assign(Chord{17, Chord::command | Chord::option}, id);
    // Checked before the removal, as is the pin, so that their absence afterwards is the
    // callback's doing.
    ASSERT_TRUE(center->bindings().saved().contains(id));
    center->pin(id);
    ASSERT_TRUE(Center::pinnedIds().contains(id));
    // Calls the callback directly and leaves the recipe in the library, so this covers the cleanup
    // of shortcut and pins alone.
    studio().workshop.onRecipeRemoved(id);
    EXPECT_FALSE(center->bindings().saved().contains(id));
    EXPECT_FALSE(Center::pinnedIds().contains(id));
    studio().stop();
}

// Appending and persisting together count as one change, for example from 4 to 5. Afterwards the
// Center also resolves the new workflow's id as a feature.
TEST_F(Studio, WritingTheLibraryRaisesTheRevisionByOne)
{
    studio().start();
    const int before = center->revision();
    Recipe added;
    added.name = QStringLiteral("Added");
    studio().workshop.append({added});
    studio().workshop.persist();
    EXPECT_EQ(center->revision(), before + 1);
    EXPECT_TRUE(center->feature(added.toolId()).has_value());
    studio().stop();
}

TEST_F(Studio, PreviousIsTheWindowModulesActiveApplication)
{
    auto& workspace = plat::Sim::instance().workspace();
    const auto mail = workspace.launch("com.apple.mail", "Mail");
    workspace.bringToFront(mail);
    plat::Clock::advance(0);
    ASSERT_TRUE(studio().previous().has_value());
    EXPECT_EQ(studio().previous()->bundleIdentifier(), "com.apple.mail");
    studio().run(StudioKeys::selection);
    EXPECT_EQ(log, Log{"selectedText:Mail"});

    // A module built without a Center has no window module to ask, so it reports no previous
    // application and no finder.
    StudioModule alone;
    EXPECT_FALSE(alone.previous().has_value());
    EXPECT_EQ(alone.finder(), nullptr);
    EXPECT_NE(studio().finder(), nullptr);
}

} // namespace

namespace {

// Adds a running Finder with automation granted, which the Finder tool needs to read the
// selection.
class StudioFinder : public Studio {
protected:
    void SetUp() override
    {
        // The scene is set before the base SetUp, so Finder is already running when the Center is
        // built. The port below has to wait until after it, because the base creates the hub that
        // owns the ports.
        plat::scene::plausibleMac(); // Finder running
        Studio::SetUp();
        auto& sim = plat::Sim::instance();
        sim.privacy().setAutomation(QStringLiteral("com.apple.finder"), plat::SimPrivacy::Automation::granted);
        // Logs the folder's own name and returns an empty menu, so the pop that follows is logged
        // as "pop:" without titles.
        studio().ports.emptyFinderMenu = [this](const QUrl& folder) {
            log.push_back("emptyFinderMenu:" + QDir(folder.toLocalFile()).dirName().toStdString());
            return plat::MenuModel();
        };
    }
};

TEST_F(StudioFinder, ASelectionGetsTheFileMenuAndAnEmptyOneTheFoldersMenu)
{
    auto& finder = plat::Sim::instance().finder();
    const QUrl notes = file(QStringLiteral("Notes.txt"));
    finder.openWindow(plat::Paths::desktop(), plat::SimFinder::View::list);
    finder.select({notes.toLocalFile()});
    studio().run(StudioKeys::finder);
    EXPECT_EQ(log, Log{"presentFiles:Notes.txt"});

    log.clear();
    // The window stays open on the Desktop, and with nothing selected its folder becomes the
    // subject of the menu.
    finder.select({});
    studio().run(StudioKeys::finder);
    EXPECT_EQ(log, (Log{"emptyFinderMenu:Desktop", "pop:"}));
    EXPECT_TRUE(alerts().empty());
}

// The scope text is the same as for files handed to open(), but the title is "Finder selection"
// instead of "Unsupported selection", and no menu is built.
TEST_F(StudioFinder, ASelectionOutsideTheScopeIsToldAsFinderSelection)
{
    auto& finder = plat::Sim::instance().finder();
    const QUrl download = file(QStringLiteral("a.zip"), plat::Paths::home() + QStringLiteral("/Downloads"));
    finder.openWindow(plat::Paths::home() + QStringLiteral("/Downloads"), plat::SimFinder::View::list);
    finder.select({download.toLocalFile()});
    studio().run(StudioKeys::finder);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().back().messageText, "Finder selection");
    EXPECT_EQ(alerts().back().informativeText, "This location is outside Quorvantelis’s file access scope.");
}

// Without stand-ins, the hub's shelf ports reach the built shelf: files land on it, and stopping
// the hub empties it.
TEST(StudioHub, TheBuiltShelfTakesTheFilesAndStopsWithTheHub)
{
    const QString path = plat::Paths::home() + QStringLiteral("/Documents/notes.txt");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("notes");
    // Closing flushes the text, so the file is complete on disk before the shelf receives it.
    file.close();
    // Stands alone without a Center and is not started: the shelf ports already work after
    // construction.
    StudioModule hub;
    hub.ports.shelfIngest({QUrl::fromLocalFile(path)});
    ASSERT_EQ(hub.shelf.items().size(), 1);
    hub.stop();
    EXPECT_TRUE(hub.shelf.items().isEmpty());
}

// Without stand-ins, the studio tools reach the screenshot studio: "studio.pixels" opens the
// first file as its working image on its page, the captures meet its Screen Recording check.
TEST(StudioHub, TheStudioToolsReachTheScreenshotStudio)
{
    const QString path = plat::Paths::desktop() + QStringLiteral("/Shot.png");
    // The uneven size makes the image recognisable later, and would expose swapped width and
    // height.
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path, "PNG"));
    Center center;
    StudioModule& hub = center.studio();
    hub.open(StudioKeys::pixels, {QUrl::fromLocalFile(path)});
    testsupport::settle();
    EXPECT_EQ(center.page(), "Screenshot Studio");
    ASSERT_TRUE(hub.creative.source());
    EXPECT_EQ(hub.creative.source()->size(), QSize(64, 40));
    EXPECT_EQ(hub.creative.caption(), "Shot.png");

    for (const QString& id : {StudioKeys::shot, StudioKeys::scroll}) {
        // Cleared in each round, so the message left by the first capture cannot satisfy the check
        // for the second.
        hub.creative.setCaption(QString());
        hub.run(id);
        EXPECT_EQ(hub.creative.caption(), "Check Screen Recording in Permissions.") << id.toStdString();
    }
    // Both captures end at the permission message, so no simulated tool may have been run.
    EXPECT_TRUE(plat::Sim::instance().tools().journal().empty());
}

} // namespace
