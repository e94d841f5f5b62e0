/*
 * Checks how QVFiles::gitRoot finds a working copy and how QVFiles::githubURL turns a path in it
 * into a link at a fixed commit. The tests write the Git folder's files by hand and run no git
 * command, which lets them give malformed ones too. A link needs a GitHub remote from the config
 * and a commit reached from HEAD, directly or through a loose or packed reference. The refusal
 * table breaks one of these at a time, and a closing fuzz test mutates the files at random.
 */
#include "QVFilesFixture.h"
#include "finder/QVFiles.h"
#include "support/Mutator.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace qvfiles;

// Commit ids in the two lengths Git uses: 40 hex digits for SHA-1 and 64 for SHA-256.
const QString id40 = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
const QString id64 = QStringLiteral("89abcdef0123456789abcdef0123456789abcdef0123456789abcdef01234567");

// Puts the remote between two other sections, so a reader has to keep track of which section a
// line belongs to.
QByteArray origin(const QByteArray& url)
{
    return "[core]\n\trepositoryformatversion = 0\n[remote \"origin\"]\n\turl = " + url +
           "\n\tfetch = +refs/heads/*:refs/remotes/origin/*\n[branch \"main\"]\n\tremote = origin\n";
}

// A working copy with a file src/main.c, a Git folder with `config` and `HEAD`, and refs as given.
QString makeRepo(const QString& at, const QByteArray& config, const QByteArray& head = "ref: refs/heads/main\n")
{
    fx::write(at + "/src/main.c", "int main;");
    fx::write(at + "/.git/config", config);
    fx::write(at + "/.git/HEAD", head);
    // The folder is left empty: HEAD names a branch that has no commit until a test writes its
    // reference.
    fx::folder(at + "/.git/refs/heads");
    return at;
}

// Compares the fully encoded form, because the default text of a QUrl may show escapes such as %20
// decoded.
QString link(const QString& item)
{
    return QVFiles::githubURL(url(item)).toString(QUrl::FullyEncoded);
}

// A file is linked with "blob" and a folder with "tree", and the root has no path after the
// commit. The remote is in ssh's short form, so the host and ".git" have to be taken apart to
// build the https address.
TEST(QVFilesGit, LinksAFileAndTheRootAtTheBranchsCommit)
{
    const QString repo = makeRepo(fx::root() + "/tools", origin("git@github.com:acme/tools.git"));
    fx::write(repo + "/.git/refs/heads/main", (id40 + "\n").toUtf8());
    EXPECT_EQ(link(repo + "/src/main.c"), "https://github.com/acme/tools/blob/" + id40 + "/src/main.c");
    EXPECT_EQ(link(repo + "/src"), "https://github.com/acme/tools/tree/" + id40 + "/src");
    EXPECT_EQ(link(repo), "https://github.com/acme/tools/tree/" + id40);
    EXPECT_EQ(QVFiles::gitRoot(url(repo + "/src/main.c")), url(repo));
    EXPECT_EQ(QVFiles::gitRoot(url(repo)), url(repo));
}

TEST(QVFilesGit, EncodesEachNameAsAPathComponent)
{
    const QString repo = makeRepo(fx::root() + "/r", origin("https://github.com/acme/site"));
    // Written without a line break at the end, unlike the test above; both forms of a reference
    // file must be read.
    fx::write(repo + "/.git/refs/heads/main", id40.toUtf8());
    // A bare "#" or "?" would end the path in a URL and cut the link short. They become %23 and
    // %3F and the space becomes %20, while the slash between folder and file stays.
    fx::write(repo + "/docs/a b#c?.md");
    EXPECT_EQ(link(repo + "/docs/a b#c?.md"), "https://github.com/acme/site/blob/" + id40 + "/docs/a%20b%23c%3F.md");
}

