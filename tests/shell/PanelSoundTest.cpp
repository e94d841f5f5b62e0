// The quick panel's sound views: the sound section, the application level rows and the levels panel,
// driven through their widgets on a started Center and its mixer.

#include "audio/AppLevelRow.h"
#include "audio/AppLevelRowView.h"
#include "audio/MixerKit.h"
#include "audio/PanelMixerView.h"
#include "audio/PanelSoundView.h"
#include "audio/VolumeCapsuleView.h"
#include "shell/ControlEditor.h"
#include "shell/QuickPanelView.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/TextBlock.h"
#include "workflows/StudioModule.h"

#include "ShellFixture.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSlider>
#include <QTest>

#include <functional>

namespace {

namespace A = plat::AudioSystem;
using Automation = plat::SimPrivacy::Automation;
using plat::Clock;

const QString musicId = QStringLiteral("com.apple.Music");
const QString spotifyId = QStringLiteral("com.spotify.client");

class PanelSound : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        // Granted before the Center starts, so the permission is already there when it comes up.
        sim.privacy().grant(plat::SimPrivacy::Service::systemAudioRecording);
        startCenter();
    }

    // The mixer belongs to the Center's studio module, so this may be called only after
    // startCenter().
    MixerKit& mixer() { return center->studio().workspace.mixer; }

    // An application that plays through the default output.
    MixerClient playing(const QString& bundleId, const QString& name)
    {
        sim.audio().play(sim.workspace().launch(bundleId, name));
        // The client list is refreshed by hand, so that client() finds the new application
        // straight away.
        mixer().updateClients();
        return client(bundleId);
    }
    // Returns a copy taken from the mixer's present list, so a test may change it without touching
    // the mixer. For an unknown id it records a failure and returns an empty client, since an
    // ASSERT can't be used in a function that returns a value.
    MixerClient client(const QString& bundleId)
    {
        for (const MixerClient& c : mixer().clients())
            if (c.id == bundleId)
                return c;
        ADD_FAILURE() << "no client " << bundleId.toStdString();
        return {};
    }
    // Music playing, Automation granted, its volume read.
    MixerClient musicWithLevel(int volume)
    {
        sim.music().setVolume(volume);
        // Access is set in two places: in the simulated system, which answers the player request,
        // and in the permission state that the Center keeps.
        sim.privacy().setAutomation(musicId, Automation::granted);
        setState(PermissionKey::automation(musicId), PermissionState::granted);
        const MixerClient music = playing(musicId, "Music");
        // Passing no value asks the player for its volume instead of setting one. The answer is
        // there only after the event loop has settled.
        mixer().playerVolume(music, std::nullopt);
        testsupport::settle();
        return music;
    }

    plat::Sim& sim = plat::Sim::instance();
};

// The row's derived values and its trailing control.

class RowTable;

// One line of the table below. The case builds its client in arrange, which runs inside the test
// body, when the fixture has already started the Center and the mixer is there to use.
struct RowCase {
    const char* name;
    std::function<MixerClient(RowTable&)> arrange;
    AppLevelRow::Trailing trailing;
    // Empty means that no level is known, which differs from zero: Music at 0 counts as muted,
    // while Music that was not read does not, though its value also reads "0%".
    std::optional<int> level;
    bool muted;
    const char* title; // the read button's label or the mute button's
    // Compared only when the row ends in the read button, so the other cases leave it empty.
    const char* help;
    const char* value;
};

// The arrange functions stand outside the class, so the protected helpers they need are made
// public here.
class RowTable : public PanelSound, public ::testing::WithParamInterface<RowCase> {
public:
    using PanelSound::client;
    using PanelSound::mixer;
    using PanelSound::musicWithLevel;
    using PanelSound::playing;
    using PanelSound::setState;
    using PanelSound::sim;
};

