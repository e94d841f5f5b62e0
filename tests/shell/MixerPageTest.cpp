// The "Audio Mixer" page, driven through its widgets and its menus on a started Center, its mixer
// and the simulated audio hardware (beside the quick panel's sound views, in PanelSoundTest).

#include "audio/MixerPage.h"
#include "audio/AppLevelRowView.h"
#include "audio/AudioKeys.h"
#include "audio/AudioModule.h"
#include "audio/MixerAppsView.h"
#include "audio/MixerKit.h"
#include "audio/MixerMicrophoneView.h"
#include "audio/MixerOutputView.h"
#include "audio/MixerRulesView.h"
#include "audio/MixerView.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/DisclosureGroupView.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioModule.h"

#include "ShellFixture.h"

#include <QSlider>
#include <QTest>

#include <functional>

namespace {

namespace A = plat::AudioSystem;
using Fault = plat::SimAudio::PropertyFault;
using Automation = plat::SimPrivacy::Automation;

// The id of the simulated default output. It is the key under which the tests expect that device's
// rule and the preferred output.
const QString speakersId = QStringLiteral("BuiltInSpeakerDevice");
const QString headphonesId = QStringLiteral("Headphones");

// Drives the page through three layers that the tests compare: the widgets found by object name,
// the menus built from the mixer's state, and the simulated hardware below. Changes made directly
// in the simulator reach the page only after the mixer reads them, by opening the page, a manual
// refresh or the poll.
class MixerPageTest : public shelltest::ShellFixture {
protected:
    // The permission and the second output are in place before the Center starts, so the mixer
    // finds both from the beginning.
    void SetUp() override
    {
        sim.privacy().grant(plat::SimPrivacy::Service::systemAudioRecording);
        // The returned object id is kept because the simulator reports its default output by that
        // id, while the mixer speaks of the text id.
        headphones = sim.audio().add({0, headphonesId, "External Headphones", true, 0.8f});
        startCenter();
    }

    MixerKit& mixer() { return center->studio().workspace.mixer; }
    // Made anew for each call, so a menu taken from it reflects the mixer at that moment. Tests
    // ask again after a change instead of reusing an earlier menu.
    MixerPage page() { return {&mixer(), center.get()}; }

    // Builds a new page on each call, which lets a test open the page twice and check what is not
    // carried over. The page goes with the window, so the pointer must not be used after the
    // window is reset.
    MixerView* open()
    {
        auto* view = new MixerView(*center, mixer());
        show(view);
        flush();
        return view;
    }

