#include "FinderFixture.h"

#include "app/Pref.h"
#include "finder/FinderKeys.h"
#include "finder/FinderServices.h"
#include "platform/Clock.h"
#include "platform/LinkScanner.h"
#include "support/Settle.h"

#include <QDir>

namespace {

using namespace findertest;

// Records what the dispatcher hands to the tasks instead of doing their work.
class RecordingModule : public FinderModule {
public:
    struct Call {
        FinderTask task;
        QStringList paths;
    };
    void perform(FinderTask task, const QUrl& folder, Done done) override
    {
        calls.push_back({task, {QDir::cleanPath(folder.toLocalFile())}});
        done(nullptr);
    }
    void perform(FinderTask task, const QList<QUrl>& items, Done done) override
    {
        calls.push_back({task, paths(items)});
        done(failure ? std::make_exception_ptr(FileActionError(failure)) : nullptr);
    }
    std::vector<Call> calls;
    std::optional<QString> failure;
};

std::vector<plat::Pasteboard::Item> fileItems(const QStringList& files)
{
    std::vector<plat::Pasteboard::Item> items;
    for (const QString& file : files)
        items.push_back({{QStringLiteral("public.file-url"), QUrl::fromLocalFile(file).toEncoded()}});
    return items;
}

std::vector<plat::Pasteboard::Item> textItem(const QString& text)
{
    return {{{plat::Pasteboard::textType, text.toUtf8()}}};
}

QStringList alerts()
{
    QStringList shown;
    for (const auto& alert : plat::Sim::instance().dialogs().shown())
        shown.append(alert.alert.messageText + QStringLiteral(": ") + alert.alert.informativeText);
    return shown;
}

class FinderDispatch : public FinderScene {
protected:
    void SetUp() override
    {
        FinderScene::SetUp();
        module.start();
        module.authorize = [this](const QString& id, Feature::Selection selection, std::function<void()> then) {
            gated.append(id);
            EXPECT_EQ(selection, Feature::Selection::held);
            if (gateOpen)
                then();
        };
        module.finderAuthorized = [] { return true; };
    }
    void TearDown() override { module.stop(); }

    plat::SimServices::Outcome send(const QString& message, const QString& userData,
                                    const std::vector<plat::Pasteboard::Item>& items)
    {
        auto outcome = plat::Sim::instance().services().send(message, userData, items);
        testsupport::settle();
        return outcome;
    }