TEST_P(RowTable, ShowsTheRightControlAtItsEnd)
{
    const RowCase& c = GetParam();
    const MixerClient arranged = c.arrange(*this);
    const AppLevelRow row{&mixer(), arranged, center.get()};
    EXPECT_EQ(row.trailing(), c.trailing);
    EXPECT_EQ(row.level(), c.level);
    EXPECT_EQ(row.isMuted(), c.muted);
    // A row with no trailing control is checked against the mute title as well, which is why the
    // "AppWithoutProcesses" case still names one.
    const QString title = row.trailing() == AppLevelRow::Trailing::read ? row.readTitle() : row.muteTitle();
    EXPECT_EQ(title, c.title);
    if (row.trailing() == AppLevelRow::Trailing::read)
        EXPECT_EQ(row.readHelp(), c.help);
    EXPECT_EQ(row.accessibleValue(), c.value);
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RowTable,
    ::testing::Values(RowCase{"MusicWithoutAccess", [](auto& t) { return t.playing(musicId, "Music"); },
                              AppLevelRow::Trailing::read, std::nullopt, false, "Set up volume",
                              "Review Automation access for Music", "0%"},
                      RowCase{"MusicWithAccessNotRead",
                              [](auto& t) {
                                  // Access alone changes the label from "Set up volume" to "Read
                                  // volume"; the level stays unknown until a read.
                                  t.setState(PermissionKey::automation(musicId), PermissionState::granted);
                                  return t.playing(musicId, "Music");
                              },
                              AppLevelRow::Trailing::read, std::nullopt, false, "Read volume", "Read volume from Music",
                              "0%"},
                      RowCase{"MusicAtZero", [](auto& t) { return t.musicWithLevel(0); }, AppLevelRow::Trailing::mute,
                              0, true, "Unmute Music", "", "Muted, 0%"},
                      RowCase{"MusicAt40", [](auto& t) { return t.musicWithLevel(40); }, AppLevelRow::Trailing::mute,
                              40, false, "Mute Music", "", "40%"},
                      RowCase{"AppPlaying", [](auto& t) { return t.playing("com.apple.Safari", "Safari"); },
                              AppLevelRow::Trailing::mute, 100, false, "Mute Safari", "", "100%"},
                      RowCase{"AppWithoutProcesses",
                              [](auto&) {
                                  // Built by hand with no processes and never muted, so there is
                                  // nothing to control and the row has no trailing button.
                                  return MixerClient{"com.example.Quiet", "Quiet", {}};
                              },
                              AppLevelRow::Trailing::none, std::nullopt, false, "Mute Quiet", "", "0%"},
                      RowCase{"AppWithoutProcessesSilenced",
                              [](auto& t) {
                                  MixerClient safari = t.playing("com.apple.Safari", "Safari");
                                  // The order matters: the mute is made while the application
                                  // still has processes, the clock then passes the mixer's check,
                                  // and only the local copy loses its targets. The row must still
                                  // offer to unmute, although the client it was given is empty.
                                  t.mixer().toggleMute(safari);
                                  Clock::advance(MixerKit::muteCheckDelay);
                                  safari.targets.clear(); // its processes are gone since
                                  return safari;
                              },
                              AppLevelRow::Trailing::mute, 0, true, "Unmute Safari", "", "Muted, 0%"}),
    [](const auto& info) { return std::string(info.param.name); });

// The row's widgets.