    // Lets the mixer's deferred work run and the replaced widgets go.
    static void flush()
    {
        testsupport::settle();
        // Qt does not carry out deleteLater during ordinary processEvents calls, so the deletions
        // are sent explicitly. Without this, replaced widgets could still be found under the same
        // names.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The shown widget of that name, or null.
    template <class T> T* shown(const QString& name) const
    {
        // Takes only widgets that are really on screen, so null covers both a widget that was
        // never built and one that is hidden. The tests use it for "is not offered".
        for (T* found : window->findChildren<T*>(name))
            if (found->isVisible())
                return found;
        return nullptr;
    }

    // Gives an empty string when the block is missing as well, so a match with a non-empty text
    // also proves that the block is shown.
    QString textOf(const QString& name) const
    {
        const auto* block = shown<TextBlock>(name);
        return block ? block->text() : QString();
    }

    // The assertion leaves only this helper, not the calling test. The page may rebuild its
    // widgets in the flush, so callers fetch them again after a click.
    void click(const QString& name)
    {
        auto* button = shown<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        flush();
    }

    void choose(const QString& picker, const QString& label)
    {
        auto* popUp = shown<PopUpButton>(picker);
        ASSERT_NE(popUp, nullptr) << picker.toStdString();
        const int index = popUp->findText(label);
        // findText gives -1 for a label that is not in the list, which must not be passed on as an
        // index.
        ASSERT_GE(index, 0) << label.toStdString();
        popUp->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which a combo box reserves for a
        // choice by the user. Emitting it by hand plays that part; without it the page would see
        // no choice.
        Q_EMIT popUp->activated(index);
        flush();
    }

    // Returns an empty list when the picker is not shown.
    QStringList choices(const QString& picker) const
    {
        QStringList labels;
        if (const auto* popUp = shown<PopUpButton>(picker))
            for (int i = 0; i < popUp->count(); ++i)
                labels << popUp->itemText(i);
        return labels;
    }

    void expandRules(MixerView* view)
    {
        // Opens the group directly instead of clicking it, for tests that are about the rules and
        // not about the disclosure.
        view->rules()->group()->setExpanded(true);
        flush();
    }

    // The order of the page's cards, by object name.
    static QStringList cards(MixerView* view)
    {
        QStringList names;
        for (int i = 0; i < view->layout()->count(); ++i)
            if (QWidget* card = view->layout()->itemAt(i)->widget())
                names << card->objectName();
        return names;
    }

    // Launches an app, gives it an audio stream and has the mixer look for clients at once, so no
    // test has to wait for the poll. The client is then found by its bundle id.
    MixerClient playing(const QString& bundleId, const QString& name)
    {
        sim.audio().play(sim.workspace().launch(bundleId, name));
        mixer().updateClients();
        flush();
        for (const MixerClient& client : mixer().clients())
            if (client.id == bundleId)
                return client;
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and an empty client returned.
        ADD_FAILURE() << "no client " << bundleId.toStdString();
        return {};
    }

    static QStringList titles(const plat::MenuModel& menu)
    {
        QStringList list;
        for (const QString& title : menu.titles())
            list << title;
        return list;
    }

    plat::Sim& sim = plat::Sim::instance();
    A::ObjectID headphones = 0;
};

// ---- Controls a device cannot take are left out ----

struct Limitation {
    const char* name;
    // Changes the simulated hardware for the row. It runs after the Center has started but before
    // the page is built, so opening the page has to pick the change up.
    std::function<void(plat::SimAudio&)> arrange;
    bool slider;
    // An empty name means that neither of the two lines may appear.
    const char* outputLine; // the name of the line shown instead of the picker or the slider, if any
    QStringList outputMenu;
};

void PrintTo(const Limitation& c, std::ostream* os)
{
    *os << c.name;
}

class OutputLimits : public MixerPageTest, public ::testing::WithParamInterface<Limitation> {};

TEST_P(OutputLimits, OfferOnlyWhatTheOutputTakes)
{
    GetParam().arrange(sim.audio());
    open();
    EXPECT_EQ(shown<QSlider>(MixerOutputView::sliderName) != nullptr, GetParam().slider);
    // Checks both directions in one go: the row's line must be shown and the other one must not.
    // For "Settable" the name is empty and matches neither, so both have to be absent.
    for (const QString& line : {MixerOutputView::onDeviceName, MixerOutputView::noOutputName})
        EXPECT_EQ(shown<QWidget>(line) != nullptr, line == QLatin1String(GetParam().outputLine)) << line.toStdString();
    EXPECT_EQ(titles(page().outputMenu()), GetParam().outputMenu);
}

// A volume that cannot be set and one that cannot be read lead to the same page: no slider, and no
// level entry in the menu. Choosing the output when it connects does not need a volume, so that
// entry stays until there is no output at all.
INSTANTIATE_TEST_SUITE_P(
    Table, OutputLimits,
    ::testing::Values(
        Limitation{"Settable", [](plat::SimAudio&) {}, true, "", {"Use when connected", "Remember current level"}},
        Limitation{"FixedVolume",
                   [](plat::SimAudio& audio) { audio.device(audio.defaultOutput())->volumeSettable = false; },
                   false,
                   "mixerControlledOnDevice",
                   {"Use when connected"}},
        Limitation{"UnreadableVolume",
                   [](plat::SimAudio& audio) {
                       audio.setFault(audio.defaultOutput(), A::Selector::virtualMainVolume, Fault::refused);
                   },
                   false,
                   "mixerControlledOnDevice",
                   {"Use when connected"}},
        Limitation{"NoOutputs",
                   [](plat::SimAudio& audio) { audio.setFault(A::systemObject, A::Selector::devices, Fault::absent); },
                   false,
                   "mixerNoOutput",
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerPageTest, AnOutputWithoutVolumeShowsControlledOnDeviceAndNoLevelRules)
{
    sim.audio().device(sim.audio().defaultOutput())->volumeSettable = false;
    auto* view = open();
    expandRules(view);
    // The level rules are gone as a whole, but the preferred output stays, since it depends on the
    // device being connected and not on its volume.
    EXPECT_EQ(shown<TextBlock>(MixerRulesView::outputNameName), nullptr);
    EXPECT_EQ(shown<PopUpButton>(MixerRulesView::ceilingName), nullptr);
    EXPECT_NE(shown<PopUpButton>(MixerRulesView::preferredName), nullptr);
}

TEST_F(MixerPageTest, AMicrophoneWithoutMuteControlOffersNothingToSwitch)
{
    // Only switching is taken away; the input still exists. The page therefore keeps its name and
    // the ordinary icon, and drops the shortcut, the toggle and the menu entries.
    sim.audio().setFault(sim.audio().defaultInput(), A::Selector::mute, Fault::unsettable);
    open();
    EXPECT_EQ(textOf(MixerMicrophoneView::detailName), "System mute is unavailable for this input.");
    EXPECT_EQ(textOf(MixerMicrophoneView::nameName), "MacBook Pro Microphone");
    EXPECT_EQ(shown<QWidget>(MixerMicrophoneView::shortcutName), nullptr);
    EXPECT_EQ(shown<QWidget>(MixerMicrophoneView::toggleName), nullptr);
    EXPECT_TRUE(page().microphoneMenu().items().empty());
    const auto* icon = shown<AccentIcon>(MixerMicrophoneView::iconName);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->icon(), "mic.fill");
    EXPECT_EQ(icon->color(), Groups::color(Group::windows));
}

TEST_F(MixerPageTest, AMutedMicrophoneOffersAProminentUnmuteThatSwitchesIt)
{
    sim.audio().device(sim.audio().defaultInput())->muted = true;
    open();
    EXPECT_EQ(textOf(MixerMicrophoneView::detailName), "Default input is muted");
    EXPECT_EQ(shown<AccentIcon>(MixerMicrophoneView::iconName)->icon(), "mic.slash.fill");
    EXPECT_EQ(shown<AccentIcon>(MixerMicrophoneView::iconName)->color(), Color::tint());
    auto* toggle = shown<SoftButton>(MixerMicrophoneView::toggleName);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text(), "Unmute mic");
    EXPECT_TRUE(toggle->isProminent());
    EXPECT_EQ(titles(page().microphoneMenu()), (QStringList{"Assign microphone shortcut…", "Unmute microphone"}));

    click(MixerMicrophoneView::toggleName);
    // The mute change is confirmed after this delay, so the clock has to pass it before the text
    // and the button are compared with the device.
    plat::Clock::advance(AudioModule::confirmDelay);
    flush();
    EXPECT_FALSE(sim.audio().device(sim.audio().defaultInput())->muted);
    EXPECT_EQ(textOf(MixerMicrophoneView::detailName), "Default input is unmuted");
    // The button is looked up again because the page may have replaced it since the click.
    EXPECT_EQ(shown<SoftButton>(MixerMicrophoneView::toggleName)->text(), "Mute mic");
    EXPECT_FALSE(shown<SoftButton>(MixerMicrophoneView::toggleName)->isProminent());
}

TEST_F(MixerPageTest, TheKeyboardButtonRecordsTheMicrophoneShortcut)
{
    open();
    click(MixerMicrophoneView::shortcutName);
    // The click only starts the recording for the microphone's key; no shortcut is entered here.
    EXPECT_EQ(center->recording(), StudioKeys::microphone);
}

// ---- Output card ----

TEST_F(MixerPageTest, ThePercentageRoundsHalvesUpAndReachesTheEnds)
{
    // The level is scaled to 100 and rounded to a whole number: 0.996 gives 99.6 and so 100%,
    // 0.004 gives 0.4 and so 0%, and 0.445 is the halfway case, 44.5, which goes up to 45%.
    const std::pair<float, const char*> rows[] = {{0.996f, "100%"}, {0.004f, "0%"}, {0.445f, "45%"},
                                                  {0.444f, "44%"},  {1.0f, "100%"}, {0.0f, "0%"}};
    for (const auto& [level, text] : rows)
        EXPECT_EQ(MixerPage::percentText(level), text) << level;

    auto* view = open();
    sim.audio().device(sim.audio().defaultOutput())->volume = 0.996f;
    // Has the mixer read the changed device now instead of at the next poll.
    mixer().refresh(MixerKit::Origin::manual);
    flush();
    EXPECT_EQ(textOf(MixerOutputView::percentName), "100%");
    expandRules(view);
    // The save button must show the same rounding as the output card, or it would promise another
    // level than the one on display.
    EXPECT_EQ(shown<SoftButton>(MixerRulesView::saveName)->text(), "Save 100%");
}

TEST_F(MixerPageTest, TheSliderSetsTheVolumeWithinTheLimit)
{
    // A rule holds the device's name, its limit in percent and its saved level, the last two
    // optional. This one has a limit of 60 and no saved level.
    mixer().setRules({{speakersId, OutputRule{"MacBook Pro Speakers", 60, std::nullopt}}});
    open();
    const auto* limit = shown<QWidget>(MixerOutputView::limitName);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->findChild<TextBlock*>()->text(), "Volume limit 60%");
    auto* slider = shown<QSlider>(MixerOutputView::sliderName);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->accessibleName(), "Output volume");
    // Asks for more than the limit allows. The device must stop at 0.6, and the percentage must
    // show what the device has, not where the slider was put.
    slider->setValue(900);
    flush();
    EXPECT_FLOAT_EQ(sim.audio().device(sim.audio().defaultOutput())->volume, 0.6f);
    EXPECT_EQ(textOf(MixerOutputView::percentName), "60%");
}