    RecordingModule module;
    QStringList gated;
    bool gateOpen = true;
};

TEST_F(FinderDispatch, TheFileEntryRunsTheTaskOnTheSentFilesOnceTheGateLetsItThrough)
{
    const QString folder = folderWith(QStringLiteral("Sent"), {"a.txt", "b.txt", "c.txt"});
    const QStringList files{folder + "/a.txt", folder + "/b.txt", folder + "/c.txt"};
    gateOpen = false;
    EXPECT_EQ(send(FinderServices::filesMessage, "files.copy", fileItems(files)).error, std::nullopt);
    EXPECT_EQ(gated, QStringList{"files.copy"});
    EXPECT_TRUE(module.calls.empty()) << "nothing runs before the gate opens";

    gateOpen = true;
    send(FinderServices::filesMessage, "files.copy", fileItems(files));
    ASSERT_EQ(module.calls.size(), 1u);
    EXPECT_EQ(module.calls[0].task, FinderTask::copy);
    EXPECT_EQ(module.calls[0].paths, files);
}

struct FileEntryCase {
    const char* name;
    QString userData;
    bool withFiles;
    std::optional<QString> error;
};

class FinderFileEntry : public FinderDispatch, public ::testing::WithParamInterface<FileEntryCase> {};

TEST_P(FinderFileEntry, AnswersTheServicesMenu)
{
    const QString folder = folderWith(QStringLiteral("Sent"), {"a.txt"});
    const auto items = GetParam().withFiles ? fileItems({folder + "/a.txt"}) : textItem("not a file");
    EXPECT_EQ(send(FinderServices::filesMessage, GetParam().userData, items).error, GetParam().error);
    EXPECT_EQ(module.calls.size(), GetParam().error ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinderFileEntry,
    ::testing::Values(FileEntryCase{"known", "files.path", true, std::nullopt},
                      FileEntryCase{"noPrefix", "copy", true, QStringLiteral("Unknown file action.")},
                      FileEntryCase{"noUserData", QString(), true, QStringLiteral("Unknown file action.")},
                      FileEntryCase{"linkEntryId", "files.openURLs", true, QStringLiteral("Unknown file action.")},
                      FileEntryCase{"noFiles", "files.copy", false,
                                    QStringLiteral("Select one or more files in Finder.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinderDispatch, AnItemInDownloadsIsAcceptedByTheEntryAndRefusedByTheDispatcher)
{
    const QString folder = folderWith(QStringLiteral("Downloads"), {"a.txt"});
    EXPECT_EQ(send(FinderServices::filesMessage, "files.copy", fileItems({folder + "/a.txt"})).error, std::nullopt);
    EXPECT_TRUE(module.calls.empty());
    EXPECT_EQ(alerts(), QStringList{"Copy to folder: " + scopeMessage});
}

TEST_F(FinderDispatch, AFolderTaskFromServicesOnOneFileWorksInTheFolderHoldingIt)
{
    const QString folder = folderWith(QStringLiteral("Work"), {"a.txt"});
    module.invokeSelection(FinderTask::newFile, {QUrl::fromLocalFile(folder + "/a.txt")});
    testsupport::settle();
    ASSERT_EQ(module.calls.size(), 1u);
    EXPECT_EQ(module.calls[0].paths, QStringList{folder});
}

TEST_F(FinderDispatch, AFolderTaskUsesOneSelectedFolderOrElseTheFrontWindow)
{
    const QString folder = folderWith(QStringLiteral("Work"), {"Inner/", "b.txt"});
    finder->openWindow(folder);
    plat::Sim::instance().workspace().bringToFront(finder->app());
    finder->select({folder + "/Inner"});
    module.invoke(FinderTask::newFolder, {}, false);
    finder->select({folder + "/Inner", folder + "/b.txt"});
    module.invoke(FinderTask::newFolder, {}, false);
    finder->select({folder + "/Inner"});
    module.invoke(FinderTask::newFolder, {}, true);
    ASSERT_EQ(module.calls.size(), 3u);
    EXPECT_EQ(module.calls[0].paths, QStringList{folder + "/Inner"});
    EXPECT_EQ(module.calls[1].paths, QStringList{folder});
    EXPECT_EQ(module.calls[2].paths, QStringList{folder}) << "a keystroke in Finder acts on the front window";
}

TEST_F(FinderDispatch, AnItemTaskWithoutFinderInFrontAsksWithThePanelAndCancellingDoesNothing)
{
    module.invoke(FinderTask::path, {}, false);
    ASSERT_EQ(plat::Sim::instance().dialogs().openPanels().size(), 1u);
    EXPECT_EQ(plat::Sim::instance().dialogs().openPanels()[0].message, QStringLiteral("Copy path"));
    EXPECT_TRUE(module.calls.empty());
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(FinderDispatch, OnlyShowOriginalAcceptsALinkIntoDownloads)
{
    const QString downloads = folderWith(QStringLiteral("Downloads"), {"target.txt"});
    const QString link = fx::root() + "/link.txt";
    fx::link(link, downloads + "/target.txt");
    module.invoke(FinderTask::original, {QUrl::fromLocalFile(link)}, false);
    module.invoke(FinderTask::path, {QUrl::fromLocalFile(link)}, false);
    ASSERT_EQ(module.calls.size(), 1u);
    EXPECT_EQ(module.calls[0].task, FinderTask::original);
    EXPECT_EQ(alerts(), QStringList{"Copy path: " + scopeMessage});
}

TEST_F(FinderDispatch, ATaskFailureIsShownInOneAlertTitledWithTheTask)
{
    const QString folder = folderWith(QStringLiteral("Work"), {"a.txt"});
    module.failure = QStringLiteral("It broke.");
    module.invoke(FinderTask::checksum, {QUrl::fromLocalFile(folder + "/a.txt")}, false);
    EXPECT_EQ(alerts(), QStringList{"Copy checksum: It broke."});
}

TEST_F(FinderDispatch, ACurrentTaskWithoutFinderInFrontDoesNothingAtAll)
{
    module.invoke(FinderTask::newFile, {}, true);
    EXPECT_TRUE(module.calls.empty());
    EXPECT_TRUE(plat::Sim::instance().appleScript().sent().empty());
}

TEST_F(FinderDispatch, InvertOnTheRootFolderIsRefused)
{
    finder->openWindow(QStringLiteral("/"));
    module.invoke(FinderTask::invert, {}, false);
    EXPECT_EQ(alerts(), QStringList{"Invert selection: Select an ordinary folder."});
}

TEST_F(FinderDispatch, HiddenBringsFinderForwardThenSendsShiftCommandPeriod)
{
    module.invoke(FinderTask::hidden, {}, false);
    plat::Clock::advance(0.5);
    const auto& posted = plat::Sim::instance().events().posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].event.keyCode, 47);
    EXPECT_EQ(posted[0].event.flags, plat::EventFlag::shift | plat::EventFlag::command);
}

// The link entry.

struct LinkCase {
    const char* name;
    QString text;
    QStringList links;
};

class FinderLinkTable : public ::testing::TestWithParam<LinkCase> {};

TEST_P(FinderLinkTable, KeepsWebLinksWithoutCredentialsOnceEach)
{
    FinderModule module;
    module.start();
    plat::Sim::instance().services().send(FinderServices::linksMessage, FinderKeys::filesCopyURLs,
                                          textItem(GetParam().text));
    testsupport::settle();
    const QString copied = plat::Pasteboard::general().string();
    EXPECT_EQ(copied.isEmpty() ? QStringList() : copied.split('\n'), GetParam().links);
    module.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Table, FinderLinkTable,
    ::testing::Values(
        LinkCase{"mixedSchemes",
                 "See https://example.com/a, then http://example.com/a and again https://example.com/a. "
                 "Also ftp://files.example.com/x and https://user@example.com/private.",
                 {"https://example.com/a", "http://example.com/a"}},
        LinkCase{"password", "https://me:secret@example.com/ and https://ok.example.org/", {"https://ok.example.org/"}},
        LinkCase{"bareHost", "Visit www.example.net today.", {"http://www.example.net"}},
        LinkCase{"brackets",
                 "(see https://example.com/wiki/A_(b)) and <https://example.com/x>",
                 {"https://example.com/wiki/A_(b)", "https://example.com/x"}},
        LinkCase{"mailOnly", "Write to me@example.com", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinderDispatch, TextWithoutWebLinksAnswersAndTextlessSelectionsAreIgnored)
{
    EXPECT_EQ(send(FinderServices::linksMessage, FinderKeys::filesOpenURLs, textItem("mailto:a@b.com ftp://x.y")).error,
              QStringLiteral("Select text with web links."));
    EXPECT_EQ(send(FinderServices::linksMessage, FinderKeys::filesOpenURLs, {}).error, std::nullopt);
}

TEST_F(FinderDispatch, ThirtyLinksAreAllCopiedButOpenedOnlyAfterTheLimitAlert)
{
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines.append(QStringLiteral("https://example.com/%1").arg(i));
    send(FinderServices::linksMessage, FinderKeys::filesCopyURLs, textItem(lines.join(' ')));
    EXPECT_EQ(plat::Pasteboard::general().string(), lines.join('\n'));

    send(FinderServices::linksMessage, FinderKeys::filesOpenURLs, textItem(lines.join(' ')));
    EXPECT_EQ(alerts(), QStringList{"Choose at most 25 links at once.: "});
    EXPECT_TRUE(plat::Sim::instance().workspace().openedURLs().isEmpty());

    plat::Sim::instance().dialogs().answerNext(QStringLiteral("Open"));
    send(FinderServices::linksMessage, FinderKeys::filesOpenURLs, textItem(lines.mid(0, 25).join(' ')));
    EXPECT_EQ(plat::Sim::instance().workspace().openedURLs(), lines.mid(0, 25));
    EXPECT_EQ(plat::Sim::instance().dialogs().shown().back().alert.messageText, QStringLiteral("Open these links?"));
}

TEST(FinderLinkScanner, AnyTextGivesAnAnswerWithLinksInsideIt)
{
    const QString seeds[] = {QStringLiteral("a https://x.y/(z) www.q.r b@c.de ftp://u:p@h/ ::// www."),
                             QStringLiteral("(((https://a.b/c)))..,;;www.www.www.")};
    for (const QString& seed : seeds) {
        QString text = seed;
        for (int round = 0; round < 4000; ++round) {
            const int at = int((round * 7919u) % unsigned(text.size() + 1));
            const QChar inserted = seed[(round * 31) % seed.size()];
            text = round % 3 == 0 && !text.isEmpty() ? text.remove(at % text.size(), 1) : text.insert(at, inserted);
            if (text.size() > 400)
                text = text.mid(text.size() / 2);
            for (const auto& match : plat::LinkScanner::scan(text)) {
                ASSERT_GE(match.start, 0);
                ASSERT_LE(match.start + match.length, text.size());
                ASSERT_TRUE(match.url.isValid());
            }
        }
    }
}

// created, launch and the sharing services.

TEST_F(FinderDispatch, CreatedOpensWhenAllowedAndRevealsOtherwise)
{
    const QString folder = folderWith(QStringLiteral("Work"), {"new.txt"});
    const QUrl item = QUrl::fromLocalFile(folder + "/new.txt");
    Pref::set(FinderKeys::autoOpen, true);
    module.families().results.created(item, FinderResults::MayOpen::no);
    EXPECT_EQ(plat::Sim::instance().workspace().revealed().back(), QStringList{item.toLocalFile()});
    module.families().results.created(item, FinderResults::MayOpen::yes);
    Pref::set(FinderKeys::editor, QStringLiteral("/Applications/Editor.app"));
    module.families().results.created(item, FinderResults::MayOpen::yes);
    testsupport::settle();
    using Opened = plat::SimWorkspace::Opened;
    EXPECT_EQ(plat::Sim::instance().workspace().openedFiles(),
              (std::vector<Opened>{{{item.toLocalFile()}, QString()},
                                   {{item.toLocalFile()}, QStringLiteral("/Applications/Editor.app")}}));
}

TEST_F(FinderDispatch, ALaunchTheSystemRefusesIsShownInAnAlert)
{
    plat::Sim::instance().workspace().setOpenFails(QStringLiteral("The application can’t be opened."));
    module.families().results.launch({QUrl::fromLocalFile("/tmp/x")}, QUrl::fromLocalFile("/Applications/Editor.app"));
    testsupport::settle();
    EXPECT_EQ(alerts(), QStringList{"Couldn’t open selection: The application can’t be opened."});
}

TEST_F(FinderDispatch, FilteredServicesLeaveOutTheHiddenOnes)
{
    const QList<QUrl> files{QUrl::fromLocalFile(fx::root() + "/a.txt")};
    const auto titles = [&] {
        QStringList list;
        for (const auto& service : FinderSharingTasks::filteredServices(files))
            list.append(service.title);
        return list;
    };
    EXPECT_EQ(titles(), (QStringList{"AirDrop", "Mail", "Messages"}));
    Pref::set(QStringLiteral("sharing.hideMail"), true);
    EXPECT_EQ(titles(), (QStringList{"AirDrop", "Messages"}));
}

} // namespace