TEST_F(PanelSound, AMusicRowWithoutAccessOffersSetUpWithALock)
{
    const MixerClient music = playing(musicId, "Music");
    auto* row = static_cast<AppLevelRowView*>(show(new AppLevelRowView(mixer(), music, center.get()), 360));
    // findChild also finds hidden widgets, so a null result means that the slider was not created
    // at all.
    EXPECT_EQ(row->findChild<QSlider*>(AppLevelRowView::sliderName), nullptr);
    EXPECT_EQ(row->findChild<TextBlock*>(AppLevelRowView::percentName), nullptr);
    auto* read = row->findChild<PlainButton*>(AppLevelRowView::readName);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(), "Set up volume");
    EXPECT_EQ(read->symbol(), "lock.fill");
    EXPECT_EQ(read->color(), Color::locked().resolved());
    EXPECT_EQ(read->toolTip(), "Review Automation access for Music");
    EXPECT_EQ(read->accessibleName(), "Set up volume for Music");

    setState(PermissionKey::automation(musicId), PermissionState::granted);
    read = row->findChild<PlainButton*>(AppLevelRowView::readName);
    QApplication::processEvents(QEventLoop::AllEvents); // the old button goes
    read = nullptr;
    // The old and the new button share one object name, so the text decides which is meant.
    for (auto* button : row->findChildren<PlainButton*>(AppLevelRowView::readName))
        if (button->text() == "Read volume")
            read = button;
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->symbol().isEmpty());
    EXPECT_EQ(read->color(), Color::tint().resolved());
}

TEST_F(PanelSound, ReadingTheVolumeBringsTheSliderAndAPercentage)
{
    sim.music().setVolume(62);
    sim.privacy().setAutomation(musicId, Automation::granted);
    setState(PermissionKey::automation(musicId), PermissionState::granted);
    const MixerClient music = playing(musicId, "Music");
    auto* row = static_cast<AppLevelRowView*>(show(new AppLevelRowView(mixer(), music, center.get()), 360));
    // Access is granted but nothing was read yet, so the row starts with the read button, and the
    // click is what fetches the 62.
    QTest::mouseClick(row->findChild<PlainButton*>(AppLevelRowView::readName), Qt::LeftButton);
    testsupport::settle();
    auto* slider = row->findChild<QSlider*>(AppLevelRowView::sliderName);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(row->findChild<TextBlock*>(AppLevelRowView::percentName)->text(), "62%");
    EXPECT_NE(row->findChild<PlainButton*>(AppLevelRowView::refreshName), nullptr);
    EXPECT_NE(row->findChild<PlainButton*>(AppLevelRowView::muteName), nullptr);
}

TEST_F(PanelSound, SliderValuesRoundHalvesAwayFromZero)
{
    const MixerClient music = musicWithLevel(30);
    auto* row = static_cast<AppLevelRowView*>(show(new AppLevelRowView(mixer(), music, center.get()), 360));
    auto* slider = row->findChild<QSlider*>(AppLevelRowView::sliderName);
    ASSERT_NE(slider, nullptr);
    // Slider steps for one percent. With a maximum of 1000 it would be 10, so 44.5 percent is step
    // 445 and rounds to 45, while step 444 rounds to 44.
    const double range = slider->maximum() / 100.0;
    slider->setValue(int(44.5 * range));
    EXPECT_EQ(mixer().appLevel(music), 45);
    slider->setValue(int(44.4 * range));
    EXPECT_EQ(mixer().appLevel(music), 44);
    // A half goes up to 1, where rounding to the nearest even number would give 0.
    EXPECT_EQ(AppLevelRow::rounded(0.5), 1);
    EXPECT_EQ(AppLevelRow::rounded(99.49), 99);
}

TEST_F(PanelSound, ReadAndRefreshDoNothingWhileTheMixerIsStopped)
{
    const MixerClient music = musicWithLevel(30);
    // Counted before the mixer stops, so an equal count afterwards shows that the read sent no
    // script to the player.
    const auto sent = sim.appleScript().sent().size();
    mixer().stop();
    const AppLevelRow row{&mixer(), music, center.get()};
    row.read();
    testsupport::settle();
    EXPECT_EQ(sim.appleScript().sent().size(), sent);
}

TEST_F(PanelSound, ReadDropsAWaitingVolumeWrite)
{
    const MixerClient music = musicWithLevel(30);
    const AppLevelRow row{&mixer(), music, center.get()};
    // Moving the slider only queues the write at first; the player itself still stands at 30.
    row.slide(70);
    ASSERT_TRUE(mixer().hasPendingPlayerWrite(musicId));
    row.read();
    testsupport::settle();
    EXPECT_FALSE(mixer().hasPendingPlayerWrite(musicId));
    // Gives a write that was still waiting the time to go out. The player staying at 30 shows that
    // the read cancelled it and did not merely overtake it.
    Clock::advance(1);
    EXPECT_EQ(sim.music().volume(), 30) << "the read won over the dropped write";
    EXPECT_EQ(mixer().appLevel(music), 30);
}