TEST(QVFilesGit, FindsTheCommitInPackedRefsAndNeverAPeeledLine)
{
    const QString repo = makeRepo(fx::root() + "/r", origin("ssh://git@github.com/acme/tools.git"));
    const QString peeled = QString(40, 'f');
    // There is no loose reference here, so the commit must come from this file. A line starting
    // with "^" gives the commit behind a tag and has no name of its own. It stands right after
    // main's line, where a careless reader would take its id for main's.
    fx::write(repo + "/.git/packed-refs", ("# pack-refs with: peeled fully-peeled sorted\n" + id40 +
                                           " refs/heads/main\n^" + peeled + "\n" + peeled + " refs/tags/v1\n")
                                              .toUtf8());
    EXPECT_EQ(link(repo + "/src/main.c"), "https://github.com/acme/tools/blob/" + id40 + "/src/main.c");
}

TEST(QVFilesGit, ADetachedHeadNamesItsCommitOfEitherLength)
{
    for (const QString& id : {id40, id64}) {
        // The length goes into the folder name, r40 and r64, so the two repositories stay apart.
        const QString repo = makeRepo(fx::root() + "/r" + QString::number(id.size()),
                                      origin("https://github.com/acme/tools.git"), (id + "\n").toUtf8());
        EXPECT_EQ(link(repo + "/src/main.c"), "https://github.com/acme/tools/blob/" + id + "/src/main.c");
    }
}

TEST(QVFilesGit, TakesUpstreamWhenOriginIsElsewhere)
{
    // origin is a valid remote but on another host, so the search must go on to upstream. That
    // section is also written differently: spaces for the tab, none around "=", and no ".git".
    const QString repo = makeRepo(fx::root() + "/fork", origin("https://gitlab.com/me/tools.git") +
                                                            "[remote \"upstream\"]\n  url=git@github.com:acme/tools\n");
    fx::write(repo + "/.git/refs/heads/main", id40.toUtf8());
    EXPECT_EQ(link(repo + "/src/main.c"), "https://github.com/acme/tools/blob/" + id40 + "/src/main.c");
}

// One broken repository and the message it must give. Apart from the flaw under test, a case
// should be valid, or another refusal could hide the one that is meant.
struct GitRefusal {
    const char* name;
    QByteArray config;
    QByteArray head;
    QByteArray mainRef; // empty: no loose reference
    QString message;
};

void PrintTo(const GitRefusal& c, std::ostream* os)
{
    *os << c.name;
}

class QVFilesGitRefuses : public ::testing::TestWithParam<GitRefusal> {};

TEST_P(QVFilesGitRefuses, WithItsMessage)
{
    const GitRefusal& c = GetParam();
    const QString repo = makeRepo(fx::root() + "/r", c.config, c.head);
    // An empty reference is left unwritten, since a file without contents would be a different
    // case from a branch without commits.
    if (!c.mainRef.isEmpty())
        fx::write(repo + "/.git/refs/heads/main", c.mainRef);
    fx::write(fx::root() + "/secret", id40.toUtf8()); // what a ".." reference could reach
    EXPECT_EQ(refusal([&] { QVFiles::githubURL(url(repo + "/src/main.c")); }), c.message);
}

const QString noRemote = QStringLiteral("No GitHub origin or upstream found.");
const QString noCommit = QStringLiteral("Commit the repository before sharing this path.");
// Used by the cases whose flaw is not in HEAD.
const QByteArray ref = "ref: refs/heads/main\n";

