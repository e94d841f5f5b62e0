/*
 * Sends AppleScript text and accessibility queries to the simulated Finder and checks its windows,
 * selection, printed files and errors. SetUp grants the permissions and writes a small folder, so
 * each test begins with known files and no refusal from privacy. Statements pass through tell,
 * which addresses them to Finder and runs them. Their effects are then read back from the finder
 * object or from the accessibility tree. Tests that speak of a front window or a selection must
 * first open or select it through finder.
 */
#include "platform/AX.h"
#include "platform/AppleScript.h"
#include "platform/Services.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"
#include "support/FileFixtures.h"
#include "support/Mutator.h"
#include "support/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

namespace fx = testsupport::files;
using plat::SimFinder;
namespace A = plat::AX::Attribute;

class SimFinderTest : public ::testing::Test {
protected:
    // The grants come before any script or tree query, so an error seen in a test comes from the
    // statement itself and not from a missing permission.
    void SetUp() override
    {
        finder = &plat::scene::finder();
        sim().privacy().setAutomation(SimFinder::bundleId, plat::SimPrivacy::Automation::granted);
        sim().privacy().grant(plat::SimPrivacy::Service::accessibility);
        folder = fx::root() + QStringLiteral("/Work");
        // The names are written in an order that matches neither sorting. Finder's own order is
        // expected to ignore case (a, b, C), while the plain listing in the last test puts the
        // capital first (C, a, b).
        for (const char* name : {"b.txt", "a.txt", "C.txt"})
            fx::write(folder + QLatin1Char('/') + QLatin1String(name), "x");
        // This file is on disk but must not appear among the items Finder offers to a script,
        // which the selection test relies on.
        fx::write(folder + QStringLiteral("/.hidden"), "x");
    }

    static plat::Sim& sim() { return plat::Sim::instance(); }
    static plat::AppleScript::Result tell(const QString& statements)
    {
        return plat::AppleScript::run(plat::AppleScript::tell(SimFinder::bundleId, statements));
    }

    SimFinder* finder = nullptr;
    QString folder;
};

TEST_F(SimFinderTest, ItsFoldersAreRealFolders)
{
    EXPECT_TRUE(QFileInfo(finder->desktop()).isDir());
    EXPECT_TRUE(QFileInfo(finder->home() + QStringLiteral("/Documents")).isDir());
    EXPECT_TRUE(finder->app().isValid());
}

TEST_F(SimFinderTest, OpensAWindowOnAQuotedPathWithEscapes)
{
    const QString odd = fx::root() + QStringLiteral("/Say \"hi\" \\ there");
    fx::folder(odd);
    const auto result = tell(QStringLiteral("make new Finder window to (POSIX file ") + plat::AppleScript::quoted(odd) +
                             QStringLiteral(" as alias)\nactivate"));
    ASSERT_TRUE(result.ok()) << result.errorMessage.toStdString();
    // This has to be an ASSERT, because the next check dereferences the pointer.
    ASSERT_NE(finder->front(), nullptr);
    EXPECT_EQ(finder->front()->target, odd);
    EXPECT_TRUE(finder->app().isActive());
}

TEST_F(SimFinderTest, RefusesAMissingFileAndUnknownStatements)
{
    // The two print failures differ. A well-formed statement about a path that does not exist
    // fails with -1700, while an unclosed string is not recognised as a statement at all and gives
    // -1708, the same answer as for quit.
    EXPECT_EQ(tell(QStringLiteral("print (POSIX file \"/no/such\" as alias)")).errorNumber, -1700);
    EXPECT_EQ(tell(QStringLiteral("print (POSIX file \"/no/such as alias)")).errorNumber, -1708) << "never closed";
    EXPECT_EQ(tell(QStringLiteral("quit")).errorNumber, -1708);
    const auto printed = tell(QStringLiteral("print (POSIX file ") + plat::AppleScript::quoted(folder + "/a.txt") +
                              QStringLiteral(" as alias)"));
    EXPECT_TRUE(printed.ok());
    // The list holds exactly one path, which also shows that the refused print statements above
    // left nothing behind.
    EXPECT_EQ(finder->printed(), QStringList{folder + "/a.txt"});
}

TEST_F(SimFinderTest, AnswersNothingWhileFinderDoesNotRun)
{
    // Automation stays granted here, so the error can come only from the process being gone.
    sim().workspace().terminate(finder->app());
    EXPECT_EQ(tell(QStringLiteral("close every Finder window")).errorNumber, plat::AppleScript::procNotFound);
}