TEST_F(MixerPageTest, ChoosingAnOutputSelectsItAndAFailureShowsANoticeUntilDismissed)
{
    open();
    EXPECT_EQ(choices(MixerOutputView::pickerName), (QStringList{"MacBook Pro Speakers", "External Headphones"}));
    choose(MixerOutputView::pickerName, "External Headphones");
    EXPECT_EQ(sim.audio().defaultOutput(), headphones);
    EXPECT_EQ(mixer().current(), headphonesId);

    // The default output can still be read but no longer changed, so the choice below fails and
    // the headphones remain selected.
    sim.audio().setFault(A::systemObject, A::Selector::defaultOutputDevice, Fault::writeRefused);
    choose(MixerOutputView::pickerName, "MacBook Pro Speakers");
    EXPECT_EQ(sim.audio().defaultOutput(), headphones);
    auto* notice = shown<QWidget>(MixerView::noticeName);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->findChild<TextBlock*>()->text(), "Couldn’t select MacBook Pro Speakers.");
    click(MixerView::dismissName);
    // Dismissing clears the mixer's own message, so the notice has nothing left to show.
    EXPECT_EQ(mixer().issue(), "");
    EXPECT_EQ(shown<QWidget>(MixerView::noticeName), nullptr);
}

TEST_F(MixerPageTest, AnOutputOutsideTheListShowsUnavailableAndChoosingItDoesNothing)
{
    // Without its id the default output cannot be matched to an entry of the list. The mixer then
    // reports an empty current id, and the picker shows "Unavailable" in its place.
    sim.audio().setFault(sim.audio().defaultOutput(), A::Selector::deviceUID, Fault::absent);
    open();
    EXPECT_EQ(mixer().current(), "");
    auto* picker = shown<PopUpButton>(MixerOutputView::pickerName);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentText(), "Unavailable");
    const auto before = sim.audio().defaultOutput();
    // The placeholder can be picked like any entry but names no device, so it must neither switch
    // the output nor raise a message.
    choose(MixerOutputView::pickerName, "Unavailable");
    EXPECT_EQ(sim.audio().defaultOutput(), before);
    EXPECT_EQ(mixer().issue(), "");
}