// The cases for the remote carry a full commit id, so the remote alone can be the reason. In the
// last case the path starts in r/.git/refs/heads and its four ".." lead through refs, .git and r
// to the root, where the file "secret" holds a well-formed id. If the reference were followed
// there, a link would come out instead of the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, QVFilesGitRefuses,
    ::testing::Values(
        GitRefusal{"no_commits_yet", origin("git@github.com:acme/tools.git"), ref, {}, noCommit},
        GitRefusal{"short_id", origin("git@github.com:acme/tools.git"), ref, "0123abc\n", noCommit},
        GitRefusal{"other_host", origin("https://gitlab.com/acme/tools.git"), ref, id40.toUtf8(), noRemote},
        GitRefusal{"no_remote", "[core]\n\tbare = false\n", ref, id40.toUtf8(), noRemote},
        GitRefusal{"trailing_slash", origin("https://github.com/acme/tools/"), ref, id40.toUtf8(), noRemote},
        GitRefusal{"dot_dot_repository", origin("https://github.com/acme/.."), ref, id40.toUtf8(), noRemote},
        GitRefusal{"three_names", origin("https://github.com/acme/tools/x"), ref, id40.toUtf8(), noRemote},
        GitRefusal{"url_outside_remote", "[core]\n url = git@github.com:acme/tools\n", ref, id40.toUtf8(), noRemote},
        GitRefusal{"reference_leaving_git_folder",
                   origin("git@github.com:acme/tools.git"),
                   "ref: refs/heads/../../../../secret\n",
                   {},
                   "Invalid Git reference."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QVFilesGit, RefusesWhatIsNoWorkingCopyOfItsOwn)
{
    const QString root = fx::root();
    fx::write(root + "/plain/file.txt");
    EXPECT_EQ(refusal([&] { QVFiles::gitRoot(url(root + "/plain/file.txt")); }),
              "Couldn't locate a Git repository here.");
    // A linked worktree or submodule: ".git" is a file.
    fx::write(root + "/worktree/.git", "gitdir: /elsewhere\n");
    fx::write(root + "/worktree/a.txt");
    // The folder still counts as a root, but no link can be made, because the config is looked for
    // inside ".git" and that is a file here.
    EXPECT_EQ(QVFiles::gitRoot(url(root + "/worktree/a.txt")), url(root + "/worktree"));
    EXPECT_EQ(refusal([&] { QVFiles::githubURL(url(root + "/worktree/a.txt")); }), "Choose a regular folder.");
    // Complete enough to get past the remote check, so the refusal comes from its place under
    // Downloads.
    const QString inDownloads = makeRepo(root + "/Downloads/repo", origin("git@github.com:acme/tools.git"));
    EXPECT_EQ(refusal([&] { QVFiles::githubURL(url(inDownloads + "/src/main.c")); }), scopeMessage);
}

// The repository's files are outside data: any config, HEAD and packed-refs give a link or a
// refusal, and the files stay as they were.
TEST(QVFilesGit, AnyRepositoryFilesGiveALinkOrARefusal)
{
    const QString repo = makeRepo(fx::root() + "/fuzz", origin("git@github.com:acme/tools.git"));
    const QString files[] = {repo + "/.git/config", repo + "/.git/HEAD", repo + "/.git/packed-refs"};
    // The starting texts cover the three kinds of file, and any of them may land in any file, so a
    // config can turn up where HEAD belongs.
    testsupport::Mutator mutator({origin("git@github.com:acme/tools.git"),
                                  origin("https://github.com/a-b/c.d.git") + "[remote \"upstream\"]\nurl=x\n",
                                  "ref: refs/heads/main\n", (id40 + "\n").toUtf8(),
                                  (id40 + " refs/heads/main\n^" + id40 + "\n").toUtf8()},
                                 20);
    int round = 0;
    testsupport::fuzz(mutator, 2500, [&](const QByteArray& input) {
        // Takes the files in turn: rounds 0, 1 and 2 change config, HEAD and packed-refs, and
        // round 3 is back at config. The other two keep their last mutation, so broken files also
        // meet in combination.
        const QString target = files[round++ % 3];
        QFile::remove(target);
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            return false;
        file.close();
        // The two known refusals are accepted outcomes. Any other exception leaves the lambda
        // uncaught by it, and a link must be valid and lead to GitHub.
        try {
            const QUrl linked = QVFiles::githubURL(url(repo + "/src/main.c"));
            if (!linked.isValid() || !linked.toString().startsWith("https://github.com/"))
                return false;
        } catch (const FileActionError&) {
        } catch (const plat::FileError&) {
        }
        // Reading must not alter the file: it still holds exactly the bytes written above.
        return fx::read(target) == input;
    });
}

} // namespace
