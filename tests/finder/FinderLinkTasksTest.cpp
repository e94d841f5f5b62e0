// The app, repository and link tasks: App Store pages and links, the Git root, GitHub pages,
// symbolic links beside items and the targets of links and aliases.

#include "FinderFixture.h"

#include "platform/FileMeta.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"

#include <QFile>

#include <cstring>
#include <sys/xattr.h>

namespace {

using namespace findertest;

// Runs the tasks that start from an item and look up something tied to it: a store id in the app's
// metadata, the Git repository around a file, or the target of a link. Results are read from the
// opened URLs, the pasteboard or the revealed paths. Several tests run more than one task in the
// same scene, and the opened and revealed lists keep growing meanwhile, so later checks look at
// the last entry or at the count. An unchanged count after a failure means that the failed run
// added nothing.
const QString id40 = QStringLiteral("0123456789abcdef0123456789abcdef01234567");

class FinderLinkTasks : public FinderTaskScene {
protected:
    // An installed application with an App Store id, or none; its local path.
    static QString app(const QString& bundleId, const QString& name, std::optional<quint64> storeId = std::nullopt)
    {
        // The result of install goes through Paths::local to give the path that the tasks and the
        // metadata calls below work on.
        const QString path = plat::Paths::local(workspace().install(bundleId, name));
        if (storeId)
            plat::FileMeta::setAppStoreId(path, storeId);
        return path;
    }
    static QString pasteboardText() { return plat::Pasteboard::general().string(); }
    // Gives the paths of the latest reveal call. With no reveal yet it returns an empty list,
    // because back() on an empty container is undefined.
    static QStringList lastRevealed()
    {
        const auto& revealed = workspace().revealed();
        return revealed.empty() ? QStringList() : revealed.back();
    }
};

// The same two apps are passed in both orders. With Notes Pro first its page opens; with Sample
// first there is no id to use, so a search by name opens instead, and the id of the second app
// plays no part.
TEST_F(FinderLinkTasks, FindOnTheAppStoreOpensOnlyTheFirstAppsPage)
{
    const QString notes = app("com.example.notes", "Notes Pro", 1234567890);
    const QString sample = app("com.example.sample", "Sample");
    EXPECT_EQ(onItems(FinderTask::appStore, {notes, sample}).failure, QString());
    EXPECT_EQ(workspace().openedURLs(), QStringList{"https://apps.apple.com/app/id1234567890"});

    EXPECT_EQ(onItems(FinderTask::appStore, {sample, notes}).failure, QString());
    EXPECT_EQ(workspace().openedURLs().back(), "macappstore://apps.apple.com/search?term=Sample")
        << "an app without a store id is searched for by its name";
}

// The store id is the text of the app's metadata: any decimal number that fits 64 bits makes a page.
TEST_F(FinderLinkTasks, EveryDecimalStoreIdThatFits64BitsMakesThePage)
{
    // The limits lie at the ends of an unsigned 64-bit number: 18446744073709551615 is the largest
    // that fits, and one more is refused. Zero is a valid id and must not be taken for a missing
    // one. A sign, a trailing letter or a leading space makes the text unusable.
    const struct {
        const char* stored;
        const char* link; // empty: the app has no store id
    } cases[] = {{"0", "https://apps.apple.com/app/id0"},
                 {"42", "https://apps.apple.com/app/id42"},
                 {"18446744073709551615", "https://apps.apple.com/app/id18446744073709551615"},
                 {"18446744073709551616", ""},
                 {"-5", ""},
                 {"12a", ""},
                 {" 7", ""},
                 {"", ""}};
    int n = 0;
    // Each case gets its own app, numbered by n, so no id is left over from the case before. The
    // attribute is written directly as text because app() takes a number and couldn't store values
    // such as "12a". Its length comes from strlen, so no closing zero byte is stored.
    for (const auto& c : cases) {
        const QString path = app(QString("com.example.app%1").arg(n), QString("App %1").arg(n));
        ++n;
        ::lsetxattr(QFile::encodeName(path).constData(), "user.quorva.appStoreId", c.stored, std::strlen(c.stored), 0);
        const QString failure = onItems(FinderTask::appStoreLink, {path}).failure;
        // Tests the first character of the link: an empty link selects the branch that expects the
        // failure message.
        if (*c.link) {
            EXPECT_EQ(failure, QString()) << c.stored;
            EXPECT_EQ(pasteboardText(), c.link) << c.stored;
        } else {
            EXPECT_EQ(failure, "This app doesn't expose an App Store ID. Try Find on the App Store.") << c.stored;
        }
    }
}

// The first item is an app with a store id, and its page alone would open. The text file after it
// still stops the task, so the whole selection is checked before anything opens.
TEST_F(FinderLinkTasks, AnItemThatIsNoAppEndsTheTaskBeforeAnythingOpens)
{
    const QString notes = app("com.example.notes", "Notes Pro", 42);
    const QString folder = folderWith("Stuff", {"readme.txt"});
    EXPECT_EQ(onItems(FinderTask::appStore, {notes, folder + "/readme.txt"}).failure, "Select app bundles.");
    EXPECT_TRUE(workspace().openedURLs().isEmpty());
}

TEST_F(FinderLinkTasks, CopyAppStoreLinkCopiesEveryPageAndFailsForAnAppWithoutAStoreId)
{
    const QString one = app("com.example.one", "One", 11);
    const QString two = app("com.example.two", "Two", 22);
    EXPECT_EQ(onItems(FinderTask::appStoreLink, {one, two}).failure, QString());
    EXPECT_EQ(pasteboardText(), "https://apps.apple.com/app/id11\nhttps://apps.apple.com/app/id22");

    const QString plain = app("com.example.plain", "Plain Tool");
    EXPECT_EQ(onItems(FinderTask::appStoreLink, {one, plain}).failure,
              "This app doesn't expose an App Store ID. Try Find on the App Store.");
    // Still the two links of the first run. App One has an id, yet its link was not written alone,
    // so the pasteboard is set once all items have given a link.
    EXPECT_EQ(pasteboardText(), "https://apps.apple.com/app/id11\nhttps://apps.apple.com/app/id22");
    EXPECT_TRUE(workspace().openedURLs().isEmpty());

    // The app refused a link above still works here, since this task falls back to a search by
    // name.
    EXPECT_EQ(onItems(FinderTask::appStore, {plain}).failure, QString());
    EXPECT_EQ(workspace().openedURLs(), QStringList{"macappstore://apps.apple.com/search?term=Plain Tool"});
}

TEST_F(FinderLinkTasks, RevealGitRootAndOpenOnGitHubUseOnlyTheFirstItem)
{
    const QString repo = folderWith("tools", {"src/", "other.txt"});
    fx::write(repo + "/.git/config", "[remote \"origin\"]\n\turl = git@github.com:acme/tools.git\n");
    // HEAD names a branch, and the branch file below holds the commit id. The expected GitHub link
    // contains that id and not "main", so both steps have to be followed.
    fx::write(repo + "/.git/HEAD", "ref: refs/heads/main\n");
    fx::write(repo + "/.git/refs/heads/main", (id40 + "\n").toUtf8());
    fx::write(repo + "/src/main.c", "int main;");
    const QString elsewhere = folderWith("plain", {"x.txt"});

    EXPECT_EQ(onItems(FinderTask::git, {repo + "/src/main.c", elsewhere + "/x.txt"}).failure, QString());
    // The file lies in src, two levels below the folder that holds it all, yet the folder with
    // .git is opened: the search goes upwards from the item.
    EXPECT_EQ(workspace().openedURLs(), QStringList{QUrl::fromLocalFile(repo).toString()});

    EXPECT_EQ(onItems(FinderTask::github, {repo + "/src/main.c", elsewhere + "/x.txt"}).failure, QString());
    EXPECT_EQ(workspace().openedURLs().back(), "https://github.com/acme/tools/blob/" + id40 + "/src/main.c");

    // The repository is now second and doesn't help: the first item decides, and it lies outside
    // any repository. The count of two below is one URL from each of the successful runs.
    EXPECT_EQ(onItems(FinderTask::git, {elsewhere + "/x.txt", repo}).failure, "Couldn't locate a Git repository here.");
    EXPECT_EQ(workspace().openedURLs().size(), 2);
}

TEST_F(FinderLinkTasks, MakeSymbolicLinkTwiceGivesTheNextUnusedNameAndRevealsTheLinks)
{
    const QString folder = folderWith("Links", {"a.txt", "b.txt"});
    EXPECT_EQ(onItems(FinderTask::symlink, {folder + "/a.txt", folder + "/b.txt"}).failure, QString());
    EXPECT_EQ(lastRevealed(), (QStringList{folder + "/a.txt link", folder + "/b.txt link"}));
    EXPECT_EQ(onItems(FinderTask::symlink, {folder + "/a.txt"}).failure, QString());
    // "a.txt link" counts "txt link" as its extension, so the number goes before the dot.
    EXPECT_EQ(lastRevealed(), QStringList{folder + "/a 2.txt link"});
    EXPECT_EQ(fx::kind(folder + "/a 2.txt link"), "link");
    // The numbered link points at a.txt itself and not at the link made before it.
    EXPECT_EQ(QFile::symLinkTarget(folder + "/a 2.txt link"), folder + "/a.txt");
    // Reads through the first link to the text that folderWith put in a.txt, so the second run has
    // neither replaced nor broken it.
    EXPECT_EQ(fx::read(folder + "/a.txt link"), "x");
}

// The lock is on the folder and not on b.txt, because making a link beside b.txt changes the
// folder. The link beside a.txt is already made by then and is not taken back, but revealing waits
// for a full success.
TEST_F(FinderLinkTasks, AFailedLinkEndsTheTaskAndKeepsTheLinksMadeBefore)
{
    const QString folder = folderWith("Links", {"a.txt"});
    const QString locked = folderWith("Locked", {"b.txt"});
    plat::FileMeta::setLocked(locked, true);
    const Outcome outcome = onItems(FinderTask::symlink, {folder + "/a.txt", locked + "/b.txt"});
    EXPECT_FALSE(outcome.failure.isEmpty());
    EXPECT_EQ(fx::kind(folder + "/a.txt link"), "link");
    EXPECT_EQ(fx::names(locked), QStringList{"b.txt"});
    EXPECT_TRUE(workspace().revealed().empty());
}

TEST_F(FinderLinkTasks, RevealLinkTargetFollowsLinksAndAliases)
{
    const QString folder = folderWith("Targets", {"real.txt", "Deep/", "plain.txt"});
    fx::link(folder + "/to real", folder + "/real.txt");
    // An alias here is an ordinary file with alias metadata, so the file is written first and then
    // given its target.
    fx::write(folder + "/deep alias");
    plat::FileMeta::setAlias(folder + "/deep alias", folder + "/Deep");
    EXPECT_EQ(onItems(FinderTask::original, {folder + "/to real", folder + "/deep alias"}).failure, QString());
    EXPECT_EQ(lastRevealed(), (QStringList{folder + "/real.txt", folder + "/Deep"}));

    EXPECT_EQ(onItems(FinderTask::original, {folder + "/to real", folder + "/plain.txt"}).failure,
              "Select a symbolic link or Finder alias.");
    // The first item of the failed run is a good link, yet its target wasn't revealed: the count
    // is still one, from the run before.
    EXPECT_EQ(workspace().revealed().size(), 1u);

    // Points the alias at a path that doesn't exist. The message names the alias that was selected
    // and not the missing target.
    plat::FileMeta::setAlias(folder + "/deep alias", folder + "/Gone");
    EXPECT_EQ(onItems(FinderTask::original, {folder + "/deep alias"}).failure,
              "The file “deep alias” couldn’t be opened because there is no such file.");
}

// The link itself lies in an ordinary folder and its target under Downloads, so the refusal
// depends on where the link leads.
TEST_F(FinderLinkTasks, ALinkIntoADownloadsFolderIsRefusedAndNothingIsRevealed)
{
    const QString folder = folderWith("Targets", {});
    fx::write(plat::Paths::downloads() + "/secret.txt", "s");
    fx::link(folder + "/to secret", plat::Paths::downloads() + "/secret.txt");
    EXPECT_EQ(onItems(FinderTask::original, {folder + "/to secret"}).failure, scopeMessage);
    EXPECT_TRUE(workspace().revealed().empty());
}

} // namespace