TEST_F(MixerPageTest, UseWhenConnectedTwiceLeavesNoPreferredOutput)
{
    open();
    const plat::MenuModel first = page().outputMenu();
    ASSERT_TRUE(first.choose({"Use when connected"}));
    EXPECT_EQ(mixer().preferred(), speakersId);
    EXPECT_EQ(Pref::defaults().string(AudioKeys::preferredOutput), speakersId);
    // A second menu is needed, because the entry's title changes once this output is the preferred
    // one. The same place in the menu then undoes the first choice.
    const plat::MenuModel second = page().outputMenu();
    EXPECT_EQ(second.items().front().title, "Stop switching to this output");
    ASSERT_TRUE(second.choose({"Stop switching to this output"}));
    EXPECT_EQ(mixer().preferred(), "");
    EXPECT_EQ(Pref::defaults().string(AudioKeys::preferredOutput), "");
}

TEST_F(MixerPageTest, RememberCurrentLevelMakesARuleWithOnlyTheSavedLevel)
{
    open();
    sim.audio().device(sim.audio().defaultOutput())->volume = 0.625f;
    mixer().refresh(MixerKit::Origin::manual);
    ASSERT_TRUE(page().outputMenu().choose({"Remember current level"}));
    // Levels are saved as whole percents: 0.625 is 62.5 and becomes 63. The limit stays empty,
    // since remembering a level must not introduce one.
    EXPECT_EQ(mixer().rules().value(speakersId), (OutputRule{"MacBook Pro Speakers", std::nullopt, 63}));
    EXPECT_FLOAT_EQ(sim.audio().device(sim.audio().defaultOutput())->volume, 0.625f) << "the volume stays";
    EXPECT_EQ(titles(page().outputMenu()),
              (QStringList{"Use when connected", "Remember current level", "Use saved level · 63%"}));
    // Moves the volume away first, so that applying the saved level has a visible effect. The
    // result is 0.63 and not the original 0.625, because only the rounded percent was kept.
    sim.audio().device(sim.audio().defaultOutput())->volume = 0.2f;
    mixer().refresh(MixerKit::Origin::manual);
    ASSERT_TRUE(page().outputMenu().choose({"Use saved level · 63%"}));
    EXPECT_FLOAT_EQ(sim.audio().device(sim.audio().defaultOutput())->volume, 0.63f);
}