// The levels panel.

class LevelsPanel : public PanelSound {
protected:
    PanelMixerView* panel()
    {
        auto* view = new PanelMixerView(mixer(), center.get(), [this] { ++opened; });
        show(view, 360);
        window->resize(360, 700);
        testsupport::settle();
        return view;
    }
    // Returns the last match that would be visible if the window were shown, or null. Widgets of
    // the same name that are hidden are passed over, so a null result can mean either hidden or
    // absent.
    template <class T> T* find(const QString& name)
    {
        T* found = nullptr;
        for (T* candidate : window->findChildren<T*>(name))
            if (candidate->isVisibleTo(window.get()))
                found = candidate;
        return found;
    }
    int opened = 0;
};

TEST_F(LevelsPanel, WithNothingPlayingShowsTheHintAndNoRestore)
{
    panel();
    EXPECT_NE(find<QWidget>(PanelMixerView::emptyName), nullptr);
    EXPECT_EQ(find<PlainButton>(PanelMixerView::restoreName), nullptr);
    EXPECT_EQ(find<TextBlock>(PanelMixerView::noteName), nullptr);
}

TEST_F(LevelsPanel, TheNoteShowsOnlyForAppsWithoutPlayerControls)
{
    // Music and Spotify have player controls of their own, so both get a row but neither calls for
    // the note.
    playing(musicId, "Music");
    playing(spotifyId, "Spotify");
    panel();
    EXPECT_EQ(find<TextBlock>(PanelMixerView::noteName), nullptr);
    EXPECT_EQ(window->findChildren<AppLevelRowView*>().size(), 2);

    // Safari starts after the panel was built, so this also shows that an open panel takes up new
    // clients.
    playing("com.apple.Safari", "Safari");
    testsupport::settle();
    EXPECT_NE(find<TextBlock>(PanelMixerView::noteName), nullptr);
    EXPECT_EQ(find<QWidget>(PanelMixerView::emptyName), nullptr);
}

TEST_F(LevelsPanel, AWarningShowsUntilDismissed)
{
    panel();
    // Set directly on the mixer, so no real switch has to fail first.
    mixer().setIssue(QStringLiteral("Couldn’t switch to Headphones."));
    testsupport::settle();
    auto* dismiss = find<PlainButton>(PanelMixerView::dismissName);
    ASSERT_NE(dismiss, nullptr);
    EXPECT_EQ(dismiss->accessibleName(), "Dismiss audio warning");
    QTest::mouseClick(dismiss, Qt::LeftButton);
    testsupport::settle();
    // Dismissing clears the issue in the mixer itself and does not just hide the warning.
    EXPECT_TRUE(mixer().issue().isEmpty());
    EXPECT_EQ(find<QWidget>(PanelMixerView::warningName), nullptr);
}

TEST_F(LevelsPanel, TheLimitPickerReadsTheRuleAndOffClearsIt)
{
    const auto speakers = sim.audio().defaultOutput();
    const QString uid = sim.audio().device(speakers)->uid;
    // Rules are kept by the output's uid, and the 70 is the ceiling that the picker shows as
    // "70%".
    mixer().setRules({{uid, OutputRule{"Speakers", 70, std::nullopt}}});
    panel();
    auto* limit = find<PopUpButton>(PanelMixerView::limitName);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->currentText(), "70%");
    EXPECT_EQ(limit->count(), 10);
    // The signal is sent directly in place of opening the menu. The first entry is Off, which
    // leaves the rule without a ceiling.
    Q_EMIT limit->activated(0);
    EXPECT_FALSE(mixer().rules().value(uid).ceiling);
}

