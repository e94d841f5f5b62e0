/*
 * Tests the About page and the functions that make its identity lines. Those functions are checked
 * directly with fixed values; the page is opened on a started center, its parts are looked up by
 * object name and clicked, and the outcome is read from the center's page or from the simulated
 * workspace, which records opened URLs and revealed files. What the page shows about version,
 * system and guides is set up before it is opened.
 */
#include "shell/AboutQuorvantelisView.h"

#include "platform/Process.h"
#include "shell/ShellFixture.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/TileButton.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// ---- Identity lines --------------------------------------------------------------------------

struct VersionCase {
    const char* name;
    // A QVariant so that a case can pass a missing entry or one of the wrong type. "BuildNotText"
    // gives the number 27, which is treated as missing, so the line reads "Version 1.4" with no
    // build.
    QVariant version;
    QVariant build;
    const char* line;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class VersionLine : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionLine, UsesEachEntryOnlyWhenItIsText)
{
    EXPECT_EQ(AboutQuorvantelis::versionLine(GetParam().version, GetParam().build), QString::fromUtf8(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    About, VersionLine,
    ::testing::Values(VersionCase{"Both", QString("1.4"), QString("27"), "Version 1.4  ·  Build 27"},
                      VersionCase{"VersionOnly", QString("1.4"), QVariant(), "Version 1.4"},
                      VersionCase{"BuildOnly", QVariant(), QString("27"), "Build 27"},
                      VersionCase{"Neither", QVariant(), QVariant(), "Local development build"},
                      VersionCase{"BuildNotText", QString("1.4"), QVariant(27), "Version 1.4"}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST(SystemLine, ShowsThePatchOnlyWhenItIsNotZero)
{
    EXPECT_EQ(AboutQuorvantelis::systemLine(QVersionNumber(26, 0)), "macOS 26.0  ·  Apple silicon (arm64)");
    EXPECT_EQ(AboutQuorvantelis::systemLine(QVersionNumber(26, 0, 1)), "macOS 26.0.1  ·  Apple silicon (arm64)");
    // A patch of 0 is dropped, so 27.2.0 reads "27.2", but a minor of 0 stays, as in "26.0".
    EXPECT_EQ(AboutQuorvantelis::systemLine(QVersionNumber(27, 2, 0)), "macOS 27.2  ·  Apple silicon (arm64)");
}

// ---- The page --------------------------------------------------------------------------------

class AboutPage : public ShellFixture {
protected:
    // A resources folder holding these guides.
    QString guides(const QStringList& files)
    {
        // Holds just the guides named, so a test makes one missing by leaving it out. The tests
        // call this before open().
        const QString folder = testsupport::FreshWorld::home() + QStringLiteral("/share");
        QDir().mkpath(folder);
        for (const QString& file : files) {
            QFile guide(QDir(folder).filePath(file + QStringLiteral(".md")));
            EXPECT_TRUE(guide.open(QIODevice::WriteOnly));
            guide.write("# Guide\n");
        }
        plat::Process::setResourceFolder(folder);
        return folder;
    }

    void open()
    {
        // The center must exist first, as the view is built from a reference to it.
        startCenter();
        show(new AboutQuorvantelisView(*center));
    }

    TileButton* guide(const QString& file) const { return child<TileButton>(AboutQuorvantelisView::guideName(file)); }
    // The simulated workspace shared by the process, where clicks on the page leave their traces.
    plat::SimWorkspace& workspace = plat::Sim::instance().workspace();
};

TEST_F(AboutPage, IdentifiesThisCopy)
{
    plat::Process::setInfo(QVariantMap{{"CFBundleShortVersionString", "1.4"}, {"CFBundleVersion", "27"}});
    plat::Process::setSystemVersion(QVersionNumber(26, 0, 1));
    open();
    EXPECT_EQ(child<QLabel>(AboutQuorvantelisView::versionName)->text(), "Version 1.4  ·  Build 27");
    EXPECT_EQ(child<QLabel>(AboutQuorvantelisView::systemName)->text(), "macOS 26.0.1  ·  Apple silicon (arm64)");

    auto* reveal = child<SoftButton>(AboutQuorvantelisView::revealName);
    EXPECT_EQ(reveal->toolTip(), "Reveal this copy of Quorvantelis in Finder");
    QTest::mouseClick(reveal, Qt::LeftButton);
    ASSERT_EQ(workspace.revealed().size(), 1u);
    // One reveal of one path: the running executable, so Finder shows this copy and not another
    // installed one.
    EXPECT_EQ(workspace.revealed()[0], QStringList{plat::Process::executablePath()});
}

TEST_F(AboutPage, TipsLeadToTheirPages)
{
    open();
    for (const char* page : {"Audio", "Context Actions", "Pinned", "Shortcuts"}) {
        auto* tip = child<TileButton>(AboutQuorvantelisView::tipName(page));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->toolTip(), QStringLiteral("Open ") + page);
        EXPECT_EQ(tip->accessibleDescription(), QStringLiteral("Opens ") + page);
        // Clicking changes the center's page while the About view stays in place, so the next tip
        // can be looked up and clicked without opening it again.
        QTest::mouseClick(tip, Qt::LeftButton);
        EXPECT_EQ(center->page(), page);
    }
}

TEST_F(AboutPage, ReviewPermissionsOpensThePermissionsPageWithAFreshCheck)
{
    open();
    const auto before = center->lastChecked();
    // Moves the simulated clock on, since a second check at the same instant would carry the same
    // time and could not be told from the first.
    plat::Clock::advance(5);
    QTest::mouseClick(child<PlainButton>(AboutQuorvantelisView::privacyLinkName), Qt::LeftButton);
    EXPECT_EQ(center->page(), "Permissions");
    ASSERT_TRUE(center->lastChecked().has_value());
    EXPECT_NE(center->lastChecked(), before);
}

TEST_F(AboutPage, QuickLookTipFollowsTheMuteSetting)
{
    open();
    // The label is held across the change of setting below, so the view has to update this same
    // label and do it at once: no events are processed in between.
    auto* detail = child<TileButton>(AboutQuorvantelisView::tipName("Audio"))
                       ->findChild<TextBlock*>(AboutQuorvantelisView::tipDetailName);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->text(), "Mute Quick Look is on. Select a video in Finder and press Space.");
    Pref::set("audio.preview", false);
    EXPECT_EQ(detail->text(), "Turn on Mute Quick Look in Audio, then select a video in Finder and press Space.");
}

TEST_F(AboutPage, AMissingGuideDisablesOnlyItsTile)
{
    // "Windows" is left out on purpose; the other guides are there to show that they stay usable.
    const QString folder = guides({"Studio", "README", "Finder", "Capture"});
    open();
    TileButton* windows = guide("Windows");
    EXPECT_FALSE(windows->isEnabled());
    EXPECT_EQ(windows->toolTip(), "Guide unavailable in this build");
    // A click on the disabled tile must open nothing, not even a path that does not exist.
    QTest::mouseClick(windows, Qt::LeftButton);
    EXPECT_TRUE(workspace.openedURLs().isEmpty());

    TileButton* readme = guide("README");
    EXPECT_TRUE(readme->isEnabled());
    EXPECT_EQ(readme->toolTip(), "Open README.md");
    QTest::mouseClick(readme, Qt::LeftButton);
    EXPECT_EQ(workspace.openedURLs(), QStringList{QUrl::fromLocalFile(QDir(folder).filePath("README.md")).toString()});
}

TEST_F(AboutPage, AGuideThatCannotBeOpenedIsShownInFinder)
{
    const QString folder = guides({"Finder"});
    // Makes opening any file URL fail, though the guide itself exists, which leaves the page to
    // fall back on revealing it.
    workspace.refuseURLs(QStringLiteral("file:"));
    open();
    QTest::mouseClick(guide("Finder"), Qt::LeftButton);
    ASSERT_EQ(workspace.revealed().size(), 1u);
    EXPECT_EQ(workspace.revealed()[0], QStringList{QDir(folder).filePath("Finder.md")});
}

TEST_F(AboutPage, EveryGuideShipsWithTheBuild)
{
    // Needs no page: an empty path stands for a guide that was not found, and the message names
    // it.
    for (const AboutQuorvantelis::Guide& each : AboutQuorvantelis::guides())
        EXPECT_FALSE(AboutQuorvantelis::guidePath(each).isEmpty()) << each.file.toStdString();
}

} // namespace