TEST_F(SimFinderTest, InvertsTheSelectionOverTheVisibleItems)
{
    // The script reads the target of the front window, so a window must be open before it runs.
    finder->openWindow(folder, SimFinder::View::list);
    finder->select({folder + "/b.txt"});
    // The loop copies every item that is not in the old selection. With b.txt selected out of
    // a.txt, b.txt and C.txt it skips b.txt and collects a.txt and C.txt. The hidden file is not
    // among the window's items, so it is not collected either.
    const auto result = tell(QStringLiteral("set oldSelection to selection\n"
                                            "set newSelection to {}\n"
                                            "repeat with obj in (get items of target of front Finder window)\n"
                                            "    if (contents of obj) is not in oldSelection then set end of "
                                            "newSelection to contents of obj\n"
                                            "end repeat\n"
                                            "set selection to newSelection"));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(finder->selection(), (QStringList{folder + "/a.txt", folder + "/C.txt"}));
}

TEST_F(SimFinderTest, ClosingEveryWindowLeavesTheDesktop)
{
    finder->openWindow(folder);
    finder->openWindow(finder->home());
    EXPECT_EQ(finder->windows().size(), 2u);
    EXPECT_TRUE(tell(QStringLiteral("close every Finder window")).ok());
    EXPECT_TRUE(finder->windows().empty());
    // With no window left the current folder falls back to the desktop, and the tree answers no
    // focused window rather than a stale one.
    EXPECT_EQ(finder->currentFolder(), finder->desktop());
    EXPECT_EQ(plat::AX::application(finder->app().pid()).element(A::focusedWindow), std::nullopt);
}

TEST_F(SimFinderTest, TheTreeShowsWindowsFrontFirstWithTheirDocument)
{
    const auto first = finder->openWindow(folder, SimFinder::View::list);
    // Opened last, so it is in front and heads the window list until focus() below brings the
    // first one forward.
    const auto second = finder->openWindow(finder->home(), SimFinder::View::icon);
    auto& ax = sim().ax();
    const auto app = plat::AX::application(finder->app().pid());
    EXPECT_EQ(app.elements(A::windows), (std::vector{ax.element(second), ax.element(first)}));
    EXPECT_EQ(app.element(A::focusedWindow), ax.element(second));
    finder->focus(first);
    EXPECT_EQ(app.element(A::focusedWindow), ax.element(first));
    // The document is a URL of the folder with a trailing slash, so the slash is added before the
    // conversion.
    EXPECT_EQ(ax.element(first).string(A::document), QUrl::fromLocalFile(folder + "/").toString());
    // Any element of a window names it; a hit test finds the front one.
    const auto row = finder->itemNode(folder + "/a.txt");
    EXPECT_EQ(ax.element(row).element(A::window), ax.element(first));
    plat::AXElement found;
    const QPointF at = SimFinder::centre(row);
    // The point is the middle of a row in the first window, which was focused above. The result
    // must be checked before found is used, because found is filled in by the call.
    ASSERT_EQ(plat::AX::systemWide().elementAt(float(at.x()), float(at.y()), found), plat::AX::success);
    EXPECT_EQ(found.element(A::window), ax.element(first));
}

TEST_F(SimFinderTest, AColumnViewShowsResizableColumnsFromTheHomeFolder)
{
    // Two levels below home, so the view needs three columns, one for each folder on the way.
    const QString inner = finder->home() + QStringLiteral("/Documents/Project");
    fx::write(inner + QStringLiteral("/notes.md"), "x");
    finder->openWindow(inner, SimFinder::View::column);
    const auto columns = finder->columns();
    ASSERT_EQ(columns.size(), 3u); // home, Documents, Project
    auto& ax = sim().ax();
    const plat::AXElement last = ax.element(columns.back());
    bool settable = false;
    EXPECT_EQ(last.isSettable(A::size, settable), plat::AX::success);
    EXPECT_TRUE(settable);
    // The walk goes from the column to its list, the list's visible rows, the row's cell and the
    // cell's children. Every level is asserted before its front() is taken, since an absent or
    // empty answer would make that undefined.
    const auto list = last.elements(A::contents);
    ASSERT_TRUE(list && !list->empty());
    const auto rows = list->front().elements(A::visibleRows);
    ASSERT_TRUE(rows);
    // The innermost folder holds just notes.md, hence one row.
    ASSERT_EQ(rows->size(), 1u);
    const auto cells = rows->front().elements(A::children);
    ASSERT_TRUE(cells && !cells->empty());
    const auto inside = cells->front().elements(A::children);
    ASSERT_TRUE(inside);
    bool named = false;
    // The name may be on any child of the cell, so the results are combined instead of relying on
    // a position.
    for (const auto& child : *inside)
        named |= child.string(A::value) == QStringLiteral("notes.md");
    EXPECT_TRUE(named);
    EXPECT_EQ(last.set(A::size, QSizeF(300, 400)), plat::AX::success);
}