TEST_F(LevelsPanel, ALimitChosenAfterTheOutputChangedIsDropped)
{
    // Adding the device does not make it the default, so the panel is first built for the
    // speakers.
    const auto headphones = sim.audio().add({0, "Headphones", "Headphones", true, 0.8f});
    panel();
    // The panel may replace its menu when the output changes, and a QPointer shows whether the old
    // one is still alive.
    QPointer<PopUpButton> limit = find<PopUpButton>(PanelMixerView::limitName);
    ASSERT_TRUE(limit);
    sim.audio().setDefaultOutput(headphones);
    mixer().readPanelDevices(); // the panel learns of it while the menu is still open
    ASSERT_TRUE(limit) << "the old menu is still on screen until the event loop turns";
    // The old menu was made for the speakers but the default is now the headphones. No rule may
    // appear for either one, as the 50 was not chosen for the headphones and the speakers are no
    // longer in use.
    Q_EMIT limit->activated(limit->findData(50));
    EXPECT_TRUE(mixer().rules().isEmpty());
}

TEST_F(LevelsPanel, AnOutputOutsideTheListReadsUnavailable)
{
    // Without a uid the default output can't be matched to an entry in the list. The same gap
    // takes away the limit, so a text stands where the picker would be.
    sim.audio().setFault(sim.audio().defaultOutput(), A::Selector::deviceUID, plat::SimAudio::PropertyFault::absent);
    panel();
    auto* output = find<PopUpButton>(PanelMixerView::outputName);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->currentText(), "Unavailable");
    EXPECT_NE(find<TextBlock>(PanelMixerView::limitUnavailableName), nullptr);
    EXPECT_EQ(find<PopUpButton>(PanelMixerView::limitName), nullptr);
}

TEST_F(LevelsPanel, AnOutputWithoutAReadableVolumeHasNoLimit)
{
    // The output keeps its uid here, but its volume can't be read, and that alone is enough to
    // withdraw the limit.
    sim.audio().setFault(sim.audio().defaultOutput(), A::Selector::virtualMainVolume,
                         plat::SimAudio::PropertyFault::refused);
    panel();
    EXPECT_NE(find<TextBlock>(PanelMixerView::limitUnavailableName), nullptr);
}

TEST_F(LevelsPanel, ChoosingAnOutputSwitchesTheDefault)
{
    const auto headphones = sim.audio().add({0, "Headphones", "Headphones", true, 0.8f});
    panel();
    auto* output = find<PopUpButton>(PanelMixerView::outputName);
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->isEnabled());
    // The entry is found by its data and not by its position, so the order of the devices doesn't
    // matter.
    Q_EMIT output->activated(output->findData("Headphones"));
    EXPECT_EQ(sim.audio().defaultOutput(), headphones);
}

TEST_F(LevelsPanel, PollsOnlyWhileShownAndOpensTheMixerPage)
{
    auto* view = panel();
    EXPECT_TRUE(mixer().panelVisible);
    EXPECT_TRUE(mixer().isPolling());
    QTest::mouseClick(find<QWidget>(PanelMixerView::openName), Qt::LeftButton);
    testsupport::settle();
    EXPECT_EQ(opened, 1);
    // Checked without settling, so hiding the view has to stop the polling at once and not on a
    // later turn of the event loop.
    view->hide();
    EXPECT_FALSE(mixer().panelVisible);
    EXPECT_FALSE(mixer().isPolling());
}

// The sound section.

TEST_F(PanelSound, TheSectionShowsTheOutputAndReadsItOnlyWhileShown)
{
    int opened = 0;
    auto* section = new PanelSoundView(mixer(), [&] { ++opened; });
    show(section, 360);
    EXPECT_EQ(section->height(), PanelSoundView::sectionHeight);
    // The section polls through its own sound state, apart from the mixer's polling, and likewise
    // stops as soon as it is hidden.
    EXPECT_TRUE(section->sound().isPolling());
    EXPECT_EQ(section->findChild<QWidget*>(PanelSoundView::deviceName)->accessibleName(), "MacBook Pro Speakers");
    QTest::mouseClick(section->findChild<QWidget*>(PanelSoundView::headerName), Qt::LeftButton);
    testsupport::settle();
    EXPECT_EQ(opened, 1);
    section->hide();
    EXPECT_FALSE(section->sound().isPolling());
}