// ---- Output rules ----

TEST_F(MixerPageTest, TheRulesStartCollapsedEachTimeThePageIsBuilt)
{
    auto* view = open();
    EXPECT_FALSE(view->rules()->group()->isExpanded());
    EXPECT_EQ(shown<PopUpButton>(MixerRulesView::preferredName), nullptr);
    QTest::mouseClick(view->rules()->group()->toggle(), Qt::LeftButton);
    flush();
    EXPECT_NE(shown<PopUpButton>(MixerRulesView::preferredName), nullptr);
    // The first page was left expanded, so a collapsed second page shows that the state is not
    // carried over.
    EXPECT_FALSE(open()->rules()->group()->isExpanded());
}

TEST_F(MixerPageTest, StoredRulesThatDoNotReadAreSaidToBeKeptAside)
{
    auto* view = open();
    QTest::mouseClick(view->rules()->group()->toggle(), Qt::LeftButton);
    flush();
    EXPECT_EQ(shown<TextBlock>(MixerRulesView::keptAsideName), nullptr);

    // The window goes first because its page refers to the Center. The Center is stopped and
    // destroyed before the stored rules are replaced, so the new one reads exactly this value when
    // it starts.
    window.reset();
    center->stop();
    center.reset();
    // Well-formed JSON, but not in the shape of output rules.
    Pref::defaults().set(AudioKeys::outputRules, QByteArray("{\"later\":[]}"));
    startCenter();
    view = open();
    QTest::mouseClick(view->rules()->group()->toggle(), Qt::LeftButton);
    flush();
    EXPECT_EQ(textOf(MixerRulesView::keptAsideName), MixerKit::keptAsideRules);
}

