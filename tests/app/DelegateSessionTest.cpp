// The session HUD follows keep awake and the Quick Look mute through every settings change.

#include "app/Center.h"
#include "app/Pref.h"
#include "app/QuorvaDelegate.h"
#include "platform/Clock.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Runs a delegate in the background and reads the island it exposes, which holds at most one
// session and one notice lying over it.
class DelegateSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = std::make_unique<Center>();
        delegate = std::make_unique<QuorvaDelegate>(*center);
        delegate->didFinishLaunching({QStringLiteral("quorvantelis"), QStringLiteral("--background")});
        plat::Clock::advance(0);
    }
    // Runs the next turn as well, so the island has reacted to the setting by the time this
    // returns.
    void set(const char* key, const QVariant& value)
    {
        Pref::set(QString::fromLatin1(key), value);
        plat::Clock::advance(0);
    }
    QString shownTitle() const
    {
        // The notice wins while there is one, then the session; with neither, the title is an
        // empty string.
        const Island& island = delegate->island();
        return island.notice ? island.notice->title : island.session ? island.session->title : QString();
    }
    void TearDown() override
    {
        delegate.reset();
        center.reset();
    }

    std::unique_ptr<Center> center;
    std::unique_ptr<QuorvaDelegate> delegate;
};

TEST_F(DelegateSession, KeepAwakeShowsItsSessionAndStopEndsItWithANotice)
{
    set("tools.duration", QStringLiteral("1 hour"));
    set("tools.awake", true);
    ASSERT_TRUE(delegate->island().session.has_value());
    EXPECT_EQ(delegate->island().session->title, QStringLiteral("Keep awake"));
    EXPECT_EQ(delegate->island().session->detail, QStringLiteral("1 hour"));

    // Pressing the session's action has to switch the setting itself off, not just clear the
    // island.
    delegate->island().actionPressed();
    plat::Clock::advance(0);
    EXPECT_FALSE(Pref::defaults().boolean(QStringLiteral("tools.awake")));
    ASSERT_TRUE(delegate->island().notice.has_value());
    EXPECT_EQ(delegate->island().notice->title, QStringLiteral("Sleep allowed"));
    EXPECT_EQ(delegate->island().notice->detail, QStringLiteral("Keep awake ended"));
    // Nothing is left beneath the notice, so no session can come back when it expires.
    EXPECT_FALSE(delegate->island().session.has_value());
}

TEST_F(DelegateSession, MuteNoticeOverTheSessionGivesWayToItAfterItsTime)
{
    set("tools.awake", true);
    set("audio.preview", false); // registered on
    ASSERT_TRUE(delegate->island().notice.has_value());
    EXPECT_EQ(delegate->island().notice->detail, QStringLiteral("Sound on"));
    EXPECT_EQ(delegate->island().notice->symbol, QStringLiteral("speaker.wave.2.fill"));
    set("audio.preview", true);
    // The second notice replaces the first at once; no time has passed between the two.
    EXPECT_EQ(delegate->island().notice->detail, QStringLiteral("Previews muted"));
    EXPECT_EQ(delegate->island().notice->symbol, QStringLiteral("speaker.slash.fill"));
    // Advances by exactly one lifetime, which is enough because the clock stood still since the
    // last notice was posted.
    plat::Clock::advance(Island::noticeLifetime);
    EXPECT_EQ(shownTitle(), QStringLiteral("Keep awake"));
    EXPECT_FALSE(delegate->island().expanded());
}

TEST_F(DelegateSession, WithTheHudOffNothingIsPostedNorAnnouncedLater)
{
    set("tools.awake", true);
    set("session.island", false);
    // Turning the HUD off clears the session from view although keep awake stays on.
    EXPECT_EQ(shownTitle(), QString());
    set("audio.preview", false);
    EXPECT_EQ(shownTitle(), QString());
    set("session.island", true);
    EXPECT_EQ(shownTitle(), QStringLiteral("Keep awake")); // the running session returns, the mute stays unsaid
    EXPECT_FALSE(delegate->island().notice.has_value());
}

TEST_F(DelegateSession, OtherSettingsPostNothingNew)
{
    set("tools.awake", true);
    // Comparing revisions also catches a repost of the same text, which comparing titles would
    // miss.
    const int revision = delegate->island().revision();
    set("menu.classic", true);
    EXPECT_EQ(delegate->island().revision(), revision);
    set("tools.duration", QStringLiteral("2 hours"));
    // A new duration updates the running session in place, without keep awake being switched off
    // and on.
    EXPECT_GT(delegate->island().revision(), revision);
    EXPECT_EQ(delegate->island().session->detail, QStringLiteral("2 hours"));
}

} // namespace