TEST_F(PanelSound, TheSliderTakesClicksKeysAndAccessibility)
{
    const auto speakers = sim.audio().defaultOutput();
    auto* section = new PanelSoundView(mixer(), [] {});
    show(section, 360);
    auto* slider = section->findChild<VolumeCapsuleView*>(PanelSoundView::sliderName);
    ASSERT_NE(slider, nullptr);
    // A click sets the volume by its place along the width, so a quarter of the way gives about
    // 0.25. The tolerance covers the cut to whole pixels.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 4, slider->height() / 2));
    EXPECT_NEAR(sim.audio().device(speakers)->volume, 0.25, 0.01);
    // Whether the click really gives focus depends on the window being active, so a policy that
    // would accept it is enough.
    EXPECT_TRUE(slider->hasFocus() || slider->focusPolicy() == Qt::StrongFocus);
    slider->setFocus();
    // One key press adds a step of 0.05, from about 0.25 to 0.30.
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_NEAR(sim.audio().device(speakers)->volume, 0.30, 0.01);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Slider);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Output volume");
    EXPECT_EQ(accessible->text(QAccessible::Value), section->sound().status());
    auto* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->minimumStepSize().toDouble(), 0.05);
    // Setting the value through accessibility reaches the device as well. No pixels are involved,
    // so the tolerance only has to cover float rounding.
    value->setCurrentValue(0.6);
    EXPECT_NEAR(sim.audio().device(speakers)->volume, 0.6, 1e-6);

    // The device changes without telling the view, which learns of it at the next poll; hence the
    // clock moves on by one interval.
    sim.audio().device(speakers)->volumeSettable = false;
    Clock::advance(SoundState::pollInterval);
    EXPECT_TRUE(accessible->state().disabled);
    EXPECT_EQ(slider->focusPolicy(), Qt::NoFocus);
    // Had it been taken, a click this near the left edge would have set a low volume, so 0.6 shows
    // that it was ignored.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(5, slider->height() / 2));
    EXPECT_NEAR(sim.audio().device(speakers)->volume, 0.6, 1e-6) << "an inert slider takes no click";
}

// The quick panel hosts both.

TEST_F(PanelSound, TheQuickPanelLeadsFromTheSoundCardToTheLevelsAndTheMixerPage)
{
    ControlEditor editor;
    QStringList visited;
    // Holds what the view works with: pointers to the Center and the editor, the sizes and the
    // callback for opening a page. It is filled in before the view is made from it, and
    // popoverSize() is asked once the sizes are set.
    QuickPanel panel;
    panel.model = center.get();
    panel.editor = &editor;
    panel.panelWidth = 376;
    panel.visibleHeight = 800;
    panel.visit = [&](const QString& page) { visited << page; };
    auto* view = new QuickPanelView(panel);
    show(view, 376);
    window->resize(panel.popoverSize());
    testsupport::settle();
    auto* header = view->findChild<QWidget*>(PanelSoundView::headerName);
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header, Qt::LeftButton);
    testsupport::settle();
    // The header doesn't open a page here. It sets the editor's mixing state, and the view answers
    // by showing the levels panel.
    EXPECT_TRUE(editor.mixing());
    auto* levels = view->findChild<PanelMixerView*>();
    ASSERT_NE(levels, nullptr);
    QTest::mouseClick(levels->findChild<QWidget*>(PanelMixerView::openName), Qt::LeftButton);
    testsupport::settle();
    // Comparing the whole list also shows that the earlier click on the header visited no page and
    // that the button did so just once.
    EXPECT_EQ(visited, QStringList{"Audio Mixer"});
}

} // namespace