TEST_F(MixerPageTest, SavingAndClearingALevelKeepsTheLimit)
{
    // Half volume lies below the 60% limit, so the limit does not affect the level that gets
    // saved.
    sim.audio().device(sim.audio().defaultOutput())->volume = 0.5f;
    mixer().setRules({{speakersId, OutputRule{"MacBook Pro Speakers", 60, std::nullopt}}});
    expandRules(open());
    EXPECT_EQ(textOf(MixerRulesView::outputNameName), "MacBook Pro Speakers");
    EXPECT_EQ(shown<PopUpButton>(MixerRulesView::ceilingName)->currentText(), "60%");
    EXPECT_EQ(textOf(MixerRulesView::savedName), "No saved level");
    EXPECT_EQ(shown<QWidget>(MixerRulesView::applyName), nullptr);
    EXPECT_EQ(shown<SoftButton>(MixerRulesView::saveName)->text(), "Save 50%");

    click(MixerRulesView::saveName);
    EXPECT_EQ(mixer().rules().value(speakersId), (OutputRule{"MacBook Pro Speakers", 60, 50}));
    EXPECT_EQ(textOf(MixerRulesView::savedName), "Saved level · 50%");
    EXPECT_NE(shown<QWidget>(MixerRulesView::applyName), nullptr);

    click(MixerRulesView::clearName);
    // Clearing empties the saved level alone. The rule itself survives because it still has a
    // limit.
    EXPECT_EQ(mixer().rules().value(speakersId), (OutputRule{"MacBook Pro Speakers", 60, std::nullopt}));
    EXPECT_EQ(textOf(MixerRulesView::savedName), "No saved level");
    EXPECT_EQ(shown<QWidget>(MixerRulesView::clearName), nullptr);
    EXPECT_FLOAT_EQ(sim.audio().device(sim.audio().defaultOutput())->volume, 0.5f) << "saving sets no volume";
}