TEST_F(SimFinderTest, ServicesReachTheProviderThroughTheDeclaredTitle)
{
    // Joins the three things it receives into one string, so a single comparison checks message,
    // user data and pasteboard text. The string it returns reaches the caller as the outcome's
    // error, even though the request counts as served.
    struct Provider : plat::Services::Provider {
        std::optional<QString> serve(const QString& message, const plat::Pasteboard& pasteboard,
                                     const QString& userData) override
        {
            got = message + QLatin1Char(' ') + userData + QLatin1Char(' ') + pasteboard.string();
            return QStringLiteral("refused");
        }
        QString got;
    } provider;
    // The declarations are shared by the whole process, so they are saved here and put back at the
    // end. The checks in between use EXPECT, which lets a failed one still reach that clean-up.
    const auto declared = plat::Services::declarations();
    plat::Services::declare({{QStringLiteral("Do It"),
                              QStringLiteral("doIt:userData:error:"),
                              {plat::Pasteboard::textType},
                              QStringLiteral("files.path")}});
    // Declared, but with no provider set and nothing on the pasteboard, the service is not served.
    EXPECT_FALSE(sim().services().choose(QStringLiteral("Do It"), {}).served);
    plat::Services::setProvider(&provider);
    const auto outcome =
        sim().services().choose(QStringLiteral("Do It"), {{{plat::Pasteboard::textType, QByteArray("text")}}});
    EXPECT_TRUE(outcome.served);
    EXPECT_EQ(outcome.error, QStringLiteral("refused"));
    EXPECT_EQ(provider.got, QStringLiteral("doIt:userData:error: files.path text"));
    // The service declares text alone, so an image does not reach the provider.
    EXPECT_FALSE(
        sim().services().choose(QStringLiteral("Do It"), {{{plat::Pasteboard::pngType, QByteArray("png")}}}).served);
    // The provider is a local object and must be unregistered before it goes out of scope.
    plat::Services::setProvider(nullptr);
    plat::Services::declare(declared);
}

TEST_F(SimFinderTest, AnyStatementsGetAnAnswerAndLeaveTheFilesAlone)
{
    // An open window and a selection give the mutated statements something to act on.
    finder->openWindow(folder, SimFinder::View::column);
    finder->select({folder + "/a.txt"});
    const QString quotedPath = plat::AppleScript::quoted(folder + "/a.txt");
    // The seeds are four valid scripts covering retargeting, conditional selection, opening a
    // window and printing. Starting from valid text lets the mutations get past the first word of
    // a statement.
    testsupport::Mutator mutator(
        {("set target of front Finder window to (POSIX file " + quotedPath + " as alias)").toUtf8(),
         ("if (count of Finder windows) is 0 then return\nif (target of front Finder window as alias) is not "
          "(POSIX file " +
          plat::AppleScript::quoted(folder) +
          " as alias) then return\nif (count of selection) is 0 then select "
          "(POSIX file " +
          quotedPath + " as alias)")
             .toUtf8(),
         QByteArray("activate\nif (count of Finder windows) is 0 then make new Finder window"),
         ("print (POSIX file " + quotedPath + " as alias)").toUtf8()},
        7);
    // Mutated bytes need not be valid UTF-8; fromUtf8 replaces the bad ones. Whatever the text,
    // the run must either succeed or carry an error number.
    testsupport::fuzz(mutator, 3000, [&](const QByteArray& bytes) {
        const auto result = tell(QString::fromUtf8(bytes));
        return result.ok() || result.errorNumber.has_value();
    });
    EXPECT_EQ(fx::names(folder), (QStringList{".hidden", "C.txt", "a.txt", "b.txt"}));
}

} // namespace