TEST_F(MixerPageTest, TurningTheLimitOffKeepsTheSavedLevelAndALimitLowersTheVolume)
{
    sim.audio().device(sim.audio().defaultOutput())->volume = 0.8f;
    expandRules(open());
    // The rule's name differs from the device's real name on purpose for the checks below:
    // "Speakers" surviving each change shows that the stored rule is edited and not rebuilt from
    // the device.
    mixer().setRules({{speakersId, OutputRule{"Speakers", 70, 35}},
                      {headphonesId, OutputRule{"External Headphones", 20, std::nullopt}}});
    flush();
    EXPECT_EQ(shown<PopUpButton>(MixerRulesView::ceilingName)->currentText(), "70%");
    EXPECT_EQ(choices(MixerRulesView::ceilingName),
              (QStringList{"Off", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%"}));
    choose(MixerRulesView::ceilingName, "Off");
    EXPECT_EQ(mixer().rules().value(speakersId), (OutputRule{"Speakers", std::nullopt, 35}));
    // Turning the limit off removes a restriction and moves nothing, so the volume is still the
    // 0.8 set at the start.
    EXPECT_FLOAT_EQ(sim.audio().device(sim.audio().defaultOutput())->volume, 0.8f);
    choose(MixerRulesView::ceilingName, "40%");
    EXPECT_EQ(mixer().rules().value(speakersId), (OutputRule{"Speakers", 40, 35}));
    EXPECT_FLOAT_EQ(sim.audio().device(sim.audio().defaultOutput())->volume, 0.4f) << "the limit holds at once";
    EXPECT_EQ(mixer().rules().value(headphonesId), (OutputRule{"External Headphones", 20, std::nullopt}))
        << "another output's rule stays";

    // The saved 35% lies under the new limit of 40%, so it is applied in full.
    click(MixerRulesView::applyName);
    EXPECT_FLOAT_EQ(sim.audio().device(sim.audio().defaultOutput())->volume, 0.35f);
}

TEST_F(MixerPageTest, APreferredDeviceThatIsNotConnectedReadsDisconnected)
{
    // This id belongs to no simulated device. The picker has to keep an entry for it, or it would
    // show a choice that is not the stored one.
    mixer().setPreferred(QStringLiteral("DockSpeakers"));
    expandRules(open());
    EXPECT_EQ(choices(MixerRulesView::preferredName),
              (QStringList{"Off", "MacBook Pro Speakers", "External Headphones", "Disconnected"}));
    EXPECT_EQ(shown<PopUpButton>(MixerRulesView::preferredName)->currentText(), "Disconnected");
    choose(MixerRulesView::preferredName, "Off");
    EXPECT_EQ(mixer().preferred(), "");
    // The extra entry existed only for the missing preferred device and goes once that is no
    // longer preferred.
    EXPECT_EQ(choices(MixerRulesView::preferredName),
              (QStringList{"Off", "MacBook Pro Speakers", "External Headphones"}));
    choose(MixerRulesView::preferredName, "External Headphones");
    EXPECT_EQ(Pref::defaults().string(AudioKeys::preferredOutput), headphonesId);
}

// ---- Applications ----

TEST_F(MixerPageTest, WithNothingPlayingTheCardShowsTheHintTheNoteAndTheLink)
{
    open();
    EXPECT_NE(shown<QWidget>(MixerAppsView::emptyName), nullptr);
    // These controls undo or describe something, a focus, a level or a mute, and none of that
    // exists yet.
    for (const QString& name : {MixerAppsView::clearFocusName, MixerAppsView::restoreName, MixerAppsView::unmuteAllName,
                                MixerAppsView::focusStatusName})
        EXPECT_EQ(shown<QWidget>(name), nullptr) << name.toStdString();
    EXPECT_TRUE(window->findChildren<AppLevelRowView*>().isEmpty());
    EXPECT_EQ(textOf(MixerAppsView::noteName), MixerAppsView::note);
    click(MixerAppsView::linkName);
    EXPECT_EQ(center->page(), "Audio");
}

TEST_F(MixerPageTest, AFocusedAppWithoutAStreamIsNamedAndTheCardMovesToTheTop)
{
    auto* view = open();
    const QStringList below{"mixerOutputCard", "mixerMicrophoneCard", "mixerAppsCard", "mixerRulesCard"};
    EXPECT_EQ(cards(view), below);
    // The app is launched but plays nothing, so it has no stream to control. Focusing it still
    // moves the applications card from third place to first, and the status line explains the
    // missing row.
    mixer().focus(sim.workspace().launch("com.example.Recorder", "Recorder"));
    flush();
    EXPECT_EQ(cards(view), (QStringList{"mixerAppsCard", "mixerOutputCard", "mixerMicrophoneCard", "mixerRulesCard"}));
    EXPECT_EQ(textOf(MixerAppsView::focusStatusName),
              "Recorder has no directly controllable audio stream. Start playback to check again.");
    EXPECT_EQ(shown<QWidget>(MixerAppsView::emptyName), nullptr);
    click(MixerAppsView::clearFocusName);
    // Clearing the focus restores the usual card order and brings the empty hint back, since
    // nothing is playing.
    EXPECT_EQ(mixer().focused(), std::nullopt);
    EXPECT_EQ(cards(view), below);
    EXPECT_NE(shown<QWidget>(MixerAppsView::emptyName), nullptr);
}

TEST_F(MixerPageTest, ShowFirstFocusesTheRowAndItsMenuTurnsIntoClearFocus)
{
    auto* view = open();
    playing("com.apple.Safari", "Safari");
    const MixerClient podcasts = playing("com.example.Podcasts", "Podcasts");
    // Both apps play, so each has a row; the focus below has to pick out one of the two.
    EXPECT_EQ(window->findChildren<AppLevelRowView*>().size(), 2);
    EXPECT_EQ(titles(page().appRow(podcasts)), (QStringList{"Mute Podcasts", "Show first"}));
    ASSERT_TRUE(page().appRow(podcasts).choose({"Show first"}));
    flush();
    EXPECT_EQ(mixer().focused(), podcasts.id);
    EXPECT_EQ(cards(view).front(), "mixerAppsCard");
    EXPECT_EQ(shown<QWidget>(MixerAppsView::focusStatusName), nullptr) << "it has a stream";
    EXPECT_EQ(titles(page().appRow(podcasts)), (QStringList{"Mute Podcasts", "Clear focus"}));
    ASSERT_TRUE(page().appRow(podcasts).choose({"Clear focus"}));
    EXPECT_EQ(mixer().focused(), std::nullopt);
}

TEST_F(MixerPageTest, TheRowMenuMutesAndUnmutesAndTheHeaderOffersUnmuteAll)
{
    open();
    const MixerClient safari = playing("com.apple.Safari", "Safari");
    ASSERT_TRUE(page().appRow(safari).choose({"Mute Safari"}));
    // Lets the mixer's check after the mute run, so the menu is read in its settled state.
    plat::Clock::advance(MixerKit::muteCheckDelay);
    flush();
    EXPECT_EQ(titles(page().appRow(safari)), (QStringList{"Unmute Safari", "Show first"}));
    EXPECT_NE(shown<QWidget>(MixerAppsView::unmuteAllName), nullptr);
    EXPECT_EQ(shown<QWidget>(MixerAppsView::restoreName), nullptr) << "no level was set";
    click(MixerAppsView::unmuteAllName);
    EXPECT_TRUE(mixer().silenced().isEmpty());
    EXPECT_EQ(shown<QWidget>(MixerAppsView::unmuteAllName), nullptr);

    // A level makes the restore button appear, which the mute alone did not. Restoring forgets
    // every app level again.
    mixer().setAppLevel(safari, 40);
    flush();
    click(MixerAppsView::restoreName);
    EXPECT_TRUE(mixer().appLevels().isEmpty());
}

TEST_F(MixerPageTest, AMusicRowWithoutAKnownLevelOffersOnlyTheReadAndItDropsAWaitingWrite)
{
    open();
    sim.music().setVolume(30);
    sim.privacy().setAutomation(QStringLiteral("com.apple.Music"), Automation::granted);
    // The grant is set in two places: the simulated system, which answers the request to the
    // player, and the permission state that the Center goes by.
    setState(PermissionKey::automation(QStringLiteral("com.apple.Music")), PermissionState::granted);
    const MixerClient music = playing("com.apple.Music", "Music");
    // No level of the player has been read yet, so the menu has no mute entry. It appears below
    // once the read has returned 30.
    EXPECT_EQ(titles(page().appRow(music)), (QStringList{"Read Music volume", "Show first"}));
    ASSERT_TRUE(page().appRow(music).choose({"Read Music volume"}));
    flush();
    EXPECT_EQ(mixer().appLevel(music), 30);
    EXPECT_EQ(titles(page().appRow(music)), (QStringList{"Mute Music", "Read Music volume", "Show first"}));

    // The new level is not sent at once but waits as a pending write. Reading the player's volume
    // must drop it, or the old request would later overwrite the value just read.
    mixer().setAppLevel(music, 70);
    ASSERT_TRUE(mixer().hasPendingPlayerWrite(music.id));
    ASSERT_TRUE(page().appRow(music).choose({"Read Music volume"}));
    EXPECT_FALSE(mixer().hasPendingPlayerWrite(music.id));
    flush();
    // Passes the full write delay, so a write that was merely postponed would reach the player
    // here and change its 30 to 70.
    plat::Clock::advance(MixerKit::playerWriteDelay);
    flush();
    EXPECT_EQ(sim.music().volume(), 30) << "the dropped write never reached the player";
}

// ---- Watching ----

TEST_F(MixerPageTest, ThePageKeepsTheMixerPollingOnlyWhileItIsOnScreen)
{
    ASSERT_FALSE(mixer().isPolling());
    auto* view = open();
    EXPECT_TRUE(mixer().watching);
    EXPECT_TRUE(mixer().isPolling());
    // What the page shows follows the hardware through the poll.
    sim.audio().device(sim.audio().defaultOutput())->volume = 0.3f;
    // Nothing tells the page about the changed volume; one poll interval has to bring it from 100%
    // of the simulator's truth to the label as 30%.
    plat::Clock::advance(MixerKit::refreshInterval);
    flush();
    EXPECT_EQ(textOf(MixerOutputView::percentName), "30%");
    // Hiding is enough to end the polling, and showing the same page again resumes it without a
    // rebuild.
    view->hide();
    EXPECT_FALSE(mixer().watching);
    EXPECT_FALSE(mixer().isPolling());
    view->show();
    EXPECT_TRUE(mixer().isPolling());
    // Destroys the page while it is still visible, without a hide beforehand. The mixer outlives
    // it, so the page has to take back its watching flag on the way out.
    window.reset();
    EXPECT_FALSE(mixer().watching) << "a page that goes while shown stops watching";
    EXPECT_FALSE(mixer().isPolling());
}

TEST_F(MixerPageTest, AStoppedMixerIsLeftAloneByThePage)
{
    // Stopped before the page opens: showing the page must not set the polling going again.
    mixer().stop();
    open();
    EXPECT_FALSE(mixer().watching);
    EXPECT_FALSE(mixer().isPolling());
}

} // namespace
